// Plays a level's recorded solution in the web build (headless Chromium, a touch phone's viewport) and in
// the native program, and compares their event lines. Exit 0 when they are the same.
//
//   node web/compare_level.js [--level normal:1] [--solution 0] [--web build/web]
//                             [--native build/release/pelvoran] [--chromium /usr/bin/chromium]
//
// puppeteer-core is looked for in build/web-test/node_modules (scripts/web.sh --test installs it there).
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const root = path.resolve(__dirname, "..");
const opts = { level: "normal:1", solution: "0", web: "build/web", native: "build/release/pelvoran",
               chromium: "/usr/bin/chromium", timeout: "120" };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, "");
  if (!(key in opts) || i + 1 >= process.argv.length) {
    console.error("compare_level: unknown or incomplete option " + process.argv[i]);
    process.exit(2);
  }
  opts[key] = process.argv[i + 1];
}
const puppeteer = require(path.join(root, "build/web-test/node_modules/puppeteer-core"));

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".json": "application/json" };

// Serves the web build and the input folder on the loopback interface only.
function serve(webDir, inputDir) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split("?")[0]);
    const [base, rel] = url.startsWith("/input/") ? [inputDir, url.slice(7)] : [webDir, url.slice(1) || "index.html"];
    const file = path.join(base, path.normalize(rel));
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function eventLines(text) {
  return text.split("\n").filter((l) => l.startsWith("{"));
}

async function main() {
  const [mode, number] = opts.level.split(":");
  const levelFile = path.join(root, "data/levels", mode, String(number).padStart(3, "0") + ".json");
  const solution = JSON.parse(fs.readFileSync(levelFile, "utf8")).solutions[Number(opts.solution)];
  if (!solution) throw new Error(levelFile + " has no solution " + opts.solution);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "pv-compare-"));
  fs.writeFileSync(path.join(tmp, "solution.json"), JSON.stringify(solution));

  const nativeOut = execFileSync(path.resolve(root, opts.native),
    ["--headless", "--profile", path.join(tmp, "profile"), "--start-level", opts.level,
     "--script", path.join(tmp, "solution.json"), "--until", "level_result"],
    { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  const expected = eventLines(nativeOut);

  const server = await serve(path.resolve(root, opts.web), tmp);
  const port = server.address().port;
  const args = `--headless --profile /tmp/pv-profile --start-level ${opts.level} --script /input/solution.json ` +
               "--until level_result";
  const url = `http://127.0.0.1:${port}/index.html?args=${encodeURIComponent(args)}&file=input/solution.json`;

  const browser = await puppeteer.launch({
    executablePath: opts.chromium, headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--use-gl=swiftshader", "--autoplay-policy=user-gesture-required"],
  });
  const got = [];
  const warnings = [];
  let exitCode;
  const t0 = Date.now();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
                         userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    page.on("console", (msg) => {
      const text = msg.text();
      if (msg.type() === "log" && text.startsWith("{")) got.push(text);
      else if (msg.type() === "warning" || msg.type() === "error") warnings.push(text);
    });
    page.on("pageerror", (e) => warnings.push("page error: " + e.message));
    await page.goto(url);
    await page.waitForFunction("window.pelvoranExit !== undefined", { timeout: Number(opts.timeout) * 1000 });
    exitCode = await page.evaluate("window.pelvoranExit");
  } finally {
    await browser.close();
    server.close();
  }
  const seconds = ((Date.now() - t0) / 1000).toFixed(1);

  let firstDiff = -1;
  for (let i = 0; i < Math.max(expected.length, got.length); i++)
    if (expected[i] !== got[i]) { firstDiff = i; break; }
  console.log(`compare_level: ${opts.level} solution ${opts.solution}: native ${expected.length} lines, ` +
              `web ${got.length} lines (exit ${exitCode}, ${seconds} s in the browser)`);
  if (firstDiff >= 0 || exitCode !== 0) {
    if (firstDiff >= 0)
      console.log(`first difference at line ${firstDiff + 1}:\n  native: ${expected[firstDiff]}\n  web:    ${got[firstDiff]}`);
    for (const w of warnings.slice(0, 20)) console.log("  browser: " + w);
    return 1;
  }
  console.log("compare_level: the event lines are the same");
  return 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error("compare_level: " + (e && e.stack || e));
  process.exit(1);
});
