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
  // SDL asks WebGL whether the canvas texture is complete each time it draws into it, and the
  // answer waits until the GPU process has done everything sent before (the whole previous
  // frame's drawing): milliseconds a frame on a phone. A framebuffer stays complete while the
  // same texture is attached, so its first answer is kept for that texture.
  dicebattle_keep_framebuffer_answers: function () {
    var gl = GLctx;
    if (!gl || gl.keepsFramebufferAnswers) return;
    gl.keepsFramebufferAnswers = true;
    var attached = new WeakMap(), complete = new WeakMap();
    var attach = gl.framebufferTexture2D, check = gl.checkFramebufferStatus;
    gl.framebufferTexture2D = function (target, attachment, textarget, texture, level) {
      var fb = gl.getParameter(gl.FRAMEBUFFER_BINDING);
      if (fb) attached.set(fb, attachment === gl.COLOR_ATTACHMENT0 && level === 0 ? texture : null);
      return attach.apply(gl, arguments);
    };
    gl.checkFramebufferStatus = function (target) {
      var fb = gl.getParameter(gl.FRAMEBUFFER_BINDING), texture = fb ? attached.get(fb) : null;
      if (texture && complete.get(fb) === texture) return gl.FRAMEBUFFER_COMPLETE;
      var status = check.apply(gl, arguments);
      if (texture && status === gl.FRAMEBUFFER_COMPLETE) complete.set(fb, texture);
      return status;
    };
  },
});
