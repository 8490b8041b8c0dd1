// Plays every recorded level solution in the web build and in the native program and compares their event
// lines. The browser plays them all in one page, one run after another (index.html?args=...&args=...), each
// with a profile of its own, as the native program plays each in a process of its own. Exit 0 when every
// run gives the same lines.
//
//   node web/compare_levels.js [--levels normal,hard] [--web build/web] [--native build/release/pelvoran]
//                              [--chromium /usr/bin/chromium] [--jobs N] [--timeout 600]
//                              [--expect-different hard:4,...]
//
// --levels takes modes (every level of data/levels/MODE/) or single levels (normal:3), comma-separated.
// --expect-different names levels whose lines are known to differ: they pass only while they still differ,
// so the list cannot outlive its reason.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFile } = require("child_process");
const { root, serve, launch, PHONE, parseOptions } = require("./browser");

const opts = parseOptions("compare_levels", {
  levels: "normal,hard", web: "build/web", native: "build/release/pelvoran", chromium: "/usr/bin/chromium",
  jobs: String(os.availableParallelism ? os.availableParallelism() : os.cpus().length), timeout: "600",
  "expect-different": "",
}, process.argv);
const expectDifferent = new Set(opts["expect-different"].split(",").filter(Boolean));

// Every recorded solution of the chosen levels: {level: "normal:3", index, solution, name}.
function cases() {
  const out = [];
  for (const item of opts.levels.split(",").filter(Boolean)) {
    const [mode, number] = item.split(":");
    const dir = path.join(root, "data/levels", mode);
    const files = number !== undefined ? [String(number).padStart(3, "0") + ".json"]
                                       : fs.readdirSync(dir).filter((f) => /^\d+\.json$/.test(f)).sort();
    for (const f of files) {
      const n = Number(f.slice(0, -5));
      const solutions = JSON.parse(fs.readFileSync(path.join(dir, f), "utf8")).solutions || [];
      if (number !== undefined && solutions.length === 0) throw new Error(`${mode}:${n} has no solution`);
      solutions.forEach((solution, index) =>
        out.push({ level: `${mode}:${n}`, index, solution, name: `${mode}-${n}-${index}.json` }));
    }
  }
  return out;
}

function eventLines(text) {
  return text.split("\n").filter((l) => l.startsWith("{"));
}

function runArgs(c, profile, script) {
  return ["--headless", "--profile", profile, "--start-level", c.level, "--script", script,
          "--until", "level_result"];
}

// The native program, `jobs` processes at a time; resolves to each case's event lines.
function playNative(list, tmp) {
  const results = new Array(list.length);
  let next = 0;
  const worker = () => {
    if (next >= list.length) return Promise.resolve();
    const i = next++;
    const c = list[i];
    return new Promise((resolve, reject) => {
      execFile(path.resolve(root, opts.native),
               runArgs(c, path.join(tmp, "profile-" + i), path.join(tmp, c.name)),
               { encoding: "utf8", maxBuffer: 64 << 20 }, (err, stdout) => {
        if (err) reject(new Error(`native ${c.level} solution ${c.index}: ${err.message}`));
        else resolve(eventLines(stdout));
      });
    }).then((lines) => { results[i] = lines; return worker(); });
  };
  const workers = [];
  for (let k = 0; k < Math.max(1, Number(opts.jobs)); k++) workers.push(worker());
  return Promise.all(workers).then(() => results);
}

// All cases in one page; resolves to {runs: [{lines, exit, seconds}], warnings}.
async function playWeb(list, tmp) {
  const server = await serve(path.resolve(root, opts.web), tmp);
  const query = new URLSearchParams();
  list.forEach((c, i) =>
    query.append("args", runArgs(c, "/tmp/pv-profile-" + i, "/input/" + c.name).join(" ")));
  list.forEach((c) => query.append("file", "input/" + c.name));
  const url = `http://127.0.0.1:${server.address().port}/index.html?${query}`;
  const browser = await launch(opts.chromium);
  const runs = [];
  const warnings = [];
  try {
    const page = await browser.newPage();
    await page.emulate(PHONE);
    page.on("console", (msg) => {
      const text = msg.text();
      const type = msg.type();
      let m;
      if (type === "log" && (m = /^pelvoran: run (\d+)$/.exec(text))) {
        runs.push({ lines: [], exit: undefined, start: Date.now() });
      } else if (type === "log" && (m = /^pelvoran: exit (-?\d+)$/.exec(text)) && runs.length) {
        const run = runs[runs.length - 1];
        run.exit = Number(m[1]);
        run.seconds = (Date.now() - run.start) / 1000;
      } else if (type === "log" && text.startsWith("{") && runs.length) {
        runs[runs.length - 1].lines.push(text);
      } else if (type === "warning" || type === "error") {
        warnings.push(text);
      }
    });
    page.on("pageerror", (e) => warnings.push("page error: " + e.message));
    await page.goto(url);
    await page.waitForFunction("window.pelvoranExits !== undefined", { timeout: Number(opts.timeout) * 1000 })
      .catch((e) => { warnings.push(`${e.message} after ${runs.length} of ${list.length} runs`); });
  } finally {
    await browser.close();
    server.close();
  }
  return { runs, warnings };
}

async function main() {
  const list = cases();
  if (list.length === 0) throw new Error("no recorded solutions in " + opts.levels);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "pv-compare-"));
  for (const c of list) fs.writeFileSync(path.join(tmp, c.name), JSON.stringify(c.solution));

  const t0 = Date.now();
  const [native, web] = await Promise.all([playNative(list, tmp), playWeb(list, tmp)]);
  const seconds = ((Date.now() - t0) / 1000).toFixed(1);
  fs.rmSync(tmp, { recursive: true, force: true });

  let failed = 0;
  list.forEach((c, i) => {
    const expected = native[i];
    const run = web.runs[i] || { lines: [], exit: undefined };
    let diff = -1;
    for (let k = 0; k < Math.max(expected.length, run.lines.length); k++)
      if (expected[k] !== run.lines[k]) { diff = k; break; }
    const same = diff < 0 && expected.length > 0;
    const known = expectDifferent.has(c.level);
    const ok = run.exit === 0 && same !== known;
    const time = run.seconds !== undefined ? `, ${run.seconds.toFixed(1)} s` : "";
    const verdict = same ? (known ? "SAME, though listed as different:" : "same")
                         : (known ? "different, as known:" : "DIFFERENT");
    console.log(`compare_levels: ${verdict} ${c.level} solution ${c.index}: ` +
                `native ${expected.length} lines, web ${run.lines.length} (exit ${run.exit}${time})`);
    if (ok) return;
    ++failed;
    if (diff >= 0)
      console.log(`  first difference at line ${diff + 1}:\n  native: ${expected[diff]}\n` +
                  `  web:    ${run.lines[diff]}`);
  });
  if (failed) for (const w of web.warnings.slice(0, 20)) console.log("  browser: " + w);
  const sameCount = list.filter((c, i) =>
    web.runs[i] && native[i].length > 0 && native[i].join("\n") === web.runs[i].lines.join("\n")).length;
  console.log(`compare_levels: ${sameCount} of ${list.length} solutions give the same lines, ` +
              `${failed} unexpected (${seconds} s)`);
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error("compare_levels: " + (e && e.stack || e));
  process.exit(1);
});
