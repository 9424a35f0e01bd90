// The browser checks of downloads and offline starts, in Debian's headless Chromium:
//   1. a first visit with the service worker: the later pieces are not all fetched at once;
//      with the server stopped, a reload and a start address with another query (as a
//      home-screen start has) both start the game;
//   2. a later piece whose download fails arrives after a retry, and a file the game opens
//      that is still empty brings its piece (and the next) first;
//   3. a failed first download shows a Japanese message with a button that starts the game;
//   4. with Save-Data on, no piece is fetched ahead;
//   5. without IndexedDB the page shows no English error.
// Usage: node offline_test.mjs SITE_DIR   (prints one line per check; "N passed, N failed")
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.DICEBATTLE_PLAYWRIGHT || "playwright-core");
const site = path.resolve(process.argv[2]);
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

let passed = 0, failed = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  ok ? passed++ : failed++;
}

function serve(port = 0) {
  return new Promise((resolve, reject) => {
    const p = spawn("python3", [path.join(repo, "tools/web/serve.py"), site, "--port", String(port)], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    p.stdout.setEncoding("utf8");
    p.stdout.on("data", (t) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(t);
      if (m) resolve({ url: m[0], port: Number(m[1]), proc: p });
    });
    p.on("exit", (c) => reject(new Error("server ended: " + c)));
  });
}
function stop(server) {
  return new Promise((resolve) => {
    server.proc.removeAllListeners("exit");
    server.proc.on("exit", resolve);
    server.proc.kill();
  });
}

const indexName = fs.readdirSync(site).find((f) => /^first\.[0-9a-f]{12}\.json$/.test(f));
const pieces = JSON.parse(fs.readFileSync(path.join(site, indexName), "utf8")).pieces;
const pieceRe = /\/later-\d+\.[0-9a-f]{12}\.bin$/;

const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--use-gl=angle", "--use-angle=swiftshader",
              "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const profiles = [];
async function browser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "dicebattle-offline-"));
  profiles.push(profile);
  const ctx = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args,
    viewport: { width: 1136, height: 640 },
  });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push("pageerror: " + e.message));
  return { ctx, page, errors };
}
async function started(page, timeout = 60000) {
  await page.waitForFunction(() => window.dicebattle && (window.dicebattle.started || window.dicebattle.error),
                             null, { timeout });
  return page.evaluate(() => window.dicebattle.error || "");
}
const hasJapanese = (s) => /[\u3040-\u30ff\u4e00-\u9fff]/.test(s) && !/[A-Za-z]{4,}/.test(s);

