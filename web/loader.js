// Starts the game in the page: downloads the code and the first asset pack with a progress
// bar, puts the assets into the game's file system, then fetches the later pack in the
// background. The address's query becomes command-line options, e.g.
//   ?autoplay=1&seconds=30&seed=5&dt=0.0166&clock=2026-01-01+09:00:00
(function () {
  "use strict";
  var files = window.DICEBATTLE_FILES;
  var firstBar = document.getElementById("firstbar");
  var firstText = document.getElementById("firsttext");
  var laterBox = document.getElementById("later");
  var laterBar = document.getElementById("laterbar");
  var status = (window.dicebattle = { started: false, ended: false, laterDone: false, bytes: {} });

  function fail(text) {
    var e = document.getElementById("error");
    e.textContent = text;
    e.style.display = "block";
    status.error = text;
  }

  // Downloads a file as bytes, telling onBytes(received) as they arrive.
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

  function options() {
    var q = new URLSearchParams(location.search), args = [];
    if (q.get("autoplay") === "1") args.push("--autoplay");
    ["seconds", "seed", "dt", "clock"].forEach(function (k) {
      if (q.has(k)) args.push("--" + k, q.get(k));
    });
    return args;
  }

  function mkdirs(FS, path) {
    var at = "";
    path.split("/").forEach(function (part) {
      if (!part) return;
      at += "/" + part;
      try { FS.mkdir(at); } catch (e) { /* already there */ }
    });
  }

  // The file keeps a view of the pack's bytes (no copy: a pack is held in memory once).
  function writeFile(FS, rel, bytes) {
    var path = "/assets/" + rel;
    mkdirs(FS, path.substring(0, path.lastIndexOf("/")));
    FS.writeFile(path, bytes, { canOwn: true });
  }

  // The first download: code and first pack together, one bar.
  var total = files.wasmBytes + files.firstBytes + files.firstIndexBytes;
  var got = { wasm: 0, first: 0, index: 0 };
  function progress() {
    var n = got.wasm + got.first + got.index;
    firstBar.style.width = Math.min(100, (100 * n) / total).toFixed(1) + "%";
    firstText.textContent = "読み込み中… " + (n / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
  }
  var wasm = download(files.wasm, function (n) { got.wasm = n; progress(); });
  var firstIndex = download(files.firstIndex, function (n) { got.index = n; progress(); })
    .then(function (b) { return JSON.parse(new TextDecoder().decode(b)); });
  var firstPack = download(files.first, function (n) { got.first = n; progress(); });

  // The later pack, in stage order: each file is handed to the game as soon as its bytes are
  // all there, so the next stages' monsters arrive first.
  function startLater(FS) {
    laterBox.style.display = "flex";
    download(files.laterIndex, function () {})
      .then(function (b) {
        var index = JSON.parse(new TextDecoder().decode(b)).files, next = 0;
        var all = new Uint8Array(files.laterBytes), got = 0;
        function handOver() {
          while (next < index.length && index[next].offset + index[next].size <= got) {
            var e = index[next++];
            writeFile(FS, e.path, all.subarray(e.offset, e.offset + e.size));
          }
          laterBar.style.width = ((100 * got) / files.laterBytes).toFixed(1) + "%";
        }
        return fetch(files.later).then(function (r) {
          if (!r.ok) throw new Error(files.later + ": " + r.status);
          var reader = r.body.getReader();
          function pump() {
            return reader.read().then(function (s) {
              if (s.done) return;
              all.set(s.value, got);
              got += s.value.length;
              handOver();
              return pump();
            });
          }
          return pump();
        }).then(function () {
          status.laterFiles = next;
          if (next !== index.length) throw new Error("later pack incomplete");
        });
      })
      .then(function () {
        status.laterDone = true;
        laterBox.style.opacity = "0";
        setTimeout(function () { laterBox.style.display = "none"; }, 500);
      })
      .catch(function (e) {
        console.error("later pack", e);
        status.laterError = String(e);
        laterBox.style.display = "none";
      });
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: options(),
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    preRun: [
      function () {
        var FS = Module.FS;
        Module.addRunDependency("first-pack");
        Promise.all([firstIndex, firstPack]).then(function (r) {
          var index = r[0], bytes = r[1];
          index.files.forEach(function (e) { writeFile(FS, e.path, bytes.subarray(e.offset, e.offset + e.size)); });
          // Later files exist from the start, empty until their bytes arrive.
          index.later.forEach(function (p) { writeFile(FS, p, new Uint8Array(0)); });
          Module.removeRunDependency("first-pack");
        }).catch(function (e) { fail("データを読み込めませんでした: " + e.message); });
      },
    ],
    onGameStarted: function () {
      status.started = true;
      var l = document.getElementById("loading");
      l.style.opacity = "0";
      setTimeout(function () { l.style.display = "none"; }, 450);
      startLater(Module.FS);
    },
    onGameEnded: function () { status.ended = true; },
    onAbort: function (what) { fail("エラー: " + what); },
  };

  wasm.then(function (bytes) {
    Module.wasmBinary = bytes.buffer;
    var s = document.createElement("script");
    s.src = files.js;
    s.onerror = function () { fail("プログラムを読み込めませんでした"); };
    document.body.appendChild(s);
  }).catch(function (e) { fail("プログラムを読み込めませんでした: " + e.message); });

  if ("serviceWorker" in navigator && location.protocol !== "file:" && !new URLSearchParams(location.search).has("nosw")) {
    navigator.serviceWorker.register("sw.js").catch(function () {});
    // Files of earlier versions (other content hashes) are dropped from the offline cache.
    if (window.caches) {
      var current = Object.keys(files).map(function (k) { return files[k]; }).filter(function (v) { return typeof v === "string"; });
      current.push(document.querySelector("script[src^='loader.']").getAttribute("src"));
      caches.open("dicebattle-v1").then(function (c) {
        return c.keys().then(function (keys) {
          keys.forEach(function (req) {
            var name = new URL(req.url).pathname.split("/").pop();
            if (/\.[0-9a-f]{12}\.(js|wasm|bin|json)$/.test(name) && current.indexOf(name) < 0) c.delete(req);
          });
        });
      }).catch(function () {});
    }
  }
})();
