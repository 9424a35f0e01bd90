// The browser test of the web build, played as a phone: Debian's headless Chromium with a
// phone's screen (2400x1080 device pixels at 2.75 per CSS pixel, touch; landscape and
// portrait), the service worker on, and every page's console read: an error, a missing file
// or a failed request fails the run it came from.
//   first visit   the opening story's first line is on the screen (the texts the game drew),
//                 the drawing resolution is capped, the screen kept on;
//   play          the automatic player for 30 s; the six saved files decipher (and, given the
//                 desktop test program, are the bytes the desktop writes); a touch on the
//                 title starts the battle on a reload;
//   phone         portrait holds the game under the rotate hint, landscape plays on; a hidden
//                 page saves, stands still, suspends its sound and lets the screen sleep;
//   two tabs      the second waits under a notice, writing nothing, until the first is
//                 closed, then goes on from the first one's record; the same without Web
//                 Locks (a lease), and a holder that lost its lease neither plays nor writes;
//   killed        the browser process killed (SIGKILL) during play: the next start goes on
//                 from what was saved;
//   update        a new version of the site runs on the next starts with the same record;
//   storage       IndexedDB missing and refused: the notice, play in memory, the store left
//                 as it was; full: the notice, the records kept and written once there is room;
//   scenarios     tests/scenarios/*.txt played in the browser (and a failing one fails);
//   frames        4x CPU throttling, the automatic player from the title to stage 40 through
//                 story events: game work and frame intervals reported against a 50 ms budget;
//                 each new area's background decoded before play gets there.
// Pictures and the console go to OUT_DIR.
// Usage: node browser_test.mjs SITE_DIR OUT_DIR [--native-save-test PATH] [--late-saves DIR]
//        [--only NAME,...]   (prints one line per check; "N passed, N failed" at the end)
//        [--profile PATH]    (frames: a CPU profile of the run, and where its largest frames
//                            went; with a build that keeps its functions' names:
//                            tools/web/build.sh --profile, site in build/web-profile/site)
import { spawn, spawnSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.DICEBATTLE_PLAYWRIGHT || "playwright-core");

const argv = process.argv.slice(2);
const site = path.resolve(argv[0]);
const out = path.resolve(argv[1]);
const opt = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : undefined;
};
const nativeSaveTest = opt("--native-save-test");
const lateSaves = opt("--late-saves");
const profileOut = opt("--profile");
const only = opt("--only") ? opt("--only").split(",") : null;
const part = (name) => !only || only.includes(name);
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, "console.log"), "");

let passed = 0, failed = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  ok ? passed++ : failed++;
  return ok;
}

// ---- the phone ---------------------------------------------------------------------------
const DPR = 2.75;
const LANDSCAPE = { width: Math.round(2400 / DPR), height: Math.round(1080 / DPR), angle: 90, type: "landscapePrimary" };
const PORTRAIT = { width: LANDSCAPE.height, height: LANDSCAPE.width, angle: 0, type: "portraitPrimary" };

async function phone(page, screen = LANDSCAPE) {
  const cdp = page.cdp || (page.cdp = await page.context().newCDPSession(page));
  await cdp.send("Emulation.setDeviceMetricsOverride", {
    width: screen.width, height: screen.height, deviceScaleFactor: DPR, mobile: true,
    screenWidth: screen.width, screenHeight: screen.height,
    screenOrientation: { type: screen.type, angle: screen.angle },
  });
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return cdp;
}

async function touch(page, x, y) {
  const cdp = await phone(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
  await page.waitForTimeout(80);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// ---- the static server, its folder swappable (an update of the site) ----------------------
// The served folder links to each file of a site, beside scripts/ (the --script files the
// test plays: the service worker fetches them, out of reach of the browser driver's routes)
// and scenarios/ (tests/scenarios, with the openings and records its scripts name).
const work = fs.mkdtempSync(path.join(os.tmpdir(), "dicebattle-web-test-"));
const served = path.join(work, "site");
const scripts = path.join(work, "scripts");
fs.mkdirSync(scripts);
function serveSite(dir) {
  fs.rmSync(served, { recursive: true, force: true });
  fs.mkdirSync(served);
  for (const f of fs.readdirSync(dir)) fs.symlinkSync(path.join(dir, f), path.join(served, f));
  fs.symlinkSync(scripts, path.join(served, "scripts"));
  fs.symlinkSync(path.join(repo, "tests/scenarios"), path.join(served, "scenarios"));
}
function script(name, text) {
  fs.writeFileSync(path.join(scripts, name), text);
  return "scripts/" + name;
}
serveSite(site);
function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn("python3", [path.join(repo, "tools/web/serve.py"), served, "--port", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    p.stdout.setEncoding("utf8");
    p.stdout.on("data", (t) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(t);
      if (m) resolve({ url: m[0], proc: p });
    });
    p.on("exit", (c) => reject(new Error("server ended: " + c)));
  });
}

// A new version of the site: another loader (another content hash) and another worker.
function newVersion() {
  const v2 = path.join(work, "site-v2");
  fs.cpSync(site, v2, { recursive: true, dereference: true });
  const oldLoader = fs.readdirSync(v2).find((f) => /^loader\.[0-9a-f]{12}\.js$/.test(f));
  const text = fs.readFileSync(path.join(v2, oldLoader), "utf8") + "\n// the next version\n";
  const hash = crypto.createHash("sha256").update(text).digest("hex").slice(0, 12);
  const loader = `loader.${hash}.js`;
  fs.writeFileSync(path.join(v2, loader), text);
  for (const f of [oldLoader, oldLoader + ".gz", "index.html.gz"]) fs.rmSync(path.join(v2, f), { force: true });
  const index = path.join(v2, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replaceAll(oldLoader, loader));
  fs.appendFileSync(path.join(v2, "sw.js"), "\n// the next version\n");
  return { dir: v2, loader };
}

