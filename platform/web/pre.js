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
    dicebattleLease(then);
    return;
  }
  dicebattleStatus.lockKind = "web lock";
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

// Without Web Locks: a lease in localStorage ({id, epoch, until}), renewed every second by
// the tab that holds it, which answers the other tabs on a channel (BroadcastChannel, else
// storage events) and gives the lease back when the page goes. A tab takes the lease only
// when it has run out and no holder answers; two tabs asking at once agree on one of them
// (the lower id). Each take counts the epoch up, so a holder that was frozen and finds a later
// lease (another tab took over meanwhile) knows it lost: it stops playing and writing, shows
// the notice, and starts again from the other tab's save once it can take the lease back.
var dicebattleLeaseState = null;  // null: Web Locks or nothing to agree with
function dicebattleLease(then) {
  var KEY = "dicebattle-save-lease", MESSAGE = KEY + "-message";
  var LEASE_MS = 6000, BEAT_MS = 1000, ANSWER_MS = 500;
  var store = null;
  try {
    store = window.localStorage;
    store.setItem(KEY + "-probe", "1");
    store.removeItem(KEY + "-probe");
  } catch (e) {
    store = null;
  }
  if (!store) {
    // Nowhere the tabs could agree: play, as before.
    dicebattleStatus.lock = "unsupported";
    then();
    return;
  }
  dicebattleStatus.lockKind = "lease";
  var me = Date.now().toString(36) + Math.random().toString(36).slice(2);
  var lease = (dicebattleLeaseState = { state: "asking", epoch: 0 });
  var started = false, heard = false, seenEpoch = 0, beat = null, retry = null;
  var read = function () {
    try {
      var l = JSON.parse(store.getItem(KEY) || "null");
      return l && typeof l.until === "number" && typeof l.epoch === "number" ? l : null;
    } catch (e) {
      return null;
    }
  };
  var write = function (until) {
    try {
      store.setItem(KEY, JSON.stringify({ id: me, epoch: lease.epoch, until: until }));
    } catch (e) { /* full: the other tabs read the last lease written */ }
  };
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(KEY) : null;
  var post = function (type) {
    var m = { type: type, from: me, epoch: lease.epoch, nonce: Math.random() };
    if (channel) channel.postMessage(m);
    else try { store.setItem(MESSAGE, JSON.stringify(m)); } catch (e) { /* see write */ }
  };
  var show = function (state) {
    lease.state = state;
    dicebattleStatus.lock = state === "asking" || state === "claiming" ? "waiting" : state;
    var away = state !== "held";
    dicebattleShow("othertab", away && (started || state === "waiting" || state === "lost"));
    if (Module.phone) Module.phone.away = started && away;
    if (started) dicebattleKeepAwake();  // the screen may sleep under the notice
  };
  var later = function (ms) {
    clearTimeout(retry);
    retry = setTimeout(attempt, ms);
  };
  var lose = function () {
    clearInterval(beat);
    beat = null;
    show("lost");
    console.warn("save lease: another tab took the save over");
    later(BEAT_MS);
  };
  var hold = function () {
    if (started) {
      // The other tab's save is the record now: this page starts again from it, never
      // writing what it still holds in memory (the lease is given to the page's next start).
      lease.state = "reloading";
      write(0);
      location.reload();
      return;
    }
    lease.state = "held";
    write(Date.now() + LEASE_MS);
    show("held");
    beat = setInterval(function () {
      var l = read();
      if (l && l.id !== me && l.epoch > lease.epoch) return lose();
      if (l && l.id !== me && l.until > Date.now()) post("here");  // an older holder: it stops
      write(Date.now() + LEASE_MS);
    }, BEAT_MS);
    started = true;
    then();
  };
  function attempt() {
    if (lease.state === "held") return;
    var l = read();
    if (l) seenEpoch = Math.max(seenEpoch, l.epoch);
    if (l && l.id !== me && l.until > Date.now()) {
      show(lease.state === "lost" ? "lost" : "waiting");
      return later(BEAT_MS);
    }
    var was = lease.state;
    heard = false;
    lease.state = "asking";
    post("ask");
    setTimeout(function () {
      if (heard) {
        show(was === "lost" ? "lost" : "waiting");
        return later(BEAT_MS);
      }
      lease.state = "claiming";
      lease.epoch = seenEpoch + 1;
      write(Date.now() + LEASE_MS);
      post("claim");
      setTimeout(function () {
        if (heard) {
          show(was === "lost" ? "lost" : "waiting");
          return later(BEAT_MS);
        }
        hold();
      }, ANSWER_MS);
    }, ANSWER_MS);
  }
  var receive = function (m) {
    if (!m || m.from === me) return;
    if (typeof m.epoch === "number") seenEpoch = Math.max(seenEpoch, m.epoch);
    var st = lease.state;
    if (m.type === "ask" || m.type === "claim") {
      if (st === "held") {
        write(Date.now() + LEASE_MS);
        post("here");
      } else if (st === "claiming" && m.type === "ask") {
        post("claim");
      } else if ((st === "asking" || st === "claiming") && m.type === "claim" && m.from < me) {
        heard = true;
      }
    } else if (m.type === "here") {
      if (st === "held" && (m.epoch > lease.epoch || (m.epoch === lease.epoch && m.from < me))) lose();
      else if (st === "held") post("here");
      else if (st === "asking" || st === "claiming") heard = true;
    } else if (m.type === "bye" && (st === "waiting" || st === "lost")) {
      later(0);
    }
  };
  if (channel) channel.onmessage = function (e) { receive(e.data); };
  else {
    window.addEventListener("storage", function (e) {
      if (e.key !== MESSAGE || !e.newValue) return;
      try { receive(JSON.parse(e.newValue)); } catch (err) { /* not ours */ }
    });
  }
  // A page going away gives the lease back at once (the epoch stays for the next taker).
  window.addEventListener("pagehide", function () {
    if (lease.state !== "held") return;
    clearInterval(beat);
    write(0);
    post("bye");
    lease.state = "gone";
  });
  // A page back from the browser's page cache starts again: its lease was given back.
  window.addEventListener("pageshow", function (e) { if (e.persisted) location.reload(); });
  // Whether this tab may write the save now (asked before every write): it holds the lease
  // and no later one was taken.
  lease.mayWrite = function () {
    if (lease.state !== "held") return false;
    var l = read();
    if (l && l.id !== me && l.epoch > lease.epoch) {
      lose();
      return false;
    }
    return true;
  };
  attempt();
}