let server = await serve();
const contexts = [];
try {
  // 1. One visit with the service worker, then offline.
  {
    const b = await browser();
    contexts.push(b.ctx);
    const asked = [];
    b.page.on("request", (r) => { if (pieceRe.test(r.url())) asked.push(r.url()); });
    await b.page.goto(server.url, { waitUntil: "load" });
    let err = await started(b.page);
    check(!err, "first visit with the service worker starts" + (err ? ": " + err : ""));
    await b.page.evaluate(() => navigator.serviceWorker.ready);
    await b.page.waitForTimeout(6000);
    const distinct = new Set(asked).size;
    check(distinct >= 1 && distinct <= 2 && distinct < pieces.length,
          `the later pieces come as play nears them: ${distinct} of ${pieces.length} fetched in the first seconds`);
    await stop(server);
    await b.page.reload({ waitUntil: "load" });
    err = await started(b.page);
    check(!err, "offline after one visit: a reload starts the game" + (err ? ": " + err : ""));
    await b.page.goto(`http://127.0.0.1:${server.port}/?homescreen=1&from=launcher`, { waitUntil: "load" });
    err = await started(b.page);
    check(!err, "offline: a start address with another query starts the game" + (err ? ": " + err : ""));
    await b.page.waitForTimeout(2000);
    check(b.errors.length === 0, "offline: no errors in the console" + (b.errors.length ? ": " + b.errors.slice(0, 3).join(" | ") : ""));
    await b.ctx.close();
    server = await serve();
  }

  // 2. A failing piece, and a file the game opens before its piece is there.
  {
    const b = await browser();
    contexts.push(b.ctx);
    let refused = 0;
    await b.page.route(pieceRe, (route) => {
      if (route.request().url().includes("/later-00.") && refused < 2) {
        refused++;
        return route.abort("connectionreset");
      }
      return route.continue();
    });
    await b.page.goto(server.url + "?nosw=1", { waitUntil: "load" });
    const err = await started(b.page);
    check(!err, "a game without the service worker starts" + (err ? ": " + err : ""));
    const file0 = "/assets/" + pieces[0].files[0].path;
    await b.page.waitForFunction(() => window.dicebattle.pieces[0] === "done", null, { timeout: 30000 });
    const s = await b.page.evaluate((f) => ({ retries: window.dicebattle.pieceRetries, size: Module.FS.stat(f).size }), file0);
    check(refused === 2 && s.retries >= 2 && s.size === pieces[0].files[0].size,
          `a piece that fails twice arrives after retries (${s.retries} retries, ${s.size} bytes of ${pieces[0].files[0].path})`);
    const far = pieces.length - 2;
    const wanted = "/assets/" + pieces[far].files[0].path;
    await b.page.evaluate((f) => Module.FS.close(Module.FS.open(f, "r")), wanted);
    await b.page.waitForFunction((k) => window.dicebattle.pieces[k] === "done" && window.dicebattle.pieces[k + 1] === "done",
                                 far, { timeout: 30000 }).catch(() => {});
    const st = await b.page.evaluate(() => window.dicebattle.pieces.slice());
    check(st[far] === "done" && st[far + 1] === "done" && st.filter((x) => x === "done").length <= 4,
          `a file the game opens brings its piece and the next: ${st.join(" ")}`);
    await b.ctx.close();
  }

  // 3. The first download fails once.
  {
    const b = await browser();
    contexts.push(b.ctx);
    let refused = 0;
    await b.page.route(/\/first\.[0-9a-f]{12}\.bin$/, (route) => (refused++ === 0 ? route.abort("connectionreset") : route.continue()));
    await b.page.goto(server.url + "?nosw=1", { waitUntil: "load" });
    await b.page.waitForSelector("#retry", { timeout: 30000 });
    const text = await b.page.evaluate(() => document.getElementById("error").textContent);
    check(hasJapanese(text), "a failed first download says so in Japanese with a retry button: " + text);
    await b.page.click("#retry");
    const err = await started(b.page);
    check(!err && refused === 2, "the retry button starts the game" + (err ? ": " + err : ""));
    await b.ctx.close();
  }

  // 4. Save-Data on: nothing fetched ahead.
  {
    const b = await browser();
    contexts.push(b.ctx);
    await b.page.addInitScript(() => {
      Object.defineProperty(navigator, "connection", { value: { saveData: true }, configurable: true });
    });
    const asked = [];
    b.page.on("request", (r) => { if (pieceRe.test(r.url())) asked.push(r.url()); });
    await b.page.goto(server.url + "?nosw=1", { waitUntil: "load" });
    const err = await started(b.page);
    await b.page.waitForTimeout(5000);
    check(!err && asked.length === 0, `with Save-Data on, no piece is fetched ahead (${asked.length} fetched)`);
    await b.ctx.close();
  }

  // 5. No IndexedDB.
  {
    const b = await browser();
    contexts.push(b.ctx);
    await b.page.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });
    });
    await b.page.goto(server.url + "?nosw=1", { waitUntil: "load" });
    const err = await started(b.page).catch(() => "no start and no message");
    check(!err || hasJapanese(err), "without IndexedDB the page plays or says why in Japanese" + (err ? ": " + err : ""));
    await b.ctx.close();
  }
} catch (e) {
  console.log("FAIL " + (e.stack || e));
  failed++;
} finally {
  for (const c of contexts) await c.close().catch(() => {});
  await stop(server).catch(() => {});
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
}
console.log(`offline and downloads: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