// ---- the browser: our own process, so that it can be killed ------------------------------
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
const profile = path.join(work, "profile");
let browserProc = null;
async function launch() {
  const args = ["--headless=new", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
                "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-quic",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--autoplay-policy=no-user-gesture-required", "--use-gl=angle", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--window-size=873,393", "about:blank"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const p = spawn(chromiumPath, args, { stdio: ["ignore", "ignore", "pipe"] });
  const ws = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("the browser did not start")), 30000);
    p.stderr.setEncoding("utf8");
    p.stderr.on("data", (d) => {
      text += d;
      const m = /DevTools listening on (ws:\S+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    p.on("exit", (c) => reject(new Error("the browser ended: " + c)));
  });
  p.stderr.resume();
  browserProc = p;
  const browser = await chromium.connectOverCDP(ws);
  return { browser, ctx: browser.contexts()[0] };
}
function killBrowser() {
  const p = browserProc;
  browserProc = null;
  return new Promise((resolve) => {
    p.on("exit", resolve);
    process.kill(p.pid, "SIGKILL");
  });
}

// ---- the saves ---------------------------------------------------------------------------
const settings = JSON.parse(fs.readFileSync(path.join(repo, "assets/settings.json"), "utf8"));
const keyIv = crypto.pbkdf2Sync(Buffer.from(settings.cipherPassphrase, "utf8"),
                                 Buffer.from(settings.cipherSalt, "utf8"), 1000, 48, "sha1");
function decipher(text) {
  const d = crypto.createDecipheriv("aes-256-cbc", keyIv.subarray(0, 32), keyIv.subarray(32));
  return Buffer.concat([d.update(Buffer.from(text.trim(), "base64")), d.final()]).toString("utf8");
}
const SAVE_FILES = ["UserData", "AchievmentList", "dices", "Equips", "StoryRead", "DestroyMonster"];

// Every file of the IndexedDB-backed save folder, as { "/save/Data/UserData": base64 }.
async function readSaves(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open("/save");
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result, result = {};
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); return resolve(result); }
      const store = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA");
      const cur = store.openCursor();
      cur.onsuccess = () => {
        const c = cur.result;
        if (!c) { db.close(); return resolve(result); }
        if (c.value.contents) {
          let s = "";
          const b = new Uint8Array(c.value.contents);
          for (let i = 0; i < b.length; i++) s += String.fromCharCode(b[i]);
          result[c.key] = btoa(s);
        }
        c.continue();
      };
    };
  }));
}
// The stored player record, or null.
async function storedRecord(page) {
  const saves = await readSaves(page);
  const f = saves["/save/Data/UserData"];
  if (!f) return null;
  try {
    const u = JSON.parse(decipher(Buffer.from(f, "base64").toString("utf8")));
    return { stage: Number(u.stage), gold: String(u._gold), totalGold: BigInt(String(u._totalGold).split(".")[0] || 0), raw: u };
  } catch (e) {
    return null;
  }
}