// ---- the save folder on IndexedDB ---------------------------------------------------------
// storage::persist() calls saveSync.soon(), storage::persistNow() saveSync.request(true);
// storage::failing() reads saveSync.failing.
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

// The save folder's entries as IndexedDB holds them (path -> what was stored: the file's
// node, its contents and size, its time), as read at the start and written since. A write
// stores only what differs from it, read straight from the folder's nodes in one pass, with
// no walk over the store and no copy of a file's bytes on this side (IndexedDB takes its own
// copy when asked). Every put of one write is asked for in the same task and transaction, so
// the store always holds the folder as it was at one moment: a group the game has committed
// is there whole or not at all.
var dicebattleStored = null;
// The log (anything beside the Data folder) is no save: it is written with the saves at most
// every half minute, and whenever the page is hidden or closed.
var DICEBATTLE_LOG_EVERY_MS = 30000;
var dicebattleLogStoredAt = 0;

function dicebattleFolderEntries(visit) {
  var root = FS.lookupPath("/save").node;
  var walk = function (dir, path) {
    var kids = dir.contents;
    for (var name in kids) {
      if (!Object.prototype.hasOwnProperty.call(kids, name)) continue;
      var node = kids[name], p = path + "/" + name;
      if (FS.isDir(node.mode)) {
        visit(p, node, true);
        walk(node, p);
      } else if (FS.isFile(node.mode)) {
        visit(p, node, false);
      }
    }
  };
  walk(root, "/save");
}

// An entry as it stands in the folder now, to compare with what the store holds.
function dicebattleEntry(node, dir) {
  return { node: node, contents: dir ? null : node.contents, size: dir ? 0 : node.usedBytes, time: node.timestamp };
}

// What the folder holds now, as the last read or write of the store left it.
function dicebattleRememberFolder() {
  dicebattleStored = {};
  dicebattleFolderEntries(function (p, node, dir) {
    dicebattleStored[p] = dicebattleEntry(node, dir);
  });
}

