// The browser build in headless Chromium: a first start raced to a booked result, a reload
// that keeps the progress, a screenshot of the race checked by regions, and a phone whose
// touch on the gas moves the truck. Every wait is for a console line, with a timeout that
// fails the run and says what was awaited.
// node test.mjs DIST OUT   (OUT gets the screenshots and figures.json)
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { serve } from "./serve.mjs";
import { checkRaceImage, colours, paintedOver, parts, readPng } from "./regions.mjs";

const [dist, out] = process.argv.slice(2).map((p) => resolve(p));
mkdirSync(out, { recursive: true });
const chromiumPath = process.env.DUSTLINE_CHROMIUM ||
  execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();

let failures = 0;
// What went wrong on any page without stopping it: a call WebGL refused (it draws nothing or
// draws wrong, often silently) or a wait that stalled the page's only thread.
const pageFaults = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

// The page's JSON console lines, in order, with waits for the next one that matches.
class PageLines {
  constructor(page, name) {
    this.name = name;
    this.lines = [];
    this.cursor = 0;
    this.wakers = [];
    this.crash = null;
    page.on("console", (m) => {
      const text = m.text();
      if (/GL_INVALID|WebGL: INVALID|Blocking on the main thread/.test(text)) pageFaults.push(`[${name}] ${text}`);
      if (!text.startsWith("{")) {
        if (m.type() === "error" || process.env.DUSTLINE_WEB_LOG) console.log(`  [${name}] ${text}`);
        return;
      }
      try {
        this.lines.push(JSON.parse(text));
      } catch {
        return;
      }
      this.wakers.splice(0).forEach((w) => w());
    });
    page.on("pageerror", (e) => {
      this.crash = e.message;
      this.wakers.splice(0).forEach((w) => w());
    });
  }

  // The next line after the last one taken for which `match` holds.
  async next(match, what, seconds = 60) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      if (this.crash) throw new Error(`[${this.name}] the page failed while waiting for ${what}: ${this.crash}`);
      while (this.cursor < this.lines.length) {
        const line = this.lines[this.cursor++];
        if (line.script === "error" && !this.errorsExpected) throw new Error(`[${this.name}] script error: ${line.message}`);
        if (line.event === "start-error") throw new Error(`[${this.name}] the game did not start: ${line.message}`);
        if (match(line)) return line;
      }
      const left = deadline - Date.now();
      if (left <= 0) {
        const last = this.lines.slice(-3).map((l) => JSON.stringify(l).slice(0, 160)).join("\n    ");
        throw new Error(`[${this.name}] no ${what} within ${seconds} s; last lines:\n    ${last}`);
      }
      await new Promise((wake) => {
        const timer = setTimeout(wake, left);
        this.wakers.push(() => { clearTimeout(timer); wake(); });
      });
    }
  }

  dump(name, seconds) { return this.next((l) => l.dump === name, `the dump '${name}'`, seconds).then((l) => l.state); }
}

const find = (state, path) => state.objects.find((o) => o.path === path);
const isActive = (state, path) => Boolean(find(state, path)?.active);
const playerTruck = (state) => state.objects.find((o) => o.active && o.tag === "Player" && o.name === "Ada");
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
const run = (page, line) => page.evaluate((l) => Module.ccall("dustlineRunLine", null, ["string"], [l]), line);

const server = await serve(dist);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync"],
});
const figures = {};
const level1Reward = JSON.parse(readFileSync(new URL("../../assets/tracks/level1.json", import.meta.url))).reward;

