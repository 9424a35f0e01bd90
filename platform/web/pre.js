// Runs inside the game's module before main:
//   - one writer per save: the tab that holds the save lock plays; another tab shows a notice
//     and waits (neither plays nor writes) until it can take the lock;
//   - the save folder on IndexedDB: read once after the lock is taken, written back after
//     each save; when the store cannot be read it is never written over, and a failed write
//     (refused, full) keeps the records in memory and is tried again;
//   - phone manners: portrait holds the game under a hint to turn the phone, the screen is
//     kept on while the game plays, sound stops while the page is hidden;
//   - the drawing resolution: at most 2 device pixels per CSS pixel, less when frames run long;
//   - the language of the browser, and sound that starts on the first tap.
// What the page shows of all this is in web/index.html; window.dicebattle tells the tests.
var dicebattleStatus = window.dicebattle || (window.dicebattle = {});

function dicebattleShow(id, shown) {
  var e = document.getElementById(id);
  if (e) e.style.display = shown ? "flex" : "none";
}

// ---- one writer per save ------------------------------------------------------------------
// The lock is held as long as the page lives (the browser lets go of it when the tab closes,
// crashes or is discarded), so a waiting tab starts from what the other one saved last.
function dicebattleTakeSaveLock(then) {
  var name = "dicebattle-save";
  var hold = function () { return new Promise(function () {}); };
  if (!navigator.locks || !navigator.locks.request) {
    dicebattleStatus.lock = "unsupported";
    then();
    return;
  }
  navigator.locks.request(name, { ifAvailable: true }, function (lock) {
    if (lock) {
      dicebattleStatus.lock = "held";
      then();
      return hold();
    }
    dicebattleStatus.lock = "waiting";
    dicebattleShow("othertab", true);
    navigator.locks.request(name, function () {
      dicebattleStatus.lock = "held";
      dicebattleShow("othertab", false);
      then();
      return hold();
    });
  }).catch(function (e) {
    // No lock to be had (an opaque origin): play, as there is no other tab to agree with.
    console.warn("save lock: " + e);
    dicebattleStatus.lock = "unsupported";
    then();
  });
}

// ---- the save folder on IndexedDB ---------------------------------------------------------
// storage::persist() calls saveSync.request(); storage::failing() reads saveSync.failing.
var dicebattleSync = (Module.saveSync = {
  running: false, again: false, done: 0, failing: false,
  blocked: false,  // the store could not be read at start: it is never written
  error: "",
});

// IDBFS opens the store itself, but loses the error of a refused open and never hears of a
// transaction the browser aborts (a full disk). The store is opened here instead, and every
// transaction on it reports its failure to the sync that is running.
var dicebattleSyncFailed = null;
function dicebattleOpenStore(done) {
  var idb = null;
  try { idb = window.indexedDB || null; } catch (e) { /* blocked by the browser's settings */ }
  if (!idb) return done("no IndexedDB");
  var req;
  try {
    req = idb.open("/save", IDBFS.DB_VERSION);
  } catch (e) {
    return done(e);
  }
  req.onupgradeneeded = function () {
    var db = req.result, store;
    if (db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) store = req.transaction.objectStore(IDBFS.DB_STORE_NAME);
    else store = db.createObjectStore(IDBFS.DB_STORE_NAME);
    if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
  };
  req.onsuccess = function () {
    var db = req.result, transaction = db.transaction;
    db.transaction = function () {
      var t = transaction.apply(db, arguments);
      var failed = function (ev) {
        if (dicebattleSyncFailed) dicebattleSyncFailed((ev.target && ev.target.error) || t.error || "IndexedDB: " + ev.type);
      };
      t.addEventListener("error", failed);
      t.addEventListener("abort", failed);
      return t;
    };
    db.onclose = function () { delete IDBFS.dbs["/save"]; };  // opened again at the next sync
    db.onversionchange = function () { db.close(); delete IDBFS.dbs["/save"]; };
    IDBFS.dbs["/save"] = db;
    done(null);
  };
  req.onerror = function (e) {
    e.preventDefault();
    done(req.error || "IndexedDB refused");
  };
  req.onblocked = function () { done("IndexedDB blocked"); };
}

// One FS.syncfs with its answer guaranteed: the first error wins, and a store that does not
// answer at all counts as failed.
function dicebattleSyncOnce(populate, done) {
  var finished = false, firstError = null;
  var finish = function (err) {
    if (finished) return;
    finished = true;
    clearTimeout(timer);
    dicebattleSyncFailed = null;
    done(err || firstError || null);
  };
  var timer = setTimeout(function () { finish("IndexedDB did not answer"); }, 15000);
  dicebattleSyncFailed = function (err) {
    firstError = firstError || err;
    finish(err);
  };
  var go = function (err) {
    if (err) return finish(err);
    try {
      FS.syncfs(populate, function (err) { finish(err); });
    } catch (e) {
      finish(e);
    }
  };
  if (IDBFS.dbs["/save"]) go(null);
  else dicebattleOpenStore(go);
}