// Puts a desktop data folder into the browser's save store (before the game starts).
async function writeSaves(page, dataDir) {
  const files = {};
  for (const f of fs.readdirSync(path.join(dataDir, "Data"))) {
    if (SAVE_FILES.includes(f)) files["/save/Data/" + f] = fs.readFileSync(path.join(dataDir, "Data", f)).toString("base64");
  }
  await page.evaluate((files) => new Promise((resolve, reject) => {
    const req = indexedDB.open("/save", 21);
    req.onupgradeneeded = () => {
      const s = req.result.createObjectStore("FILE_DATA");
      s.createIndex("timestamp", "timestamp", { unique: false });
    };
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result;
      const tx = db.transaction(["FILE_DATA"], "readwrite");
      const s = tx.objectStore("FILE_DATA");
      s.clear();
      const now = new Date();
      s.put({ timestamp: now, mode: 16877 }, "/save");
      s.put({ timestamp: now, mode: 16877 }, "/save/Data");
      for (const [k, v] of Object.entries(files)) {
        const b = atob(v), u = new Uint8Array(b.length);
        for (let i = 0; i < b.length; i++) u[i] = b.charCodeAt(i);
        s.put({ timestamp: now, mode: 33188, contents: u }, k);
      }
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), files);
}

function summaryOf(line) {
  const m = /stage (\d+) \(max (\d+)\), gold (\d+), total gold (\d+)/.exec(line || "");
  return m ? { stage: Number(m[1]), stageMax: Number(m[2]), gold: BigInt(m[3]), totalGold: BigInt(m[4]), line } : null;
}

// ---- a run: one page load, its console read ------------------------------------------------
// What fails a run: the console's errors, a page's uncaught exception, a request that failed
// or was answered 4xx/5xx, and the game's own lines about files it could not find or read.
const TROUBLE = /is missing|cannot load|cannot be read|cannot read|no such file|not found/i;
function watch(page) {
  const w = { lines: [], problems: [] };
  const add = (kind, text) => {
    w.lines.push((kind === "log" ? "" : kind + ": ") + text);
    if (kind !== "log" && kind !== "warning" || TROUBLE.test(text)) w.problems.push(kind + ": " + text);
  };
  w.onConsole = (m) => {
    const t = m.type();
    add(t === "error" ? "error" : t === "warning" ? "warning" : "log", m.text());
  };
  w.onError = (e) => add("pageerror", e.message);
  w.onFailed = (r) => add("requestfailed", r.url() + " " + (r.failure() ? r.failure().errorText : ""));
  w.onResponse = (r) => { if (r.status() >= 400) add("http " + r.status(), r.url()); };
  page.on("console", w.onConsole);
  page.on("pageerror", w.onError);
  page.on("requestfailed", w.onFailed);
  page.on("response", w.onResponse);
  w.stop = (label) => {
    page.off("console", w.onConsole);
    page.off("pageerror", w.onError);
    page.off("requestfailed", w.onFailed);
    page.off("response", w.onResponse);
    fs.appendFileSync(path.join(out, "console.log"), `--- ${label}\n${w.lines.join("\n")}\n`);
  };
  return w;
}

let base = "";
// Loads the page with the query and waits for the game to start (or to report an error);
// with waitEnd, for the game to end and its last save to reach IndexedDB.
// With mayWait, a page waiting for the save lock counts as started.
async function run(page, query, { waitEnd = true, timeout = 120000, tap = false, allow = null, label = query, mayWait = false } = {}) {
  const w = watch(page);
  const t0 = Date.now();
  let error = null, startMs = 0;
  try {
    await page.goto(base + (query ? "?" + query : ""), { waitUntil: "load" });
    await page.waitForFunction((mayWait) => window.dicebattle && (window.dicebattle.started || window.dicebattle.error ||
                                                                  (mayWait && window.dicebattle.lock === "waiting")),
                               mayWait, { timeout: 60000 });
    startMs = Date.now() - t0;
    error = await page.evaluate(() => window.dicebattle.error || null);
    if (tap && !error) {
      // Past the title, as a player would: a finger on its start button (150 units below the
      // middle of the 1136x640 canvas, which is fitted into the page).
      await page.waitForTimeout(1500);
      const v = await page.evaluate(() => [innerWidth, innerHeight]);
      const scale = Math.min(v[0] / 1136, v[1] / 640);
      await touch(page, v[0] / 2, v[1] / 2 + 150 * scale);
    }
    if (waitEnd && !error) {
      await page.waitForFunction(() => window.dicebattle.ended || window.dicebattle.error, null, { timeout });
      // The last write's sync to IndexedDB finishes after the game has ended.
      await page.waitForFunction(() => !Module.saveSync || !Module.saveSync.running, null, { timeout: 20000 });
    }
  } catch (e) {
    error = error || String(e.message || e).split("\n")[0];
  }
  if (waitEnd) w.stop(label);
  const r = { w, startMs, error, get lines() { return w.lines; } };
  r.summary = () => summaryOf(w.lines.filter((l) => /^stage \d+/.test(l)).pop());
  r.problems = () => w.problems.filter((p) => !(allow && allow.test(p)));
  r.finish = () => w.stop(label);
  return r;
}
function clean(r, what) {
  const p = r.problems();
  check(!r.error && p.length === 0, what + (r.error ? ": " + r.error : "") + (p.length ? ": " + p.slice(0, 3).join(" | ") : ""));
}
const status = (page) => page.evaluate(() => ({ ...window.dicebattle, texts: undefined }));
const visible = (page, id) => page.evaluate((id) => {
  const e = document.getElementById(id);
  return !!e && getComputedStyle(e).display !== "none";
}, id);
const CLOCK = "clock=2026-01-01+09:00:00";

// ---- the parts ----------------------------------------------------------------------------
const OPENING = fs.readFileSync(path.join(repo, "assets/story.txt"), "utf8").split("\n")[0].split(",")[3];

async function firstVisit(page) {
  // The opening story reads itself out after the start button; the game's drawn texts are
  // asked for until its first line is there in full.
  const file = script("first-visit.txt", "timeout 40\n0.5 tap TitleCanvas/Start\n15 quit\n");
  const r = await run(page, `script=${file}&seed=7&${CLOCK}`, { waitEnd: false });
  let shown = "";
  await page.waitForTimeout(2000);
  const s = await status(page);
  const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  if (!r.error) {
    await page.evaluate(() => { Module.wantTexts = true; });
    try {
      await page.waitForFunction((line) => (window.dicebattle.texts || "").includes(line), OPENING, { timeout: 25000 });
      shown = OPENING;
    } catch (e) {
      shown = (await page.evaluate(() => window.dicebattle.texts || "")).split("\n").slice(0, 4).join(" / ");
    }
    await page.evaluate(() => { Module.wantTexts = false; });
    await page.screenshot({ path: path.join(out, "web-phone-story.png") });
    // The page tells the game each picture's pixel size from its bytes (the game looks at no
    // file for it in the frame): the same sizes as the browser's decoder makes of each picture
    // of the first pack; a file in no pack is told as missing.
    const index = JSON.parse(fs.readFileSync(path.join(site, fs.readdirSync(site).find((n) => /^first\.[0-9a-f]{12}\.json$/.test(n))), "utf8"));
    const pics = index.files.map((e) => e.path).filter((p) => /\.(png|jpe?g)$/i.test(p));
    const wrong = await page.evaluate(async (pics) => {
      const bad = [];
      for (const p of pics) {
        const info = Module.assetInfo("/assets/" + p);
        const b = await createImageBitmap(new Blob([Module.FS.readFile("/assets/" + p)]));
        if (!info || info.width !== b.width || info.height !== b.height)
          bad.push(`${p}: ${info ? info.width + "x" + info.height : "nothing"} for ${b.width}x${b.height}`);
        b.close();
      }
      const none = Module.assetInfo("/assets/pictures/ui/no-such-picture.png");
      if (!none || none.bytes !== -1) bad.push("a file in no pack is told as there");
      return bad;
    }, pics);
    check(pics.length > 0 && wrong.length === 0,
          `first visit: the page tells the pixel size of each of the first pack's ${pics.length} pictures as the browser decodes it` +
          `${wrong.length ? " (" + wrong.slice(0, 3).join("; ") + ")" : ""}`);
  }
  check(shown === OPENING, `first visit: the opening story's first line is on the screen (${shown || "nothing"})`);
  check(canvas[0] <= 2 * LANDSCAPE.width + 1 && canvas[0] >= 1.5 * LANDSCAPE.width - 1,
        `first visit: drawn at ${canvas[0]}x${canvas[1]} pixels (${(canvas[0] / LANDSCAPE.width).toFixed(2)} per CSS pixel, the screen has ${DPR})`);
  check(s.lock === "held" && ["held", "refused", "unsupported"].includes(s.wakeLock),
        `first visit: the save lock is held, the screen wake lock ${s.wakeLock}`);
  await page.waitForFunction(() => window.dicebattle.ended, null, { timeout: 60000 }).catch(() => {});
  r.finish();
  clean(r, `first visit: no errors or missing files in the console (started in ${r.startMs} ms)`);
}

async function play(page) {
  const r1 = await run(page, `autoplay=1&seconds=30&seed=7&${CLOCK}`);
  const sum = r1.summary();
  clean(r1, "play: the automatic player for 30 s: " + (sum ? sum.line : "no summary"));
  const saves = await readSaves(page);
  const decoded = {};
  let allValid = true;
  for (const f of SAVE_FILES) {
    try {
      decoded[f] = JSON.parse(decipher(Buffer.from(saves["/save/Data/" + f], "base64").toString("utf8")));
    } catch (e) {
      allValid = false;
      console.log(`     ${f}: ${e.message}`);
    }
  }
  check(allValid, "play: the six save files decipher to JSON records");
  check(decoded.UserData && Number(decoded.UserData.stage) === sum?.stage,
        `play: the saved stage is the stage played to (${decoded.UserData?.stage})`);
  if (nativeSaveTest && allValid) {
    const dataDir = path.join(out, "web-saves");
    fs.rmSync(dataDir, { recursive: true, force: true });
    fs.mkdirSync(path.join(dataDir, "Data"), { recursive: true });
    for (const [k, v] of Object.entries(saves)) {
      if (k.startsWith("/save/Data/")) fs.writeFileSync(path.join(dataDir, "Data", path.basename(k)), Buffer.from(v, "base64"));
    }
    const t = spawnSync(nativeSaveTest, ["--gtest_filter=ForeignSaves.*"], {
      env: { ...process.env, DICEBATTLE_FOREIGN_SAVES: dataDir }, encoding: "utf8" });
    check(t.status === 0 && /\[  PASSED  \] 1 test/.test(t.stdout),
          "play: the browser's save files are the bytes the desktop writes for the same records");
    if (t.status !== 0) console.log(t.stdout.split("\n").filter((l) => /Failure|differs|Which/.test(l)).join("\n"));
  }
  // A reload: a finger on the title's start button, and the record goes on.
  const r2 = await run(page, "seconds=8", { tap: true });
  const s2 = r2.summary();
  clean(r2, "play: a reload started by touch: " + (s2 ? s2.line : "no summary"));
  check(s2 && sum && s2.stage >= sum.stage && s2.totalGold > sum.totalGold,
        "play: after a reload the record goes on (a touch left the title)");
  return s2;
}

async function phoneManners(page) {
  const r = await run(page, "autoplay=1", { waitEnd: false });
  await page.waitForTimeout(3000);
  const frames = () => page.evaluate(() => new Promise((res) => {
    let n = 0;
    Module.postMainLoop = () => { n++; };
    setTimeout(() => { Module.postMainLoop = undefined; res(n); }, 1000);
  }));
  // Portrait: the hint over a held game; the game still draws nothing new (it skips frames).
  await phone(page, PORTRAIT);
  await page.waitForTimeout(800);
  const held = await status(page);
  const hint = await visible(page, "rotate");
  await page.screenshot({ path: path.join(out, "web-phone-portrait.png") });
  check(hint && held.paused === true && held.wakeLock !== "held",
        `phone: portrait shows the rotate hint over a held game (paused ${held.paused}, wake lock ${held.wakeLock})`);
  // The page's texts are drawn in the game's own letters, not whatever font the phone has.
  const font = await page.evaluate(async () => {
    await document.fonts.ready;
    const game = [...document.fonts].find((f) => f.family.replace(/"/g, "") === "Game");
    const text = document.querySelector("#rotate").innerText.replace(/\s/g, "");
    return { status: game ? game.status : "missing", covers: document.fonts.check('600 18px "Game"', text) };
  });
  check(font.status === "loaded" && font.covers,
        `phone: the hint is drawn in the page's own font (${font.status}, covers its text ${font.covers})`);
  await phone(page, LANDSCAPE);
  await page.waitForTimeout(800);
  const back = await status(page);
  check(!(await visible(page, "rotate")) && back.paused === false && (await frames()) > 3,
        "phone: turned back to landscape, the hint goes and play resumes");
  // Hidden (another app in front): a save at once, then nothing; sound suspended.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const syncs = () => page.evaluate(() => (Module.saveSync && Module.saveSync.done) || 0);
  const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : "none");
  const before = await syncs();
  await setHidden(true);
  await page.waitForTimeout(1500);
  const a = await storedRecord(page), n = await syncs(), sound = await audio(), st = await status(page);
  // The log is written with the saves when the page is hidden (between, at most every 30 s).
  const logs = await Promise.all([readSaves(page).then((s) => s["/save/log.txt"] || ""), page.evaluate(() => {
    const b = Module.FS.readFile("/save/log.txt");
    let t = "";
    for (let i = 0; i < b.length; i++) t += String.fromCharCode(b[i]);
    return btoa(t);
  })]);
  await page.waitForTimeout(3000);
  const b = await storedRecord(page);
  check(n > before && a && b && a.gold === b.gold && (await syncs()) === n,
        "phone: a hidden page saves at once and then stands still");
  check(logs[1].length > 0 && logs[0] === logs[1], `phone: a hidden page's log is stored with its saves (${atob(logs[1]).split("\n").length} lines)`);
  check(sound !== "running" && st.wakeLock !== "held", `phone: hidden, the sound is ${sound} and the wake lock ${st.wakeLock}`);
  await setHidden(false);
  await page.waitForTimeout(1000);
  const again = await status(page);
  check((await audio()) === "running" && again.paused === false &&
        (again.wakeLock === "held" || st.wakeLock === "unsupported"),
        `phone: shown again, sound ${await audio()}, wake lock ${again.wakeLock}`);
  r.finish();
  clean(r, "phone: no errors in the console");
}

async function twoTabs(ctx, page, label = "two tabs", kind = "web lock") {
  const a = await run(page, "autoplay=1", { waitEnd: false, label: label + ": first" });
  await page.waitForTimeout(4000);
  const sa = await status(page);
  const tab = await ctx.newPage();
  await phone(tab);
  const b = await run(tab, "autoplay=1&seconds=6", { waitEnd: false, label: label + ": second", mayWait: true });
  await tab.waitForTimeout(5000);
  const sb = await status(tab);
  const notice = await visible(tab, "othertab");
  await tab.screenshot({ path: path.join(out, `web-phone-other-tab${kind === "lease" ? "-lease" : ""}.png`) });
  check(sa.lock === "held" && sa.lockKind === kind && sb.lock === "waiting" && notice && !sb.started,
        `${label}: the first holds the save (${sa.lockKind}), the second shows the notice and waits (lock ${sb.lock}, started ${!!sb.started})`);
  // The first tab goes on; then it is closed, its last save reaching the store.
  await page.waitForTimeout(3000);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForFunction(() => !Module.saveSync.running, null, { timeout: 20000 });
  const firstRecord = await storedRecord(page);
  a.finish();
  clean(a, label + ": the first tab's console is clean");
  await page.close({ runBeforeUnload: true });
  try {
    await tab.waitForFunction(() => window.dicebattle.started, null, { timeout: 30000 });
    await tab.waitForFunction(() => window.dicebattle.ended, null, { timeout: 60000 });
    await tab.waitForFunction(() => !Module.saveSync.running, null, { timeout: 20000 });
  } catch (e) {
    b.error = "the second tab did not take over: " + e.message.split("\n")[0];
  }
  b.finish();
  const sum = b.summary();
  check(!b.error && sum && firstRecord && sum.stage >= firstRecord.stage && sum.totalGold >= firstRecord.totalGold,
        `${label}: once the first is closed the second goes on from its record (${firstRecord?.stage} -> ${sum ? sum.line : b.error})`);
  clean(b, label + ": the second tab's console is clean");
  return tab;
}

// A browser without Web Locks (deleted before the page's scripts run): the tabs agree through
// a lease in localStorage. The same two tabs as above; then a holder that finds a later lease
// (as after a freeze of the page, its lease run out and taken by another tab) must neither
// play nor write, and starts again from the store once the lease is free.
const LEASE = "dicebattle-save-lease";
const LEASE_WARNINGS = /save lease: another tab took the save over/;
async function tabsWithoutLocks(browser) {
  const ctx = await browser.newContext();
  await ctx.addInitScript(() => { delete Navigator.prototype.locks; });
  const first = await ctx.newPage();
  await phone(first);
  const tab = await twoTabs(ctx, first, "two tabs without Web Locks", "lease");
  const holder = await run(tab, "autoplay=1", { waitEnd: false, label: "lease: holder", allow: LEASE_WARNINGS });
  await tab.waitForTimeout(3000);
  // Another tab's later lease, written from a page of the site with no game.
  const other = await ctx.newPage();
  await other.goto(base + "manifest.webmanifest");
  await other.evaluate((key) => {
    const l = JSON.parse(localStorage.getItem(key));
    localStorage.setItem(key, JSON.stringify({ id: "another tab", epoch: l.epoch + 1, until: Date.now() + 60000 }));
  }, LEASE);
  await tab.bringToFront();
  await tab.waitForFunction(() => window.dicebattle.lock === "lost", null, { timeout: 10000 }).catch(() => {});
  await tab.waitForFunction(() => !Module.saveSync.running, null, { timeout: 20000 }).catch(() => {});
  const writes = await tab.evaluate(() => Module.saveSync.done);
  // A save asked for now (as the game does after each change) is not written.
  await tab.evaluate(() => Module.saveSync.request());
  await tab.waitForTimeout(1000);
  const lost = await status(tab);
  const lostWrites = await tab.evaluate(() => Module.saveSync.done);
  const notice = await visible(tab, "othertab");
  await tab.screenshot({ path: path.join(out, "web-phone-lease-lost.png") });
  check(lost.lock === "lost" && notice && lost.paused === true && lostWrites === writes,
        `lease: a holder that finds a later lease shows the notice, holds its game and writes nothing (lock ${lost.lock}, writes ${writes} -> ${lostWrites})`);
  holder.finish();
  clean(holder, "lease: the old holder's console is clean");
  // The other lease given back: the page starts again, from what the store holds.
  const again = watch(tab);
  await other.evaluate((key) => {
    const l = JSON.parse(localStorage.getItem(key));
    localStorage.setItem(key, JSON.stringify({ ...l, until: 0 }));
  }, LEASE);
  let restarted = false;
  try {
    await tab.waitForFunction(() => window.dicebattle.started && window.dicebattle.lock === "held", null, { timeout: 30000 });
    restarted = true;
  } catch (e) { /* checked below */ }
  again.stop("lease: the old holder again");
  const r = { error: restarted ? null : "it did not start again", problems: () => again.problems };
  check(restarted, "lease: once the lease is free the page starts again and holds it");
  clean(r, "lease: the new start's console is clean");
  await ctx.close();
}

async function killed(page) {
  const r = await run(page, "autoplay=1", { waitEnd: false, label: "killed: before" });
  await page.waitForTimeout(10000);
  await page.waitForFunction(() => !Module.saveSync.running, null, { timeout: 20000 });
  const stored = await storedRecord(page);
  r.finish();
  await killBrowser();
  const { browser, ctx } = await launch();
  const p = ctx.pages()[0] || (await ctx.newPage());
  await phone(p);
  const r2 = await run(p, "autoplay=1&seconds=5", { label: "killed: after" });
  const sum = r2.summary();
  check(stored && sum && sum.stage >= stored.stage && sum.totalGold >= stored.totalGold,
        `killed: after SIGKILL of the browser the record goes on (saved stage ${stored?.stage}, then ${sum ? sum.line : "no summary"})`);
  clean(r2, "killed: the next start's console is clean");
  return { browser, ctx, page: p };
}

async function update(page) {
  const before = await storedRecord(page);
  const v2 = newVersion();
  serveSite(v2.dir);
  // The worker takes the new version on; at the latest the start after that runs it.
  let loader = "", sum = null, r;
  for (let i = 0; i < 2 && loader !== v2.loader; i++) {
    r = await run(page, "autoplay=1&seconds=4", { label: `update: start ${i + 1}` });
    loader = await page.evaluate(() => document.querySelector("script[src^='loader.']").getAttribute("src"));
    sum = r.summary();
    clean(r, `update: start ${i + 1} is clean`);
  }
  check(loader === v2.loader && before && sum && sum.stage >= before.stage && sum.totalGold >= before.totalGold,
        `update: the new version runs on the same record (${loader}; ${before?.stage} -> ${sum ? sum.line : "no summary"})`);
}

// Storage that fails, each in a fresh profile (a private context) holding a record first.
const STORAGE_CASES = [
  { name: "missing", init: () => { Object.defineProperty(window, "indexedDB", { get: () => undefined, configurable: true }); } },
  { name: "refused", init: () => {
    IDBFactory.prototype.open = function () {
      const req = new EventTarget();
      setTimeout(() => {
        req.error = new DOMException("The store is refused", "InvalidStateError");
        const ev = new Event("error", { cancelable: true });
        req.dispatchEvent(ev);
        if (req.onerror) req.onerror(ev);
      }, 0);
      return req;
    };
  } },
];
const NOTICE = "notice: progress cannot be saved";
const STORAGE_WARNINGS = /saves cannot be read|kept in memory|no IndexedDB/;

async function storage(browser) {
  const ctx = await browser.newContext();
  let page = await ctx.newPage();
  await phone(page);
  const first = await run(page, `autoplay=1&seconds=12&seed=3&${CLOCK}`, { label: "storage: a record" });
  const rec = await storedRecord(page);
  clean(first, "storage: a record to keep: " + (rec ? "stage " + rec.stage : "none"));
  await page.goto(base + "manifest.webmanifest");  // no game: the save lock is free
  for (const c of STORAGE_CASES) {
    const p = await ctx.newPage();
    await phone(p);
    await p.addInitScript(c.init);
    const r = await run(p, "autoplay=1&seconds=8", { label: "storage: " + c.name, allow: STORAGE_WARNINGS });
    const sum = r.summary();
    check(!r.error && sum && r.lines.some((l) => l.includes(NOTICE)),
          `storage ${c.name}: the game plays in memory and shows the save notice (${sum ? sum.line : r.error})`);
    clean(r, `storage ${c.name}: no errors in the console`);
    await p.close();
  }
  const after = await storedRecord(page);
  check(rec && after && after.stage === rec.stage && after.gold === rec.gold,
        `storage: the stored record was left as it was (stage ${rec?.stage} -> ${after?.stage})`);
  // Full: no room for another byte; the records wait in memory and reach the store once
  // there is room again.
  const cdp = await phone(page);
  const usage = await page.evaluate(() => navigator.storage.estimate().then((e) => e.usage));
  await cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(base).origin, quotaSize: usage });
  const full = await run(page, "autoplay=1", { waitEnd: false, label: "storage: full", allow: STORAGE_WARNINGS });
  let failing = false;
  try {
    await page.waitForFunction(() => Module.saveSync && Module.saveSync.failing, null, { timeout: 30000 });
    failing = true;
  } catch (e) { /* checked below */ }
  await page.waitForTimeout(4000);
  const noticed = full.lines.some((l) => l.includes(NOTICE));
  await page.screenshot({ path: path.join(out, "web-phone-storage-full.png") });
  const whileFull = await storedRecord(page);
  check(failing && noticed && whileFull && whileFull.gold === after.gold,
        `storage full: the notice shows and nothing half-written reaches the store (${failing ? "writes refused" : "no refusal seen"})`);
  await cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(base).origin });
  let kept = false;
  try {
    await page.waitForFunction(() => !Module.saveSync.failing && !Module.saveSync.running, null, { timeout: 20000 });
    kept = true;
  } catch (e) { /* checked below */ }
  const later = await storedRecord(page);
  full.finish();
  clean(full, "storage full: no errors in the console");
  check(kept && later && later.totalGold > after.totalGold,
        `storage full: with room again the records kept in memory are written (total gold ${after?.totalGold} -> ${later?.totalGold})`);
  await ctx.close();
}