try {
  // ---------------------------------------------------------------- a first start, raced
  const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await desk.newPage();
  const lines = new PageLines(page, "desktop");
  await page.goto(`${base}?script=first-race`);
  const renderer = (await lines.next((l) => l.event === "renderer", "the renderer's name")).name;
  figures.firstMenuFrameMs = Math.round((await lines.next((l) => l.event === "first-frame", "a first frame")).ms);

  const first = await lines.dump("first-start");
  check(isActive(first, "Canvas/Name") && !isActive(first, "Canvas/menu"), "a first start asks for the name");
  check(first.prefs.Coins === 1000, `a first start has 1000 coins (${first.prefs.Coins})`);
  // headless Chromium draws with SwiftShader on the CPU; a phone's graphics chip gets medium
  const expectedQuality = /SwiftShader|llvmpipe/.test(renderer) ? 0 : 1;
  check(first.prefs.GraphicsQuality === expectedQuality,
    `a first start on ${renderer} chooses quality ${expectedQuality} (${first.prefs.GraphicsQuality})`);

  const start = await lines.dump("race-start");
  check(start.scene.name === "Level1" && playerTruck(start) !== undefined, "the race is Level1 with Ada's truck");
  const racing = await lines.dump("racing");
  // the script's picture, of the same moment as the desktop's with the same script
  const shot = `${out}/race-1280x720.png`;
  writeFileSync(shot, Buffer.from(await page.evaluate(() => {
    const bytes = Module.FS.readFile("/shots/race.png");
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }), "base64"));
  const race = readPng(shot);
  for (const r of checkRaceImage(race)) check(r.ok, `race picture: ${r.what}`);
  // the page as shown, some frames on: the parts that look the same whenever it is taken (the
  // see-through panels at the top let the passing clouds through)
  const pageShot = `${out}/race-page-1280x720.png`;
  await page.screenshot({ path: pageShot });
  for (const r of checkRaceImage(readPng(pageShot)))
    if (["playerTruck", "gasControl"].includes(r.part)) check(r.ok, `the page shows ${r.what}`);
  // each check sees its own part go missing, and only that one
  const missing = [
    ["road", colours.sand, "the sand beside it"], ["road", colours.roadInShadow, "the road all in shadow"],
    ["road", [0, 0, 0], "nothing drawn"], ["playerTruck", colours.road, "the road"],
    ["trucksAhead", colours.road, "the road"], ["trucksAhead", colours.sand, "the sand"],
    ["gasControl", colours.road, "the road"], ["gasControl", colours.sand, "the sand"],
    ["placePanel", [148, 186, 228], "the sky"],
  ];
  for (const [part, colour, instead] of missing) {
    const failed = checkRaceImage(paintedOver(race, parts[part], colour)).filter((r) => !r.ok).map((r) => r.part);
    check(failed.length === 1 && failed[0] === part, `${instead} in place of the ${part} fails its check alone (${failed.join(", ") || "none failed"})`);
  }
  check(distance(playerTruck(racing).position, playerTruck(start).position) > 20, "the computer drives the truck away from the start");

  const done = await lines.dump("finished", 180);
  check(done.statics["GamePlay.RaceFinished"] === true, "the race is finished");
  let place = -1;
  for (let row = 0; row < 5; row++) if (find(done, `Canvas/Results/FinishPlayerNameText${row}`)?.text === "Ada") place = row;
  check(place >= 0, `Ada is on the finish board (place ${place + 1})`);
  const cleared = place >= 0 && place < 3;
  check((done.prefs.Level1 ?? 0) === (cleared ? 1 : 0), `Level1 is booked as ${cleared ? "cleared" : "not cleared"}`);
  check(done.prefs.Coins === 1000 + (cleared ? level1Reward : 0), `the coins are booked (${done.prefs.Coins})`);
  const menu = await lines.dump("menu");
  check(menu.scene.buildIndex === 0, "continue leads back to the menu");
  // a picture without the race in it (the garage shows a truck, but neither road nor HUD)
  const menuShot = `${out}/menu-1280x720.png`;
  await page.screenshot({ path: menuShot });
  const seen = checkRaceImage(readPng(menuShot)).filter((r) => r.ok).map((r) => r.part);
  check(!["road", "gasControl", "placePanel"].some((p) => seen.includes(p)),
    `the menu's picture has no road and no race HUD (${seen.join(", ") || "nothing"} seen)`);
  await lines.next((l) => l.script === "done", "the end of the script");
  await page.evaluate(() => Module.dustlineWhenStored());

  // ---------------------------------------------------------------- a reload keeps it
  await page.goto(`${base}?script=look`);
  const again = await lines.dump("start");
  check(!isActive(again, "Canvas/Name"), "after a reload the name is not asked again");
  check(again.prefs.Name === "Ada", `the name is kept (${again.prefs.Name})`);
  check(again.prefs.Coins === done.prefs.Coins, `the coins are kept (${again.prefs.Coins})`);
  check(again.prefs.Level1 === done.prefs.Level1, `the opened level is kept (${again.prefs.Level1 ?? "none"})`);
  check(JSON.stringify(again.prefs) === JSON.stringify(menu.prefs), "every saved key is kept");

  // ---------------------------------------------------------------- the sponsor's video pays
  await page.goto(`${base}?script=sponsor-video`);
  const beforeVideo = await lines.dump("before-video");
  const playing = await lines.dump("video-playing");
  check(isActive(playing, "SponsorAd"), "the sponsor's video plays in the page");
  const afterVideo = await lines.dump("after-video");
  check(!isActive(afterVideo, "SponsorAd") && afterVideo.prefs.Coins === beforeVideo.prefs.Coins + 100,
    `the video ends and pays 100 coins (${beforeVideo.prefs.Coins} -> ${afterVideo.prefs.Coins})`);
  await lines.next((l) => l.script === "done", "the end of the script");
  await page.evaluate(() => Module.dustlineWhenStored());
  await page.goto(`${base}?script=look`);
  const paid = await lines.dump("start");
  check(paid.prefs.Coins === afterVideo.prefs.Coins, `the coins the video paid are kept (${paid.prefs.Coins})`);

  // ---------------------------------------------------------------- offline, after a first load
  await page.evaluate(() => navigator.serviceWorker.ready);
  await desk.setOffline(true);
  const fromWorker = (await page.goto(`${base}?script=look`))?.fromServiceWorker();
  const offline = await lines.dump("start");
  check(fromWorker && offline.prefs.Name === "Ada", "offline, the page starts from what the offline worker kept");
  await desk.setOffline(false);

  // ---------------------------------------------------------------- a second tab waits its turn
  const tab = await desk.newPage();
  const tabLines = new PageLines(tab, "second tab");
  await tab.goto(`${base}?script=look`);
  await tabLines.next((l) => l.event === "store-waiting", "the second tab waiting for the first");
  await run(page, "click rewardVideo");
  await run(page, "wait 6");
  await run(page, "dump first-tab");
  const firstTab = await lines.dump("first-tab");
  check(firstTab.prefs.Coins === paid.prefs.Coins + 100, `the first tab plays on and saves (${firstTab.prefs.Coins})`);
  await page.evaluate(() => Module.dustlineWhenStored());
  check(!tabLines.lines.some((l) => l.event === "first-frame"), "the second tab does not start while the first is open");
  await page.close();
  const secondTab = await tabLines.dump("start");
  // every key but the one each start of the menu clears (whether this run watched a video)
  const differ = Object.keys({ ...firstTab.prefs, ...secondTab.prefs })
    .filter((k) => k !== "RewardWacthed")
    .filter((k) => JSON.stringify(firstTab.prefs[k]) !== JSON.stringify(secondTab.prefs[k]))
    .map((k) => `${k}: ${firstTab.prefs[k]} -> ${secondTab.prefs[k]}`);
  check(differ.length === 0,
    `once the first tab is closed the second starts with all it saved (${secondTab.prefs.Coins} coins${differ.length ? `; differs: ${differ.join(", ")}` : ""})`);
  await desk.close();

  // ---------------------------------------------------------------- frames per second
  const fresh = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  // a damaged store is set aside, not lost, and a new game starts
  const damaged = await fresh.newPage();
  const damagedLines = new PageLines(damaged, "damaged store");
  await damaged.goto(`${base}?script=look`);
  await damagedLines.dump("start");
  await damagedLines.next((l) => l.script === "done", "the end of the script");
  await damaged.evaluate(() => Module.dustlineWhenStored());
  await damaged.evaluate(() => {
    // the whole of it: the write-ahead log would otherwise still hold every page
    for (const f of Module.FS.readdir("/data")) if (f.startsWith("prefs.sqlite-")) Module.FS.unlink(`/data/${f}`);
    Module.FS.writeFile("/data/prefs.sqlite", "this is not a database".repeat(100));
  });
  await damagedLines.next((l) => l.event === "stored", "the damaged file copied into IndexedDB");
  await damaged.goto(`${base}?script=look`);
  const restarted = await damagedLines.dump("start");
  await damaged.evaluate(() => Module.dustlineWhenStored());
  const files = await damaged.evaluate(() => Module.FS.readdir("/data"));
  check(restarted.prefs.Coins === 1000 && files.some((f) => f.startsWith("prefs.sqlite.corrupt-")),
    `a damaged store is kept aside and a new game starts (${files.filter((f) => !f.startsWith(".")).join(" ")})`);
  await damaged.close();

  // a script's name only ever picks one of the data file's scripts
  for (const [name, says] of [["../assets/settings", "is not a script name"], ["nosuch", "no script named nosuch"]]) {
    const namePage = await fresh.newPage();
    const nameLines = new PageLines(namePage, "script name");
    nameLines.errorsExpected = true;
    await namePage.goto(`${base}?script=${encodeURIComponent(name)}`);
    const refused = await nameLines.next((l) => l.script === "error", `the refusal of '${name}'`);
    check(refused.message.includes(says), `?script=${name} is refused: ${refused.message}`);
    await namePage.close();
  }
  const fpsPage = await fresh.newPage();
  const fpsLines = new PageLines(fpsPage, "fps");
  await fpsPage.goto(`${base}?script=to-race`);
  await fpsLines.dump("race-start");
  await fpsLines.next((l) => l.script === "done", "the end of the script");
  await run(fpsPage, "autodrive on");
  figures.raceFps1280x720 = await fpsPage.evaluate(() => new Promise((done) => {
    let frames = 0;
    const t0 = performance.now();
    const step = (now) => {
      frames++;
      if (now - t0 < 3000) requestAnimationFrame(step);
      else done(Math.round((frames * 1000) / (now - t0)));
    };
    requestAnimationFrame(step);
  }));
  await fresh.close();

  // ---------------------------------------------------------------- a phone
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true });
  const phonePage = await phone.newPage();
  const phoneLines = new PageLines(phonePage, "phone");
  await phonePage.goto(`${base}?script=to-race`);
  await phoneLines.dump("race-start");
  check(await phonePage.isVisible("#rotate"), "upright, the phone shows the hint to turn it");
  const pixels = await phonePage.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(pixels[0] === 780 && pixels[1] === 1688, `the canvas fills the screen at twice its size, not the phone's three times (${pixels})`);
  // Game frames until a state holds, asked for and read through the console.
  let polls = 0;
  const framesUntil = async (holds, what) => {
    for (let i = 0; i < 120; i++) {
      const name = `poll${polls++}`;
      await run(phonePage, "frames 10");
      await run(phonePage, `dump ${name}`);
      const state = await phoneLines.dump(name, 30);
      if (holds(state)) return state;
    }
    throw new Error(`[phone] ${what} did not happen within 1200 frames`);
  };
  const before = await framesUntil((s) => isActive(s, "Canvas/Controls/Racebutton"), "the race controls showing");
  // the gas control's middle on the 1280 x 720 canvas, letterboxed into the page
  const scale = Math.min(390 / 1280, 844 / 720);
  const gas = { x: (1280 - 24 - 70) * scale, y: (844 - 720 * scale) / 2 + (720 - 24 - 85) * scale };
  const cdp = await phone.newCDPSession(phonePage);
  const touch = (type) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x: gas.x, y: gas.y, id: 1, radiusX: 8, radiusY: 8 }] });
  await touch("touchStart");
  const moved = (s) => distance(playerTruck(s).position, playerTruck(before).position);
  const after = await framesUntil((s) => moved(s) >= 5, "a held touch on the gas moving the truck 5 m");
  await touch("touchEnd");
  // the page's script shares the window's scope: the sound's context is visible from it
  const sound = await phonePage.evaluate(() => new Promise((done) => {
    const until = performance.now() + 10000;
    const poll = () => {
      const state = typeof AL === "undefined" ? "no OpenAL" : AL.currentCtx?.audioCtx.state ?? "no context";
      if (state === "running" || performance.now() > until) done(state);
      else setTimeout(poll, 50);
    };
    poll();
  }));
  check(sound === "running", `the sound runs after the first touch (${sound})`);
  check(true, `a held touch on the gas moves the truck (${moved(after).toFixed(1)} m in ${after.frame - before.frame} frames)`);
  await phonePage.screenshot({ path: `${out}/race-phone.png` });
  await phone.close();
} catch (e) {
  console.log(`FAIL ${e.message}`);
  failures++;
} finally {
  check(pageFaults.length === 0,
    `WebGL takes every call and nothing blocks the page (${pageFaults.length ? pageFaults.join("; ") : "none seen"})`);
  await browser.close();
  server.close();
}
writeFileSync(`${out}/figures.json`, JSON.stringify(figures, null, 2) + "\n");
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(failures === 0 ? "web: all passed" : `web: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
