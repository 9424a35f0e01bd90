// The browser test of the web build, in Debian's headless Chromium:
//   1. a fresh profile loads the page, the game plays 30 s with the automatic player and ends;
//   2. the page is reloaded: the record goes on (stage and gold not lower), and the saved
//      files decipher to valid records (and, given the desktop test program, are the bytes the
//      desktop writes for the same records);
//   3. a tab that is closed without an orderly quit keeps its progress;
//   4. screenshots at 1560x720 (19.5:9) and 1136x640, and frame times of an early and a late
//      game (the late record comes from a desktop run and is put into the browser's storage).
// Pictures: web-1560x720-first-visit.png, web-1560x720.png (the battle after the reload),
// web-1136x640.png, web-late-1560x720.png (with --bench and --late-saves).
// Usage: node browser_test.mjs SITE_DIR OUT_DIR [--native-save-test PATH] [--late-saves DIR]
//        [--bench]   (prints one line per check; "N passed, N failed" at the end)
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
const bench = argv.includes("--bench");
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
fs.mkdirSync(out, { recursive: true });

let passed = 0, failed = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  ok ? passed++ : failed++;
}

// ---- the static server -------------------------------------------------------------------
function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn("python3", [path.join(repo, "tools/web/serve.py"), site, "--port", "0"], {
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
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(result);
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

// ---- a run -------------------------------------------------------------------------------
async function run(page, base, query, { waitEnd = true, timeout = 120000, tap = null, shot = null } = {}) {
  const lines = [];
  const onConsole = (m) => lines.push(m.text());
  page.on("console", onConsole);
  const t0 = Date.now();
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  const flush = () => fs.appendFileSync(path.join(out, "console.log"), `--- ${query}\n${lines.join("\n")}\n`);
  const timer = setTimeout(flush, 55000);
  await page.goto(base + "?nosw=1&" + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.dicebattle && (window.dicebattle.started || window.dicebattle.error),
                             null, { timeout: 60000 });
  clearTimeout(timer);
  const startMs = Date.now() - t0;
  const error = await page.evaluate(() => window.dicebattle.error);
  if (tap && !error) {
    // Past the title, as a player would: a tap on its start button (150 units below the
    // middle of the 1136x640 canvas, which is fitted into the page).
    await page.waitForTimeout(1500);
    const v = page.viewportSize();
    const scale = Math.min(v.width / 1136, v.height / 640);
    const x = v.width / 2, y = v.height / 2 + 150 * scale;
    if (tap === "touch") await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
  }
  if (shot && !error) {
    await page.waitForTimeout(shot.afterMs);
    await page.screenshot({ path: shot.path });
  }
  if (waitEnd && !error) {
    await page.waitForFunction(() => window.dicebattle.ended || window.dicebattle.error, null, { timeout });
    // The last write's sync to IndexedDB finishes after the game has ended.
    await page.waitForFunction(() => !Module.saveSync || !Module.saveSync.running, null, { timeout: 10000 });
  }
  page.off("console", onConsole);
  fs.appendFileSync(path.join(out, "console.log"), `--- ${query}\n${lines.join("\n")}\n`);
  return { lines, startMs, error, summary: summaryOf(lines.filter((l) => /^stage \d+/.test(l)).pop()) };
}

async function frameTimes(page, seconds) {
  return page.evaluate((seconds) => new Promise((resolve) => {
    const times = [];
    let t = 0;
    Module.preMainLoop = () => { t = performance.now(); };
    Module.postMainLoop = () => { times.push(performance.now() - t); };
    setTimeout(() => {
      Module.preMainLoop = Module.postMainLoop = undefined;
      times.sort((a, b) => a - b);
      const q = (p) => times[Math.min(times.length - 1, Math.floor(p * times.length))];
      resolve({ frames: times.length, median: q(0.5), p95: q(0.95), max: times[times.length - 1] });
    }, seconds * 1000);
  }), seconds);
}

// ---- main --------------------------------------------------------------------------------
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "dicebattle-chromium-"));
const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--autoplay-policy=no-user-gesture-required", "--use-gl=angle", "--use-angle=swiftshader",
              "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const server = await serve();