async function scenarios(browser) {
  const dir = path.join(repo, "tests/scenarios");
  const cases = fs.readdirSync(dir).filter((f) => f.endsWith(".txt")).sort().map((f) => ({ file: path.join(dir, f), pass: true }));
  for (const f of fs.readdirSync(path.join(dir, "failing")).filter((f) => f.endsWith(".txt")))
    cases.push({ file: path.join(dir, "failing", f), pass: false });
  // The scripts play in game time at a fixed frame time, fast-forwarded (?fast: several steps
  // to each shown frame, only the last drawn), in a few lanes at once. A lane is one profile
  // (the code and packs loaded once, from the worker's cache after the first), each script
  // starting from a new record: the save store emptied before it, on a page of the site with
  // no game (the save lock free). Fewer lanes on a small machine (the cores this process may
  // use, not those the machine has), where the lanes would only take turns.
  const LANES = Math.max(1, Math.min(3, os.availableParallelism() - 1));
  const lane = async (mine) => {
    const ctx = await browser.newContext();
    const page = await ctx.newPage();
    await phone(page);
    const results = [];
    for (const c of mine) {
      await page.goto(base + "manifest.webmanifest");
      await page.evaluate(() => new Promise((resolve, reject) => {
        const req = indexedDB.deleteDatabase("/save");
        req.onsuccess = resolve;
        req.onerror = () => reject(req.error);
        req.onblocked = () => reject(new Error("the save store is still open"));
      }));
      const name = path.relative(dir, c.file);
      const r = await run(page, `script=scenarios/${name}&seconds=600&seed=7&clock=2026-01-01+12:00:00&dt=0.016666&fast=30`,
                          { label: "scenario " + name, timeout: 300000 });
      results.push({ c, name, r, st: await status(page) });
    }
    await ctx.close();
    return results;
  };
  const lanes = await Promise.all([...Array(LANES).keys()].map((k) => lane(cases.filter((_, i) => i % LANES === k))));
  for (const { c, name, r, st } of lanes.flat().sort((a, b) => cases.indexOf(a.c) - cases.indexOf(b.c))) {
    if (c.pass) {
      check(!r.error && st.ended && !st.scriptFailed, `scenario ${name} passes in the browser`);
      clean(r, `scenario ${name}: no errors in the console`);
    } else {
      // A script that must not start ends at once, the page saying the game could not start.
      check(st.ended && st.scriptFailed, `scenario ${name} fails in the browser, as it must${r.error ? " (" + r.error + ")" : ""}`);
    }
  }
}

