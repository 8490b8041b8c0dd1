// A player's first minute on a phone, in headless Chromium with touch (390 × 844, 3× screen): the menu's
// Play is tapped, level 1's recorded line is drawn with a finger, the level is won and its coins collected;
// the page is reloaded and Play now opens level 2, so the save came back from IndexedDB; the profile tool
// run in the same page shows the stars and coins stored. Exit 0 when all of it happens.
//
//   node web/touch_smoke.js [--web build/web] [--chromium /usr/bin/chromium] [--screenshot FILE.png]
//
// The win popup is saved as the screenshot.
"use strict";
const fs = require("fs");
const path = require("path");
const { root, serve, launch, PHONE, parseOptions } = require("./browser");

const opts = parseOptions("touch_smoke", { web: "build/web", chromium: "/usr/bin/chromium", screenshot: "" },
                          process.argv);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The menu's Play button, in CSS pixels of the phone's viewport.
const PLAY = { x: 195, y: 540 };
// The win popup's Collect button.
const COLLECT = { x: 195, y: 597 };

// World units to CSS pixels in the level scene: the camera is at the origin with a half-height of 10 units
// on a 9:16 frame, and a taller screen shows the same width (11.25 units) with more height.
function worldToPage(p) {
  const { width, height } = PHONE.viewport;
  const perUnit = width / 11.25;
  return { x: width / 2 + p[0] * perUnit, y: height / 2 - p[1] * perUnit };
}

async function main() {
  const level = JSON.parse(fs.readFileSync(path.join(root, "data/levels/normal/001.json"), "utf8"));
  const stroke = level.solutions[0].steps.find((s) => s.stroke);
  const server = await serve(path.resolve(root, opts.web));
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await launch(opts.chromium);
  const log = [];
  const problems = [];
  try {
    const page = await browser.newPage();
    await page.emulate(PHONE);
    page.on("console", (msg) => log.push(msg.text()));
    page.on("pageerror", (e) => problems.push("page error: " + e.message));

    // Resolves once a console line matching `re` has come after position `from`; false after `seconds`.
    const waitFor = async (re, from, seconds) => {
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100))
        if (log.slice(from).some((l) => re.test(l))) return true;
      return false;
    };
    // Taps Play until the menu answers with the level it opens (the first taps may land while it loads).
    const play = async () => {
      const from = log.length;
      for (let i = 0; i < 10; ++i) {
        await page.touchscreen.tap(PLAY.x, PLAY.y);
        if (await waitFor(/selected level: \d+/, from, 3)) break;
      }
      const line = log.slice(from).find((l) => /selected level: \d+/.test(l));
      return line ? Number(/selected level: (\d+)/.exec(line)[1]) : 0;
    };
    const step = (ok, what) => {
      console.log(`touch_smoke: ${ok ? "ok  " : "FAIL"} ${what}`);
      if (!ok) throw new Error(what);
    };

    // Draws the recorded solution's line at the finger's pace once the level is up (`wait` seconds after
    // Play); true when it wins.
    const drawAndWin = async (wait) => {
      await sleep(wait * 1000);
      const points = stroke.stroke.map(worldToPage);
      const frames = Math.max(2, Math.round(stroke.duration * 60));
      const won = log.length;
      await page.touchscreen.touchStart(points[0].x, points[0].y);
      for (let f = 1; f <= frames; ++f) {
        const t = (f / frames) * (points.length - 1);
        const i = Math.min(points.length - 2, Math.floor(t));
        const u = t - i;
        await page.touchscreen.touchMove(points[i].x + (points[i + 1].x - points[i].x) * u,
                                         points[i].y + (points[i + 1].y - points[i].y) * u);
        await sleep(1000 / 60);
      }
      await page.touchscreen.touchEnd();
      return waitFor(/Save level 1 successfully/, won, 25);
    };

    await page.goto(base);
    step(await waitFor(/^pelvoran: run 0$/, 0, 60), "the page loads and the game starts");
    await sleep(2000);
    const first = await play();
    step(first === 1, `Play opens level 1 (selected level ${first})`);
    // A hand's line wins level 1 nearly always, not always (the page plays with a seed of its own, and on a
    // busy machine the level may not be up yet when the finger comes down): a player who loses plays
    // again, and so does the test, once, giving the level longer to come up.
    let won = await drawAndWin(2.5);
    if (!won) {
      console.log("touch_smoke: the first line lost; the page is reloaded and level 1 played again");
      const again = log.length;
      await page.reload();
      step(await waitFor(/^pelvoran: run 0$/, again, 60), "the reloaded page starts the game again");
      await sleep(2000);
      step((await play()) === 1, "Play opens level 1 again");
      won = await drawAndWin(5);
    }
    step(won, "the drawn line wins level 1");
    if (opts.screenshot) {
      await sleep(2500);
      fs.mkdirSync(path.dirname(path.resolve(root, opts.screenshot)), { recursive: true });
      await page.screenshot({ path: path.resolve(root, opts.screenshot) });
      console.log("touch_smoke: the win popup is in " + opts.screenshot);
    }

    // Collect takes the coins and goes on to the next level, as a player does.
    const collected = log.length;
    for (let i = 0; i < 10 && !(await waitFor(/selected level: 2/, collected, 2)); ++i)
      await page.touchscreen.tap(COLLECT.x, COLLECT.y);
    step(await waitFor(/selected level: 2/, collected, 1), "Collect goes on to level 2");
    await sleep(1500);

    await page.reload();
    const reloaded = log.length;
    step(await waitFor(/^pelvoran: run 0$/, reloaded, 60), "the reloaded page starts the game again");
    await sleep(2000);
    const second = await play();
    step(second === 2, `after the reload Play opens level 2 (selected level ${second})`);

    // The profile tool over the same IndexedDB folder: the stars of level 1 are stored.
    const dumped = log.length;
    await page.goto(`${base}?args=profile%20dump`);
    step(await waitFor(/^pelvoran: exit 0$/, dumped, 60), "the profile tool runs in the page");
    const dump = JSON.parse(log.slice(dumped).find((l) => l.startsWith("{")) || "{}");
    // LevelStar holds each map's list of stars, one entry per open level.
    const map1 = JSON.parse((dump.LevelStar && dump.LevelStar.value) || "{}")["1"] || [];
    const gold = dump.Gold && dump.Gold.value;
    console.log(`touch_smoke: stored stars of map 1: ${JSON.stringify(map1)}, gold ${gold}`);
    step(map1[0] >= 1 && map1.length >= 2 && dump.Gold && dump.Gold.value > 0,
         "the profile holds level 1's stars, level 2 open and the coins collected");
    return 0;
  } catch (e) {
    for (const l of log.slice(-25)) console.log("  page: " + l);
    for (const p of problems) console.log("  " + p);
    console.log("touch_smoke: " + e.message);
    return 1;
  } finally {
    await browser.close();
    server.close();
  }
}

main().then((code) => process.exit(code), (e) => {
  console.error("touch_smoke: " + (e && e.stack || e));
  process.exit(1);
});