// Writes what changed since the store was last written into one transaction; done(err) once
// it is complete (or failed: the store is then as it was, and the next write tries again).
function dicebattleStoreChanges(db, withLog, done) {
  var stored = dicebattleStored || {}, now = {}, puts = [], removes = [];
  var logToo = withLog || Date.now() - dicebattleLogStoredAt >= DICEBATTLE_LOG_EVERY_MS;
  dicebattleFolderEntries(function (p, node, dir) {
    var was = stored[p];
    var isLog = !dir && p.lastIndexOf("/save/Data/", 0) !== 0;
    if (isLog && !logToo) {
      now[p] = was || null;  // kept as stored, written another time
      return;
    }
    var entry = dicebattleEntry(node, dir);
    now[p] = entry;
    // A folder's time changes with every file made in it; only a new folder is news.
    if (was && was.node === node && (dir || (was.contents === entry.contents && was.size === entry.size && was.time === entry.time))) return;
    puts.push(p);
  });
  for (var p in stored) {
    if (!(p in now)) removes.push(p);
  }
  for (var q in now) {
    if (now[q] === null) delete now[q];
  }
  if (!puts.length && !removes.length) {
    if (logToo) dicebattleLogStoredAt = Date.now();
    return done(null);
  }
  var t;
  try {
    t = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    var store = t.objectStore(IDBFS.DB_STORE_NAME);
    // Folders first, so a read at the start makes them before their files.
    puts.sort();
    puts.forEach(function (p) {
      var e = now[p], node = e.node;
      if (FS.isDir(node.mode)) {
        store.put({ timestamp: new Date(e.time), mode: node.mode }, p);
        return;
      }
      var c = e.contents;
      // The file's own bytes (a view of them when it has room to grow, the log's).
      var bytes = !c ? new Uint8Array(0) : c.byteLength === e.size ? c : c.subarray(0, e.size);
      store.put({ timestamp: new Date(e.time), mode: node.mode, contents: bytes }, p);
    });
    removes.forEach(function (p) { store.delete(p); });
  } catch (e) {
    if (t) try { t.abort(); } catch (ignored) { /* already over */ }
    return done(e);
  }
  t.oncomplete = function () {
    dicebattleStored = now;
    if (logToo) dicebattleLogStoredAt = Date.now();
    done(null);
  };
  // Errors and aborts reach the running sync through dicebattleOpenStore's transactions.
}

// One write (or, with populate, the read at the start) with its answer guaranteed: the first
// error wins, and a store that does not answer at all counts as failed.
function dicebattleSyncOnce(populate, done, withLog) {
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
      if (populate) {
        FS.syncfs(true, function (err) {
          if (!err) dicebattleRememberFolder();
          finish(err);
        });
      } else {
        dicebattleStoreChanges(IDBFS.dbs["/save"], withLog, finish);
      }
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

// A write's sync, asked for by the game's writer, starts in a task of its own just after it
// (several writes share it).
dicebattleSync.soon = function () {
  if (dicebattleSync.soonTimer) return;
  dicebattleSync.soonTimer = setTimeout(function () {
    dicebattleSync.soonTimer = null;
    dicebattleSync.request();
  }, 0);
};

// withLog: the log goes with the saves now (the page is hidden or closed).
dicebattleSync.request = function (withLog) {
  if (dicebattleSync.blocked) return;
  // Another tab took the save over (a lease lost while this page was frozen): its writes win.
  if (dicebattleLeaseState && !dicebattleLeaseState.mayWrite()) return;
  if (!dicebattleSync.persistAsked) {
    // The browser may otherwise clear the saves when space runs low.
    dicebattleSync.persistAsked = true;
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (yes) { dicebattleStatus.persisted = yes; }, function () {});
    }
  }
  if (dicebattleSync.running) {
    dicebattleSync.again = true;
    dicebattleSync.againWithLog = dicebattleSync.againWithLog || !!withLog;
    return;
  }
  dicebattleSync.running = true;
  dicebattleSync.again = false;
  dicebattleSync.againWithLog = false;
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
    if (dicebattleSync.again) dicebattleSync.request(dicebattleSync.againWithLog);
  }, !!withLog);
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
// Module.phone.portrait holds the game, and so does .away (the save lease lost to another
// tab); platform/web/WebRunner.cpp reads them every frame.
var dicebattlePhone = (Module.phone = Object.assign(Module.phone || {}, { portrait: false, wakeLock: null }));

function dicebattlePlaying() {
  return dicebattleStatus.started && !dicebattleStatus.ended && document.visibilityState !== "hidden" &&
         !dicebattlePhone.portrait && !dicebattlePhone.away;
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