// Frame figures: game work per frame (the module's main-loop hooks, installed before the
// game's first frame) and the intervals between frames.
// The page's console lines and the game's files opened for reading are kept with the frame
// they came in (what was happening). The sound the page hands to the speakers is kept as
// the loudness of each block, to find music stopping.
function frameHooks() {
  const f = (window.__frames = { work: [], interval: [], log: [], opened: [], loudness: [], blockSeconds: 0 });
  const listen = setInterval(() => {
    const node = window.Module && Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
    if (!node || !node.onaudioprocess) return;
    clearInterval(listen);
    const real = node.onaudioprocess;
    node.onaudioprocess = function (e) {
      real.call(this, e);
      const l = e.outputBuffer.getChannelData(0);
      let sum = 0;
      for (let i = 0; i < l.length; i++) sum += l[i] * l[i];
      f.loudness.push(Math.sqrt(sum / l.length));
      f.blockSeconds = l.length / e.outputBuffer.sampleRate;
    };
  }, 5);
  for (const k of ["log", "warn", "error"]) {
    const real = console[k];
    console[k] = function (...a) {
      f.log.push([f.work.length, String(a[0])]);
      return real.apply(this, a);
    };
  }
  // Files the page itself reads between frames (decoding ahead) are no frame's.
  let t = 0, last = 0, m, inFrame = false;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => m,
    set: (v) => {
      m = v;
      v.preMainLoop = () => { t = performance.now(); if (last) f.interval.push(t - last); last = t; inFrame = true; };
      v.postMainLoop = () => { f.work.push(performance.now() - t); inFrame = false; };
      v.preRun = [].concat(v.preRun || [], [() => {
        const FS = v.FS, open = FS.open;
        FS.open = function (p, flags) {
          if (inFrame && typeof p === "string" && p.startsWith("/assets/") && (flags === 0 || flags === "r" || flags === undefined))
            f.opened.push([f.work.length, p.slice(8)]);
          return open.apply(this, arguments);
        };
      }]);
    },
  });
}
function figures(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  const q = (p) => s[Math.min(s.length - 1, Math.floor(p * s.length))] || 0;
  return { n: s.length, p50: q(0.5), p95: q(0.95), max: s[s.length - 1] || 0 };
}
const ms = (x) => x.toFixed(1) + " ms";
// The largest frames of a run, each with its game time (frames times the fixed frame time),
// the stage the automatic player had reached and the console lines of the frames around it.
function largest(f, dt, n = 8) {
  const stageAt = (i) => {
    let st = 1;
    for (const [k, t] of f.log) {
      const m = /autoplay: stage (\d+) at/.exec(t);
      if (k <= i && m) st = Number(m[1]);
    }
    return st;
  };
  const near = (i) => {
    const files = [...new Set(f.opened.filter(([k]) => k === i).map(([, p]) => p))];
    const opened = files.length ? `opened ${files.length} file${files.length > 1 ? "s" : ""} (${files.slice(0, 4).join(", ")}${files.length > 4 ? ", ..." : ""}); ` : "";
    const said = f.log.filter(([k]) => k >= i - 2 && k <= i + 1).map(([, t]) => t.replace(/^autoplay: /, ""));
    if (said.length) return opened + "said " + said.slice(0, 3).join("; ");
    const before = f.log.filter(([k]) => k < i).pop();
    return opened + (before ? `${i - before[0]} frames after "${before[1].replace(/^autoplay: /, "")}"` : "the first frames");
  };
  return f.work.map((w, i) => [i, w]).sort((a, b) => b[1] - a[1]).slice(0, n).map(([i, w]) =>
    `       #${i} ${ms(w)} (interval ${ms(f.interval[i - 1] || 0)}) at ${(i * dt).toFixed(1)} s, stage ${stageAt(i)}: ${near(i)}`);
}

