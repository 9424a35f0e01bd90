// JavaScript helpers that SDL's browser audio calls into; the compiler's own SDL build would
// pull them in, ours (from Debian's sources) asks for them here.
mergeInto(LibraryManager.library, {
  dicebattle_web_link_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  dicebattle_web_link_sdl_helpers: function () {},
  // SDL sizes the canvas by this ratio (when the window is made and on each resize): the
  // page's capped drawing ratio (platform/web/pre.js) rather than the device's own.
  emscripten_get_device_pixel_ratio: function () {
    if (Module.drawRatio) return Module.drawRatio();
    return (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
  },
});