function dicebattleSaveTrouble(err) {
  dicebattleSync.failing = true;
  dicebattleSync.error = String((err && (err.name || err.message)) || err);
}

// The saves as the last writer left them; without them the game plays from a new record in
// memory, and nothing of it is written over the store.
function dicebattleReadSaves(done) {
  FS.mount(IDBFS, {}, "/save");
  dicebattleSyncOnce(true, function (err) {
    if (err) {
      console.warn("saves cannot be read, the game is kept in memory: " + err);
      dicebattleSync.blocked = true;
      dicebattleSaveTrouble(err);
    }
    done();
  });
}

dicebattleSync.request = function () {
  if (dicebattleSync.blocked) return;
  if (!dicebattleSync.persistAsked) {
    // The browser may otherwise clear the saves when space runs low.
    dicebattleSync.persistAsked = true;
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (yes) { dicebattleStatus.persisted = yes; }, function () {});
    }
  }
  if (dicebattleSync.running) {
    dicebattleSync.again = true;
    return;
  }
  dicebattleSync.running = true;
  dicebattleSync.again = false;
  dicebattleSyncOnce(false, function (err) {
    dicebattleSync.running = false;
    dicebattleSync.done++;
    if (err) {
      if (!dicebattleSync.failing) console.warn("saves are kept in memory until IndexedDB takes them: " + err);
      dicebattleSaveTrouble(err);
      // Tried again a little later; the records stay in memory until then.
      if (!dicebattleSync.retry) {
        dicebattleSync.retry = setTimeout(function () {
          dicebattleSync.retry = null;
          dicebattleSync.request();
        }, 5000);
      }
    } else {
      dicebattleSync.failing = false;
      dicebattleSync.error = "";
    }
    if (dicebattleSync.again) dicebattleSync.request();
  });
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var lang = (navigator.language || "ja").toLowerCase().split("-")[0];
  ENV.LANG = lang + ".UTF-8";
  FS.mkdir("/save");
  addRunDependency("save-folder");
  dicebattleTakeSaveLock(function () {
    var idb = null;
    try { idb = window.indexedDB || null; } catch (e) { /* blocked by the browser's settings */ }
    if (!idb) {
      // A plain folder in memory: the game plays and tells the player it cannot save.
      console.warn("no IndexedDB: the game is kept in memory");
      dicebattleSync.blocked = true;
      dicebattleSaveTrouble("no IndexedDB");
      removeRunDependency("save-folder");
      return;
    }
    dicebattleReadSaves(function () { removeRunDependency("save-folder"); });
  });
});

// ?script=NAME: a --script file of timed input and checks, fetched from the page's own site
// (the browser test plays the scenario scripts so) with the scripts it includes and the
// records it injects, each at its own path beside it as the script names them. The arguments
// are read after this file.
(function () {
  var name = new URLSearchParams(location.search).get("script");
  var safe = function (p) { return /^[\w.\/-]+$/.test(p) && p.indexOf("..") < 0 && p[0] !== "/"; };
  if (!name || !safe(name)) return;
  Module.arguments = (Module.arguments || []).concat(["--script", "/" + name]);
  Module.preRun.push(function () {
    var fetched = {};
    // A missing file is left out: the game's script reader names it and the start fails.
    var get = function (path, scan) {
      if (fetched[path]) return Promise.resolve();
      fetched[path] = true;
      return fetch(path).then(function (r) {
        if (!r.ok) throw new Error(path + ": " + r.status);
        return r.arrayBuffer();
      }).then(function (b) {
        var bytes = new Uint8Array(b), at = "";
        path.split("/").slice(0, -1).forEach(function (d) {
          at += "/" + d;
          try { FS.mkdir(at); } catch (e) { /* already there */ }
        });
        FS.writeFile("/" + path, bytes);
        if (!scan) return;
        var folder = path.substring(0, path.lastIndexOf("/") + 1), more = [];
        new TextDecoder().decode(bytes).split("\n").forEach(function (line) {
          var m = /^\s*(include|inject)\s+(\S+)\s*$/.exec(line);
          if (m && safe(folder + m[2])) more.push(get(folder + m[2], m[1] === "include"));
        });
        return Promise.all(more);
      }).catch(function (e) {
        console.warn("script: " + e);
      });
    };
    addRunDependency("script");
    get(name, true).then(function () { removeRunDependency("script"); });
  });
})();

// ---- phone manners ------------------------------------------------------------------------
// Module.phone.portrait holds the game (platform/web/WebRunner.cpp reads it every frame).
var dicebattlePhone = (Module.phone = { portrait: false, wakeLock: null });

function dicebattlePlaying() {
  return dicebattleStatus.started && !dicebattleStatus.ended && document.visibilityState !== "hidden" &&
         !dicebattlePhone.portrait;
}

