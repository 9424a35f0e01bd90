// Runs inside the game's module before main: the save folder on IndexedDB, the language of
// the browser, and sound that starts on the first tap (browsers keep it silent until then).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var lang = (navigator.language || "ja").toLowerCase().split("-")[0];
  ENV.LANG = lang + ".UTF-8";
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("save-folder");
  FS.syncfs(true, function (err) {
    if (err) console.error("could not read the saves", err);
    removeRunDependency("save-folder");
  });
});
(function () {
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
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