let ctx;
try {
  ctx = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args, viewport: { width: 1560, height: 720 }, hasTouch: true,
  });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const base = server.url;

  // First visit: what is downloaded before the first frame (the later pack is asked for
  // only once the game runs, so every response that arrives before that counts).
  const responses = [];
  const onResponse = (r) => {
    responses.push({ at: Date.now(), url: r.url(), bytes: Number(r.headers()["content-length"] || 0) });
  };
  page.on("response", onResponse);
  const visitStart = Date.now();
  const r1 = await run(page, base, "autoplay=1&seconds=30&seed=7",
                       { shot: { afterMs: 12000, path: path.join(out, "web-1560x720-first-visit.png") } });
  page.off("response", onResponse);
  check(!r1.error, "first visit: the game starts" + (r1.error ? ": " + r1.error : ` (${r1.startMs} ms)`));
  check(r1.summary !== null, "first visit: played 30 s with the automatic player: " + (r1.summary ? r1.summary.line : "no summary"));
  const firstFrameAt = visitStart + r1.startMs;
  const before = responses.filter((x) => x.at <= firstFrameAt && !/later\./.test(x.url));
  const firstBytes = before.reduce((a, x) => a + x.bytes, 0);
  check(firstBytes > 0 && firstBytes <= 10.5 * 1048576,
        `first visit: ${firstBytes} bytes on the wire before the first playable frame (${before.length} files)`);
  const saves1 = await readSaves(page);
  const decoded = {};
  let allValid = true;
  for (const f of SAVE_FILES) {
    try {
      decoded[f] = JSON.parse(decipher(Buffer.from(saves1["/save/Data/" + f], "base64").toString("utf8")));
    } catch (e) {
      allValid = false;
      console.log(`     ${f}: ${e.message}`);
    }
  }
  check(allValid, "the six save files decipher to JSON records");
  check(decoded.UserData && Number(decoded.UserData.stage) === r1.summary?.stage,
        `the saved stage is the stage played to (${decoded.UserData?.stage})`);
  const dataDir = path.join(out, "web-saves");
  fs.rmSync(dataDir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dataDir, "Data"), { recursive: true });
  for (const [k, v] of Object.entries(saves1)) {
    if (k.startsWith("/save/Data/")) fs.writeFileSync(path.join(dataDir, "Data", path.basename(k)), Buffer.from(v, "base64"));
  }
  if (nativeSaveTest) {
    const t = spawnSync(nativeSaveTest, ["--gtest_filter=ForeignSaves.*"], {
      env: { ...process.env, DICEBATTLE_FOREIGN_SAVES: dataDir }, encoding: "utf8" });
    check(t.status === 0 && /\[  PASSED  \] 1 test/.test(t.stdout),
          "the browser's save files are the bytes the desktop writes for the same records");
    if (t.status !== 0) console.log(t.stdout.split("\n").filter((l) => /Failure|differs|Which/.test(l)).join("\n"));
  }

  // Reload: the record goes on.
  const r2 = await run(page, base, "seconds=8", { tap: "mouse",
                       shot: { afterMs: 3000, path: path.join(out, "web-1560x720.png") } });
  check(r2.summary && r2.summary.stage >= r1.summary.stage && r2.summary.gold >= r1.summary.gold,
        `after a reload the record goes on: ${r2.summary ? r2.summary.line : "no summary"}`);

  // A closed tab, without an orderly quit.
  const tab = await ctx.newPage();
  await tab.setViewportSize({ width: 1136, height: 640 });
  await run(tab, base, "autoplay=1&seed=8", { waitEnd: false });
  await tab.waitForTimeout(8000);
  await tab.screenshot({ path: path.join(out, "web-1136x640.png") });

  // Sent to the background: the game saves and stands still until it is shown again.
  const setHidden = (hidden) => tab.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const syncs = () => tab.evaluate(() => (Module.saveSync && Module.saveSync.done) || 0);
  const userData = async () => (await readSaves(tab))["/save/Data/UserData"];
  const syncsBefore = await syncs();
  await setHidden(true);
  await tab.waitForTimeout(1500);
  const hiddenA = await userData();
  const syncsHidden = await syncs();
  await tab.waitForTimeout(4000);
  const hiddenB = await userData();
  check(syncsHidden > syncsBefore && hiddenA === hiddenB && (await syncs()) === syncsHidden,
        "a hidden page saves at once and then stands still");
  await setHidden(false);
  await tab.close({ runBeforeUnload: true });
  const r3 = await run(page, base, "seconds=6", { tap: "touch" });
  // The closed tab's automatic player spends gold, so its progress shows in the stage and
  // the gold earned in all.
  check(r3.summary && r3.summary.stage > r2.summary.stage && r3.summary.totalGold > r2.summary.totalGold,
        `after a closed tab the record goes on: ${r3.summary ? r3.summary.line : "no summary"}`);

  if (bench) {
    const early = await run(page, base, "autoplay=1", { waitEnd: false });
    if (!early.error) {
      await page.waitForTimeout(2000);
      const ft = await frameTimes(page, 10);
      console.log(`bench early game: ${ft.frames} frames, median ${ft.median.toFixed(2)} ms, p95 ${ft.p95.toFixed(2)} ms, max ${ft.max.toFixed(2)} ms`);
    }
    if (lateSaves) {
      await page.goto(base + "manifest.webmanifest");
      await writeSaves(page, lateSaves);
      const late = await run(page, base, "autoplay=1", { waitEnd: false });
      if (!late.error) {
        await page.waitForTimeout(3000);
        const ft = await frameTimes(page, 10);
        console.log(`bench late game: ${ft.frames} frames, median ${ft.median.toFixed(2)} ms, p95 ${ft.p95.toFixed(2)} ms, max ${ft.max.toFixed(2)} ms`);
        await page.screenshot({ path: path.join(out, "web-late-1560x720.png") });
      }
    }
  }
} catch (e) {
  console.log("FAIL " + (e.stack || e));
  failed++;
} finally {
  if (ctx) await ctx.close().catch(() => {});
  server.proc.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