// The screen stays on while the game plays; the browser lets go of the lock when the page is
// hidden, and it is asked for again on return.
function dicebattleKeepAwake() {
  if (!navigator.wakeLock || !navigator.wakeLock.request) {
    dicebattleStatus.wakeLock = "unsupported";
    return;
  }
  var want = dicebattlePlaying(), held = dicebattlePhone.wakeLock;
  if (want && !held) {
    dicebattlePhone.wakeLock = "asking";
    navigator.wakeLock.request("screen").then(function (l) {
      dicebattlePhone.wakeLock = l;
      dicebattleStatus.wakeLock = "held";
      l.addEventListener("release", function () {
        if (dicebattlePhone.wakeLock === l) dicebattlePhone.wakeLock = null;
        dicebattleStatus.wakeLock = "released";
      });
      if (!dicebattlePlaying()) dicebattleKeepAwake();
    }, function (e) {
      dicebattlePhone.wakeLock = null;
      dicebattleStatus.wakeLock = "refused";
    });
  } else if (!want && held && held !== "asking") {
    dicebattlePhone.wakeLock = null;
    dicebattleStatus.wakeLock = "released";
    held.release().catch(function () {});
  }
}

function dicebattleAudio() { return Module.SDL2 && Module.SDL2.audioContext; }

function dicebattlePhoneUpdate() {
  var p = window.innerHeight > window.innerWidth;
  dicebattlePhone.portrait = p;
  dicebattleStatus.portrait = p;
  dicebattleShow("rotate", p);
  dicebattleKeepAwake();
}

window.addEventListener("resize", dicebattlePhoneUpdate);
window.addEventListener("orientationchange", dicebattlePhoneUpdate);
document.addEventListener("visibilitychange", function () {
  var ctx = dicebattleAudio();
  if (ctx) {
    if (document.visibilityState === "hidden") ctx.suspend().catch(function () {});
    else ctx.resume().catch(function () {});
  }
  dicebattleStatus.audio = ctx ? (document.visibilityState === "hidden" ? "suspended" : "running") : "none";
  dicebattleKeepAwake();
});
(function () {
  var started = Module.onGameStarted, ended = Module.onGameEnded;
  Module.onGameStarted = function () {
    if (started) started();
    dicebattlePhoneUpdate();
  };
  Module.onGameEnded = function (scriptFailed) {
    dicebattleStatus.scriptFailed = !!scriptFailed;
    if (ended) ended();
    dicebattleKeepAwake();
  };
  dicebattlePhoneUpdate();
})();

// Where the browser allows it (full screen, or started from the home screen), the screen
// stays in landscape whichever way the phone is held.
function dicebattleLockLandscape() {
  if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
}
document.addEventListener("fullscreenchange", function () { if (document.fullscreenElement) dicebattleLockLandscape(); });
if (window.matchMedia && matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) dicebattleLockLandscape();

// ---- the drawing resolution ---------------------------------------------------------------
// SDL sizes the canvas by the device pixel ratio it is told (platform/web/library.js). At most
// 2 device pixels per CSS pixel: past that a phone spends its time on pixels nobody sees. When
// frames keep running long, a quarter less, down to 1.5, where text is still sharp.
var dicebattleDraw = (Module.drawing = { cap: 2, floor: 1.5 });
Module.drawRatio = function () {
  return Math.min(window.devicePixelRatio || 1, dicebattleDraw.cap);
};
(function () {
  var intervals = [], last = 0, calmUntil = 0;
  function tick(now) {
    requestAnimationFrame(tick);
    var gap = now - last;
    last = now;
    if (!dicebattlePlaying() || Module.phone.portrait || gap > 250) {  // a pause is no slow frame
      intervals.length = 0;
      return;
    }
    intervals.push(gap);
    if (intervals.length < 90) return;
    var sorted = intervals.slice().sort(function (a, b) { return a - b; });
    intervals.length = 0;
    dicebattleStatus.drawRatio = Module.drawRatio();
    if (now < calmUntil || sorted[45] < 28) return;  // about 36 frames a second and better
    var ratio = Module.drawRatio();
    if (ratio - 0.25 < dicebattleDraw.floor) return;
    dicebattleDraw.cap = ratio - 0.25;
    dicebattleStatus.drawRatio = dicebattleDraw.cap;
    calmUntil = now + 3000;
    window.dispatchEvent(new Event("resize"));  // SDL sizes the canvas again
  }
  requestAnimationFrame(tick);
})();

// ---- sound from the first tap ------------------------------------------------------------
(function () {
  function resume() {
    var ctx = dicebattleAudio();
    if (ctx && ctx.state === "suspended" && document.visibilityState !== "hidden") ctx.resume();
    if (ctx && ctx.state === "running") {
      ["pointerdown", "touchend", "keydown"].forEach(function (t) {
        document.removeEventListener(t, resume, true);
      });
    }
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (t) {
    document.addEventListener(t, resume, true);
  });
})();