async function frames(browser) {
  const ctx = await browser.newContext();
  const page = await ctx.newPage();
  const cdp = await phone(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.addInitScript(frameHooks);
  // Five game seconds a real one where the frames allow: stage 40 is about 140 s of play, 1700
  // frames (about 100 s here on 15 cores, 210 s on two, where software GL draws each frame
  // on the cores the game has; the wait is long enough for a slower machine).
  const DT = 0.0833;
  if (profileOut) {
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 250 });
    await cdp.send("Profiler.start");
  }
  const r = await run(page, `autoplay=1&seed=7&dt=${DT}&${CLOCK}`, { waitEnd: false, label: "frames" });
  let stage = 0;
  const t0 = Date.now();
  while (!r.error && stage < 40 && Date.now() - t0 < 420000) {
    await page.waitForTimeout(2000);
    for (const l of r.lines) {
      const m = /autoplay: stage (\d+) at/.exec(l);
      if (m) stage = Math.max(stage, Number(m[1]));
    }
  }
  await page.waitForTimeout(2000);
  const f = await page.evaluate(() => window.__frames);
  const heap = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : 0));
  const profile = profileOut ? (await cdp.send("Profiler.stop")).profile : null;
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  r.finish();
  const work = figures(f.work), gap = figures(f.interval);
  const stories = r.lines.filter((l) => /story|event/i.test(l)).length;
  console.log(`     frames at 4x CPU throttling, title to stage ${stage} (${work.n} frames, ${Math.round((Date.now() - t0) / 1000)} s):`);
  console.log(`     game work p50 ${ms(work.p50)}, p95 ${ms(work.p95)}, max ${ms(work.max)}; frame interval p50 ${ms(gap.p50)}, p95 ${ms(gap.p95)}, max ${ms(gap.max)}`);
  console.log(`     WebAssembly memory at stage ${stage}: ${(heap / 1048576).toFixed(0)} MB`);
  const over = f.work.filter((w) => w > 50).length;
  check(stage >= 40, `frames: the automatic player reached stage ${stage} from the title`);
  // A figure, not a pass or fail: timing depends on the machine (the budget of 50 ms a
  // game-work frame is tracked in bench/README.md).
  console.log(`     ${work.max <= 50 ? "within" : "OVER"} the 50 ms game-work budget: ${over} of ${work.n} frames over it, max ${ms(work.max)}; the largest:`);
  for (const l of largest(f, DT)) console.log(l);
  if (profile) {
    fs.writeFileSync(profileOut, JSON.stringify(profile));
    const { profileReport } = await import("./profile_report.mjs");
    console.log(`     CPU profile in ${profileOut}; the largest frames in it:`);
    for (const l of profileReport(profile, f.work)) console.log("       " + l);
  }
  // Each new area's background was decoded before play reached it: taken ready, not awaited.
  const pictures = await page.evaluate(() => window.dicebattle.pictures);
  const index = JSON.parse(fs.readFileSync(path.join(site, fs.readdirSync(site).find((n) => /^first\.[0-9a-f]{12}\.json$/.test(n))), "utf8"));
  const areas = [...new Set(index.stages.slice(0, stage).map((s) => s[1]))].slice(1);
  const late = areas.filter((bg) => !pictures.takenReady.includes(bg));
  check(areas.length > 0 && late.length === 0,
        `frames: the backgrounds of the areas entered were decoded ahead (${areas.length - late.length} of ${areas.length}` +
        `${late.length ? "; not ready: " + late.join(", ") : ""}; ${pictures.decodedAhead} pictures decoded ahead)`);
  // The first picture of each story told on the way (the opening's, and those told at the
  // stages reached) was decoded ahead, so the story shows it as it opens.
  const openers = [...new Set(index.stages.slice(0, stage).map((s) => s[2]).filter(Boolean))];
  const notReady = openers.filter((p) => !pictures.takenReady.includes(p));
  check(openers.length > 0 && notReady.length === 0,
        `frames: the stories' first pictures were decoded ahead (${openers.length - notReady.length} of ${openers.length}` +
        `${notReady.length ? "; not ready: " + notReady.join(", ") : ""})`);
  // Each new area's music was decoded before play reached it (only the title's is waited
  // for), and once music plays the sound never stops for long.
  const music = await page.evaluate(() => Module.webAudio && Module.webAudio.stats);
  check(music && music.ready.length > 0 && music.waited.length <= 1,
        `frames: the music of the areas entered was decoded ahead (${music ? music.ready.length : 0} tracks ready when asked` +
        `${music && music.waited.length ? ", waited for: " + music.waited.map((p) => p.slice(8)).join(", ") : ""})`);
  const quiet = 20 / 32768, from = f.loudness.findIndex((v) => v > quiet);
  let silent = 0, still = 0;
  for (const v of f.loudness.slice(Math.max(0, from))) silent = Math.max(silent, (still = v > quiet ? 0 : still + 1));
  const heard = from < 0 ? 0 : (f.loudness.length - from) * f.blockSeconds;
  check(heard > 30 && silent * f.blockSeconds < 0.5,
        `frames: the sound plays on once music starts (at ${(Math.max(0, from) * f.blockSeconds).toFixed(1)} s; ` +
        `${heard.toFixed(0)} s heard, longest silence ${ms(silent * f.blockSeconds * 1000)})`);
  clean(r, "frames: no errors in the console");
  if (lateSaves) {
    const p = await ctx.newPage();
    const c2 = await phone(p);
    await p.goto(base + "manifest.webmanifest");
    await writeSaves(p, lateSaves);
    await c2.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await p.addInitScript(frameHooks);
    const late = await run(p, "autoplay=1", { waitEnd: false, label: "frames: late record" });
    await p.waitForTimeout(15000);
    const lf = await p.evaluate(() => window.__frames);
    late.finish();
    const lw = figures(lf.work), lg = figures(lf.interval);
    console.log(`     late record: game work p50 ${ms(lw.p50)}, p95 ${ms(lw.p95)}, max ${ms(lw.max)}; frame interval p50 ${ms(lg.p50)}, p95 ${ms(lg.p95)}, max ${ms(lg.max)}`);
    await p.screenshot({ path: path.join(out, "web-phone-late.png") });
  }
  await ctx.close();
}

