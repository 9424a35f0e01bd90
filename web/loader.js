// Starts the game in the page: downloads the code and the first asset pack with a progress
// bar, puts the assets into the game's file system, then fetches the later pieces as play
// comes near them. The address's query becomes command-line options, e.g.
//   ?autoplay=1&seconds=30&seed=5&dt=0.0166&clock=2026-01-01+09:00:00
// (?nosw=1 leaves the service worker out; ?fast=N with ?dt= plays N steps to a shown frame).
(function () {
  "use strict";
  var files = window.DICEBATTLE_FILES;
  var CACHE = "dicebattle-v1";
  var firstBar = document.getElementById("firstbar");
  var firstText = document.getElementById("firsttext");
  var laterBox = document.getElementById("later");
  var laterBar = document.getElementById("laterbar");
  var query = new URLSearchParams(location.search);
  var useWorker = "serviceWorker" in navigator && location.protocol !== "file:" && !query.has("nosw");
  var status = (window.dicebattle = {
    started: false, ended: false, laterDone: false, bytes: {},
    pieces: [],        // per later piece: "waiting", "loading", "retrying" or "done"
    pieceRetries: 0,   // failed piece downloads that were tried again
  });

  // ---- messages -------------------------------------------------------------------------
  var retries = [];
  // Shows a message over the loading screen; with `retry`, a button that calls it (all the
  // retries asked for so far run together, also when the connection comes back).
  function fail(text, detail, retry) {
    if (detail) console.error(text, detail);
    var box = document.getElementById("error");
    box.style.display = "block";
    box.textContent = text;
    status.error = text;
    if (!retry) return;
    retries.push(retry);
    var b = document.createElement("button");
    b.id = "retry";
    b.textContent = "もう一度読み込む";
    b.style.cssText = "display:block;margin:12px auto 0;padding:8px 20px;font:inherit;font-size:15px;" +
      "border:0;border-radius:18px;background:#ffd54a;color:#1b1430";
    b.onclick = runRetries;
    box.appendChild(b);
  }
  function runRetries() {
    var box = document.getElementById("error");
    box.style.display = "none";
    box.textContent = "";
    status.error = undefined;
    var r = retries;
    retries = [];
    r.forEach(function (f) { f(); });
  }
  window.addEventListener("online", function () { if (retries.length) runRetries(); });
  var NETWORK = "データを読み込めませんでした。通信できる場所で、もう一度お試しください。";

  // ---- downloads ------------------------------------------------------------------------
  // A file as bytes, telling onBytes(received) as they arrive.
  function download(url, onBytes) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ": " + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { onBytes(b.byteLength); return new Uint8Array(b); });
      var reader = r.body.getReader(), parts = [], got = 0;
      function pump() {
        return reader.read().then(function (s) {
          if (s.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all;
          }
          parts.push(s.value);
          got += s.value.length;
          onBytes(got);
          return pump();
        });
      }
      return pump();
    });
  }

  // Stores what the page downloaded itself for offline starts (before the service worker
  // controls the page; afterwards it stores what passes through it).
  function keep(url, bytes, type) {
    if (!useWorker || !window.caches || navigator.serviceWorker.controller) return;
    caches.open(CACHE).then(function (c) {
      return c.put(new URL(url, location.href).href, new Response(bytes, { headers: { "Content-Type": type } }));
    }).catch(function () {});
  }

  // The first download: code and first pack together, one bar; a failure offers a retry and
  // keeps what has arrived.
  var total = files.wasmBytes + files.firstBytes + files.firstIndexBytes;
  var got = { wasm: 0, first: 0, index: 0 };
  function progress() {
    var n = got.wasm + got.first + got.index;
    firstBar.style.width = Math.min(100, (100 * n) / total).toFixed(1) + "%";
    firstText.textContent = "読み込み中… " + (n / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
  }
  function firstFile(url, key, type) {
    return new Promise(function (resolve) {
      (function attempt() {
        download(url, function (n) { got[key] = n; progress(); }).then(function (bytes) {
          keep(url, bytes, type);
          resolve(bytes);
        }, function (e) {
          got[key] = 0;
          progress();
          fail(NETWORK, e, attempt);
        });
      })();
    });
  }
  var wasm = firstFile(files.wasm, "wasm", "application/wasm");
  var firstIndex = firstFile(files.firstIndex, "index", "application/json")
    .then(function (b) { return JSON.parse(new TextDecoder().decode(b)); });
  var firstPack = firstFile(files.first, "first", "application/octet-stream");

  function mkdirs(FS, path) {
    var at = "";
    path.split("/").forEach(function (part) {
      if (!part) return;
      at += "/" + part;
      try { FS.mkdir(at); } catch (e) { /* already there */ }
    });
  }

  // The file keeps a view of the pack's bytes (no copy: a pack is held in memory once).
  var writing = false;  // the page's own reads and writes are no sign of what the game needs
  function writeFile(FS, rel, bytes) {
    var path = "/assets/" + rel;
    mkdirs(FS, path.substring(0, path.lastIndexOf("/")));
    writing = true;
    try {
      FS.writeFile(path, bytes, { canOwn: true });
    } finally {
      writing = false;
    }
    assets[path] = assetInfo(bytes);
  }

  // ---- what the game looks up of a file -------------------------------------------------
  // Each packed file's size and, for a picture, its pixel size, told from the bytes as they
  // come in. The game asks this (Module.assetInfo) instead of looking at the file: in the
  // browser each look (a size, a picture's first bytes) is a slow call out of WebAssembly, and
  // a panel or a story looks at dozens of pictures in one frame.
  var assets = {}, assetsKnown = false;
  function pictureSize(b) {
    var be16 = function (i) { return (b[i] << 8) | b[i + 1]; };
    var sized = function (w, h) { return w > 0 && h > 0 && w <= 16384 && h <= 16384 ? [w, h] : null; };
    if (b.length >= 24 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47 &&
        b[12] === 0x49 && b[13] === 0x48 && b[14] === 0x44 && b[15] === 0x52)
      return sized(be16(16) * 65536 + be16(18), be16(20) * 65536 + be16(22));
    if (b.length < 4 || b[0] !== 0xff || b[1] !== 0xd8) return null;
    for (var i = 2; i + 4 <= b.length && i < 65536;) {  // the game's own look reads 64 KB
      if (b[i] !== 0xff) return null;
      var marker = b[i + 1];
      if (marker === 0xff) { i++; continue; }
      var length = be16(i + 2);
      if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
        return i + 9 <= b.length && i + 9 <= 65536 ? sized(be16(i + 7), be16(i + 5)) : null;
      if (marker === 0xd9 || marker === 0xda || length < 2) return null;
      i += 2 + length;
    }
    return null;
  }
  function assetInfo(bytes) {
    var size = bytes.length ? pictureSize(bytes) : null;
    return { bytes: bytes.length, width: size ? size[0] : 0, height: size ? size[1] : 0,
             jpeg: bytes.length > 0 && bytes[0] === 0xff };
  }
  // null: the page cannot tell (no pack read yet, or a path outside the assets): the game
  // looks at the file itself. { bytes: -1 }: no such file.
  function lookUpAsset(path) {
    path = path.replace(/\/+/g, "/");
    if (!assetsKnown || path.lastIndexOf("/assets/", 0) !== 0) return null;
    gameLooksAt(path);
    return assets[path] || { bytes: -1, width: 0, height: 0, jpeg: false };
  }

  // ---- the later pieces -----------------------------------------------------------------
  // Pieces come one at a time. First any piece holding a file the game opened while it was
  // still empty (a returning player's stage, the monster book), then the pieces of files
  // wanted at any time (items, shop, rush music), then, fetched ahead, the stage piece after
  // the furthest one the game has opened a file of, so the next stages are there before play
  // reaches them. With Save-Data on, only opened files bring their pieces. A failed piece is
  // tried again later, waiting longer each time, and at once when the connection is back.
  var pieces = [], pieceOf = {}, asked = [], ahead = 0, loading = -1;
  var saveData = !!(navigator.connection && navigator.connection.saveData);
  var AHEAD_AFTER_START_MS = 2000;

  function setupPieces(FS, index) {
    pieces = index.pieces || [];
    ahead = pieces.length;
    pieces.forEach(function (p, k) {
      status.pieces[k] = "waiting";
      if (p.stage && ahead === pieces.length) ahead = k;
      p.files.forEach(function (e) {
        pieceOf["/assets/" + e.path] = k;
        writeFile(FS, e.path, new Uint8Array(0));  // there from the start, empty until it arrives
      });
    });
    // The game asks for a file by looking at it (its size: empty is on its way) or opening
    // it. Music files are all looked into while the game starts (their length); that is no
    // sign of where play is.
    function hook(name) {
      var real = FS[name];
      FS[name] = function (path) {
        if (typeof path === "string" && !writing) gameLooksAt(path.replace(/\/+/g, "/"));
        return real.apply(this, arguments);
      };
    }
    hook("open");
    hook("stat");
  }

  // The game looked at a file (through the file system or Module.assetInfo).
  function gameLooksAt(path) {
    var k = pieceOf[path];
    if (k !== undefined && (status.started || !/\.(ogg|wav)$/i.test(path))) opened(k);
    picturesAfter(path);
  }

  function opened(k) {
    var more = false;
    if (status.pieces[k] !== "done" && asked.indexOf(k) < 0) {
      asked.push(k);
      more = true;
    }
    if (pieces[k].stage && k + 1 > ahead) {
      ahead = k + 1;
      more = true;
    }
    if (more && status.started) setTimeout(nextPiece, 0);
  }

  function nextPiece() {
    if (loading >= 0) return;
    var k = -1;
    for (var i = 0; i < asked.length && k < 0; i++) if (status.pieces[asked[i]] !== "done") k = asked[i];
    for (var j = 0; k < 0 && !saveData && j < pieces.length && !pieces[j].stage; j++) if (status.pieces[j] !== "done") k = j;
    if (k < 0 && !saveData && ahead < pieces.length && status.pieces[ahead] !== "done") k = ahead;
    if (k >= 0) loadPiece(k, 0);
  }

  function loadPiece(k, failures) {
    var p = pieces[k];
    loading = k;
    status.pieces[k] = "loading";
    laterBox.style.display = "flex";
    laterBox.style.opacity = "1";
    download(p.name, function (n) {
      laterBar.style.width = ((100 * n) / p.bytes).toFixed(1) + "%";
    }).then(function (bytes) {
      if (bytes.length !== p.bytes) throw new Error(p.name + ": " + bytes.length + " of " + p.bytes + " bytes");
      p.files.forEach(function (e) { writeFile(Module.FS, e.path, bytes.subarray(e.offset, e.offset + e.size)); });
      keep(p.name, bytes, "application/octet-stream");
      status.pieces[k] = "done";
      loading = -1;
      status.laterFiles = (status.laterFiles || 0) + p.files.length;
      status.laterDone = status.pieces.every(function (s) { return s === "done"; });
      laterBox.style.opacity = "0";
      decodeAhead();
      nextPiece();
    }).catch(function (e) {
      console.warn("later piece " + p.name + " failed, trying again", e);
      status.pieces[k] = "retrying";
      status.pieceRetries++;
      laterBox.style.opacity = "0";
      var wait = Math.min(60000, 1000 * Math.pow(2, failures));
      var again = function () {
        window.removeEventListener("online", again);
        clearTimeout(timer);
        loadPiece(k, failures + 1);
      };
      var timer = setTimeout(again, wait);
      window.addEventListener("online", again);
    });
  }

  // ---- pictures and music decoded ahead -------------------------------------------------
  // When the game opens the monster of a stage, the browser decodes the monsters and
  // backgrounds of the next few stages that the game has no texture of yet (those still on
  // their way once their piece is in). platform/web/pictures.js puts them into textures ahead
  // and hands one over when the game asks for it, so a new area shows its background and
  // monster in the same frame instead of a few frames later. The first other track among
  // those stages is decoded too (platform/web/WebAudioDecode.cpp), so a new area's music
  // starts on time.
  var AHEAD_STAGES = 3;
  var stagePictures = [], stageOf = {}, decoded = {}, made = {}, wanted = [], aheadFrom = -1;
  var stageMusic = [], musicWanted = null;
  status.pictures = { decodedAhead: 0, takenReady: [], takenDecoding: 0 };

  function setupStages(index) {
    stagePictures = (index.stages || []).map(function (s) {
      return s.map(function (rel) { return "/assets/" + rel; });
    });
    stagePictures.forEach(function (s, i) { if (!(s[0] in stageOf)) stageOf[s[0]] = i; });
    stageMusic = (index.stageMusic || []).map(function (rel) { return rel ? "/assets/" + rel : null; });
  }

  function picturesAfter(path) {
    var i = stageOf[path];
    if (i === undefined || i <= aheadFrom) return;
    aheadFrom = i;
    // This stage's too: the first picture of the story told here is taken after its monster.
    wanted = [];
    stagePictures.slice(i, i + 1 + AHEAD_STAGES).forEach(function (s) {
      s.forEach(function (p) { if (!made[p] && wanted.indexOf(p) < 0) wanted.push(p); });
    });
    musicWanted = null;
    for (var k = i + 1; k <= i + AHEAD_STAGES && k < stageMusic.length && !musicWanted; k++)
      if (stageMusic[k] && stageMusic[k] !== stageMusic[i]) musicWanted = stageMusic[k];
    setTimeout(decodeAhead, 0);  // not inside the game's own file access (nor its frame)
  }

  function decodeAhead() {
    var FS = Module.FS;
    // Pictures of stages played past unused are let go.
    Object.keys(decoded).forEach(function (p) {
      if (wanted.indexOf(p) >= 0) return;
      decoded[p].dropped = true;
      if (decoded[p].bitmap) decoded[p].bitmap.close();
      delete decoded[p];
    });
    if (musicWanted && Module.webAudio) {
      writing = true;
      try {
        if (FS.stat(musicWanted).size > 0) Module.webAudio.ahead(musicWanted);  // else once its piece is in
      } catch (e) {
        /* no such file: the game says so when it plays it */
      } finally {
        writing = false;
      }
    }
    wanted.forEach(function (p) {
      if (decoded[p] || made[p]) return;
      var bytes;
      writing = true;
      try {
        if (FS.stat(p).size === 0) return;  // on its way: decoded when its piece is in
        bytes = FS.readFile(p);
      } catch (e) {
        return;
      } finally {
        writing = false;
      }
      var blob = new Blob([bytes], { type: bytes[0] === 0xff ? "image/jpeg" : "image/png" });
      var d = (decoded[p] = { bitmap: null, dropped: false });
      d.promise = createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" })
        .then(function (bitmap) {
          if (d.dropped) { bitmap.close(); return null; }
          d.bitmap = bitmap;
          status.pictures.decodedAhead++;
          return bitmap;
        }, function () {
          if (decoded[p] === d) delete decoded[p];
          return null;  // the game's own request decodes it and says why it cannot
        });
    });
  }

  // For platform/web/pictures.js: the pictures decoded ahead and not taken yet (path ->
  // { bitmap }, the bitmap null while it decodes), which it puts into textures ahead too.
  function picturesDecodedAhead() {
    return decoded;
  }

  // For platform/web/pictures.js: the picture decoded ahead (an ImageBitmap), a promise
  // of it (or of null) while it decodes, or null when there is none.
  function pictureAhead(path) {
    path = path.replace(/\/+/g, "/");
    made[path] = true;
    var d = decoded[path];
    if (!d) return null;
    delete decoded[path];
    if (d.bitmap) {
      status.pictures.takenReady.push(path.substring("/assets/".length));
      return d.bitmap;
    }
    status.pictures.takenDecoding++;
    return d.promise;
  }

  // ---- the game -------------------------------------------------------------------------
  function options() {
    var args = [];
    if (query.get("autoplay") === "1") args.push("--autoplay");
    ["seconds", "seed", "dt", "clock"].forEach(function (k) {
      if (query.has(k)) args.push("--" + k, query.get(k));
    });
    return args;
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: options(),
    // ?fast=N with ?dt=: up to N steps of game time to each shown frame, only the last one
    // drawn (the tests play long scripts so on a slow machine).
    fastForward: Number(query.get("fast")) || 1,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    pictureAhead: pictureAhead,
    picturesDecodedAhead: picturesDecodedAhead,
    assetInfo: lookUpAsset,
    preRun: [
      function () {
        var FS = Module.FS;
        Module.addRunDependency("first-pack");
        Promise.all([firstIndex, firstPack]).then(function (r) {
          var index = r[0], bytes = r[1];
          index.files.forEach(function (e) { writeFile(FS, e.path, bytes.subarray(e.offset, e.offset + e.size)); });
          setupPieces(FS, index);
          setupStages(index);
          assetsKnown = true;
          Module.removeRunDependency("first-pack");
        }).catch(function (e) {
          fail("データが壊れています。もう一度読み込んでください。", e, function () { location.reload(); });
        });
      },
    ],
    onGameStarted: function () {
      status.started = true;
      var l = document.getElementById("loading");
      l.style.opacity = "0";
      setTimeout(function () { l.style.display = "none"; }, 450);
      setTimeout(nextPiece, AHEAD_AFTER_START_MS);
      registerWorker();
    },
    onGameEnded: function () { status.ended = true; },
    onGameFailed: function (why) {
      fail("ゲームを始められませんでした。ページを読み込み直してください。", why, function () { location.reload(); });
    },
    onAbort: function (what) {
      var l = document.getElementById("loading");
      l.style.display = "flex";
      l.style.opacity = "1";
      fail("問題が起きたため、ゲームを続けられません。ページを読み込み直してください。", what,
           function () { location.reload(); });
    },
  };

  function startCode() {
    var s = document.createElement("script");
    s.src = files.js;
    s.onerror = function () {
      s.remove();
      fail(NETWORK, files.js, startCode);
    };
    document.body.appendChild(s);
  }
  wasm.then(function (bytes) {
    Module.wasmBinary = bytes.buffer;
    startCode();
  });

  // The service worker is registered once the first download is in (its install then finds
  // those files stored and fetches only the rest, never the whole game a second time).
  var registered = false;
  function registerWorker() {
    if (!useWorker || registered) return;
    registered = true;
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("no offline start", e); });
  }
  if (useWorker && navigator.serviceWorker.controller) registerWorker();  // looks for an update
})();
