// What the browser tests share: a loopback server for the web build and headless Chromium on a phone's
// viewport. puppeteer-core is looked for in build/web-test/node_modules (scripts/web.sh --test installs it).
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const root = path.resolve(__dirname, "..");
const puppeteer = require(path.join(root, "build/web-test/node_modules/puppeteer-core"));

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".json": "application/json" };

// Serves `webDir` and, under /input/, `inputDir` (when given) on the loopback interface only. Paths that
// leave their folder are not found.
function serve(webDir, inputDir) {
  const server = http.createServer((req, res) => {
    let url;
    try {
      url = decodeURIComponent(req.url.split("?")[0]);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    const [base, rel] = inputDir && url.startsWith("/input/") ? [inputDir, url.slice(7)]
                                                                : [webDir, url.slice(1) || "index.html"];
    const file = path.join(base, path.normalize(rel));
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Headless Chromium; sound waits for a user gesture as on a phone.
function launch(chromium) {
  return puppeteer.launch({
    executablePath: chromium, headless: true,
    // WebGL on the CPU: without a GPU, Chromium offers WebGL through SwiftShader only when asked to.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=user-gesture-required"],
  });
}

// A 390 × 844 portrait phone with touch and a 3× screen.
const PHONE = { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
                userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" };

// Options "--name value" over the defaults in `opts`; exits with 2 on an unknown one.
function parseOptions(tool, opts, argv) {
  for (let i = 2; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, "");
    if (!(key in opts) || i + 1 >= argv.length) {
      console.error(`${tool}: unknown or incomplete option ${argv[i]}`);
      process.exit(2);
    }
    opts[key] = argv[i + 1];
  }
  return opts;
}

module.exports = { root, serve, launch, PHONE, parseOptions };
