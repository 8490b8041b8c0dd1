// Remote settings in the browser: the game fetches its "remote" source over HTTP through the browser. Two
// headless runs in one page: a source that is served gives a successful fetch, one that is not gives a
// failure naming the HTTP status. Exit 0 when both event lines say so.
//
//   node web/remote_settings.js [--web build/web] [--chromium /usr/bin/chromium]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { root, serve, launch, PHONE, parseOptions } = require("./browser");

const opts = parseOptions("remote_settings",
                          { web: "build/web", chromium: "/usr/bin/chromium", timeout: "60" }, process.argv);

async function main() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "pv-remote-"));
  const server = await serve(path.resolve(root, opts.web), tmp);
  const origin = `http://127.0.0.1:${server.address().port}`;
  fs.writeFileSync(path.join(tmp, "values.json"), JSON.stringify({ TimeForInter: 45 }));
  const cases = [
    { name: "served.json", source: `${origin}/input/values.json`,
      expect: (l) => l.status === "success" },
    { name: "missing.json", source: `${origin}/input/none.json`,
      expect: (l) => l.status === "failure" && l.reason === "error" && /404/.test(l.error) },
  ];
  const query = new URLSearchParams();
  cases.forEach((c, i) => {
    fs.writeFileSync(path.join(tmp, c.name), JSON.stringify({ remote: { source: c.source } }));
    query.append("args",
                 `--headless --profile /tmp/pv-remote-${i} --settings /input/${c.name} --until remote`);
    query.append("file", "input/" + c.name);
  });
  const browser = await launch(opts.chromium);
  const runs = [];
  try {
    const page = await browser.newPage();
    await page.emulate(PHONE);
    page.on("console", (msg) => {
      const text = msg.text();
      if (/^pelvoran: run \d+$/.test(text)) runs.push([]);
      else if (text.startsWith("{") && runs.length) runs[runs.length - 1].push(JSON.parse(text));
    });
    await page.goto(`${origin}/index.html?${query}`);
    await page.waitForFunction("window.pelvoranExits !== undefined",
                               { timeout: Number(opts.timeout) * 1000 });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
  let failed = 0;
  cases.forEach((c, i) => {
    const line = (runs[i] || []).find((l) => l.kind === "remote");
    const ok = line !== undefined && c.expect(line);
    const shown = line ? JSON.stringify(line) : "no remote line";
    console.log(`remote_settings: ${ok ? "ok  " : "FAIL"} ${c.name}: ${shown}`);
    if (!ok) ++failed;
  });
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error("remote_settings: " + (e && e.stack || e));
  process.exit(1);
});