// ---- main --------------------------------------------------------------------------------
// Each part says how long it took (the whole test is meant to stay short on a small machine).
const took = [];
async function timed(name, fn) {
  const t0 = Date.now();
  try {
    return await fn();
  } finally {
    took.push(`${name} ${Math.round((Date.now() - t0) / 1000)} s`);
  }
}
const server = await serve();
base = server.url;
let b;
try {
  b = await launch();
  let page = b.ctx.pages()[0] || (await b.ctx.newPage());
  await phone(page);
  if (part("first")) await timed("first", () => firstVisit(page));
  if (part("play")) await timed("play", () => play(page));
  if (part("phone")) await timed("phone", () => phoneManners(page));
  if (part("tabs")) page = await timed("tabs", () => twoTabs(b.ctx, page));
  if (part("lease")) await timed("lease", () => tabsWithoutLocks(b.browser));
  if (part("killed")) b = { ...(await timed("killed", () => killed(page))) };
  page = b.page || b.ctx.pages()[0];
  if (part("update")) await timed("update", () => update(page));
  serveSite(site);
  if (part("storage")) await timed("storage", () => storage(b.browser));
  if (part("scenarios")) await timed("scenarios", () => scenarios(b.browser));
  if (part("frames")) await timed("frames", () => frames(b.browser));
} catch (e) {
  console.log("FAIL " + (e.stack || e));
  failed++;
} finally {
  if (b && b.browser) await b.browser.close().catch(() => {});
  if (browserProc) await killBrowser().catch(() => {});
  server.proc.kill();
  // A killed browser's helpers may still be writing into the profile for a moment.
  try {
    fs.rmSync(work, { recursive: true, force: true, maxRetries: 5, retryDelay: 500 });
  } catch (e) {
    console.log("     (the test folder " + work + " could not be removed: " + e.code + ")");
  }
}
if (took.length) console.log("     time: " + took.join(", "));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
