// Pictures in the browser (platform/web/WebPictures.cpp). The browser's own decoder turns a
// file into an ImageBitmap on another thread; putting a whole background into a texture would
// still take the main thread tens of milliseconds on a phone (11.6 MB of pixels), so each
// picture goes into a texture of its own a band of rows at a time, within a slice of each frame
// (pump), and takes the place of the game's texture once all of it is in. Until then the
// game's texture draws nothing. Pictures the page decoded ahead (web/loader.js: the next
// stages) are put into textures ahead too, so the game's first draw of one finds it whole.
mergeInto(LibraryManager.library, {
  $webPictures__deps: ["$GL", "$FS"],
  $webPictures: {
    BAND_BYTES: 256 * 1024,  // cutting and uploading one takes 1-4 ms at 4x CPU throttling
    // Milliseconds a band's cut and upload took lately: a frame's slice takes no band it has
    // no room left for.
    cost: { cut: 2, upload: 1 },
    ops: 0,  // bands cut or uploaded in this frame's slice
    OPTIONS: { premultiplyAlpha: "none", colorSpaceConversion: "none" },
    uploads: [],    // being put into textures: the game's first, then those decoded ahead
    forGame: {},    // the game's texture (its SDL address) -> its upload while not all in
    ahead: {},      // path -> upload of a picture decoded ahead, not asked for by the game yet
    // An upload: the decoded picture cut into bands of rows (each cut is a copy, made in a
    // frame's slice), the texture they go into, and the game's texture it is for, if any.
    make: function (path, bitmap) {
      var rows = Math.max(1, Math.floor(webPictures.BAND_BYTES / (bitmap.width * 4)));
      return { path: path, bitmap: bitmap, w: bitmap.width, h: bitmap.height, rows: rows, cut: 0,
               cutsOut: 0, bands: [], uploaded: 0, texture: null, key: 0, name: 0, object: null,
               done: false, failed: false };
    },
    // The game's texture bound now (SDL binds it for us) is what the upload fills.
    target: function (u, key) {
      var gl = GLctx, object = gl.getParameter(gl.TEXTURE_BINDING_2D);
      u.key = key;
      u.name = object ? object.name : 0;
      u.object = object;
      webPictures.forGame[key] = u;
      if (u.done) return webPictures.swap(u);
      // Ahead of the pictures decoded ahead: the game wants this one now.
      var i = webPictures.uploads.indexOf(u);
      if (i >= 0) webPictures.uploads.splice(i, 1);
      var at = 0;
      while (at < webPictures.uploads.length && webPictures.uploads[at].key) at++;
      webPictures.uploads.splice(at, 0, u);
    },
    gameTextureGone: function (u) {
      return u.key && GL.textures[u.name] !== u.object;
    },
    // The full texture takes the game's texture's place under the same name, so SDL draws it.
    swap: function (u) {
      var gl = GLctx;
      if (webPictures.forGame[u.key] === u) delete webPictures.forGame[u.key];
      if (webPictures.gameTextureGone(u) || !u.texture) return webPictures.free(u);
      if (gl.getParameter(gl.TEXTURE_BINDING_2D) === u.object) gl.bindTexture(gl.TEXTURE_2D, u.texture);
      gl.deleteTexture(u.object);
      u.texture.name = u.name;
      GL.textures[u.name] = u.texture;
      u.texture = null;
      u.object = null;
    },
    free: function (u) {
      u.failed = true;
      var i = webPictures.uploads.indexOf(u);
      if (i >= 0) webPictures.uploads.splice(i, 1);
      if (u.key && webPictures.forGame[u.key] === u) delete webPictures.forGame[u.key];
      if (u.texture && !GLctx.isContextLost()) GLctx.deleteTexture(u.texture);
      u.texture = null;
      u.bands.forEach(function (b) { b.bitmap.close(); });
      u.bands = [];
      if (u.bitmap && !u.cutsOut && !u.shared) u.bitmap.close();
    },
    // The pictures web/loader.js has decoded ahead are uploaded ahead; those it let go (stages
    // played past) are dropped.
    followAhead: function () {
      var decoded = Module.picturesDecodedAhead ? Module.picturesDecodedAhead() : {};
      Object.keys(webPictures.ahead).forEach(function (p) {
        if (!decoded[p]) {
          webPictures.free(webPictures.ahead[p]);
          delete webPictures.ahead[p];
        }
      });
      Object.keys(decoded).forEach(function (p) {
        var d = decoded[p];
        if (!d.bitmap || webPictures.ahead[p]) return;
        var u = (webPictures.ahead[p] = webPictures.make(p, d.bitmap));
        u.shared = true;  // the page's bitmap: the page closes it when it lets it go
        webPictures.uploads.push(u);
      });
    },
    upload: function (u, band) {
      var gl = GLctx;
      if (!u.texture) {
        u.texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, u.texture);
        // As SDL makes its textures: linear filtering, edges clamped.
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, u.w, u.h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      } else {
        gl.bindTexture(gl.TEXTURE_2D, u.texture);
      }
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, band.y, gl.RGBA, gl.UNSIGNED_BYTE, band.bitmap);
      band.bitmap.close();
      u.uploaded += band.rows;
    },
    // All cut: the whole picture is no longer needed (the page closes its own).
    doneCutting: function (u) {
      if (u.cut >= u.h && !u.cutsOut && !u.shared && u.bitmap) {
        u.bitmap.close();
        u.bitmap = null;
      }
    },
    cut: function (u) {
      var y = u.cut, rows = Math.min(u.rows, u.h - y);
      u.cut += rows;
      u.cutsOut++;
      createImageBitmap(u.bitmap, 0, y, u.w, rows, webPictures.OPTIONS).then(function (b) {
        u.cutsOut--;
        if (u.failed) return b.close();
        u.bands.push({ y: y, rows: rows, bitmap: b });
      }, function (e) {
        u.cutsOut--;
        if (!u.failed) console.warn("picture: cannot decode " + u.path + ": " + e);
        webPictures.free(u);
      }).then(function () { webPictures.doneCutting(u); });
    },
    // Whether the slice begun at t0 has room for one more band's cut or upload (the first of
    // a slice always has).
    room: function (t0, ms, what) {
      return !webPictures.ops || performance.now() - t0 + webPictures.cost[what] <= ms;
    },
    timed: function (what, fn) {
      var t = performance.now();
      webPictures.ops++;
      fn();
      webPictures.cost[what] = 0.8 * webPictures.cost[what] + 0.2 * (performance.now() - t);
    },
    // Cuts and uploads bands for about `ms` milliseconds.
    pump: function (ms) {
      var gl = GLctx;
      if (!gl || gl.isContextLost()) return;
      var unit = gl.getParameter(gl.ACTIVE_TEXTURE);
      if (unit !== gl.TEXTURE0) gl.activeTexture(gl.TEXTURE0);
      var t0 = performance.now(), bound = gl.getParameter(gl.TEXTURE_BINDING_2D);
      webPictures.ops = 0;
      webPictures.followAhead();
      var list = webPictures.uploads.slice();
      for (var i = 0; i < list.length && (!webPictures.ops || performance.now() - t0 < ms); i++) {
        var u = list[i];
        if (u.failed) continue;
        if (webPictures.gameTextureGone(u)) {
          webPictures.free(u);
          continue;
        }
        while (u.bands.length && webPictures.room(t0, ms, "upload"))
          webPictures.timed("upload", function () { webPictures.upload(u, u.bands.shift()); });
        while (u.cut < u.h && u.cutsOut < 4 && webPictures.room(t0, ms, "cut"))
          webPictures.timed("cut", function () { webPictures.cut(u); });
        if (u.uploaded >= u.h) {
          u.done = true;
          webPictures.uploads.splice(webPictures.uploads.indexOf(u), 1);
          if (u.key) webPictures.swap(u);
        }
      }
      // What SDL had bound stays bound (or its replacement, when a swap just replaced it).
      if (bound && bound.name && GL.textures[bound.name] && GL.textures[bound.name] !== bound)
        bound = GL.textures[bound.name];
      gl.bindTexture(gl.TEXTURE_2D, bound);
      if (unit !== gl.TEXTURE0) gl.activeTexture(unit);
    },
    decode: function (path, jpeg) {
      var blob = new Blob([FS.readFile(path)], { type: jpeg ? "image/jpeg" : "image/png" });
      return createImageBitmap(blob, webPictures.OPTIONS);
    },
  },

  // Starts putting the picture at `file` into the texture bound now, which is the game's
  // texture at address `key`.
  dicebattle_picture_start__deps: ["$webPictures"],
  dicebattle_picture_start: function (file, jpeg, key) {
    var path = UTF8ToString(file).replace(/\/+/g, "/");
    var ahead = Module.pictureAhead ? Module.pictureAhead(path) : null;  // counts it as taken
    var u = webPictures.ahead[path];
    if (u && !u.failed) {
      delete webPictures.ahead[path];
      u.shared = false;  // the page has handed it over
      webPictures.doneCutting(u);
      return webPictures.target(u, key);
    }
    var gl = GLctx, object = gl.getParameter(gl.TEXTURE_BINDING_2D);
    // Bound only now: the rest comes after this frame.
    var pending = { key: key, object: object };
    webPictures.forGame[key] = pending;
    var go = function (bitmap) {
      if (webPictures.forGame[key] !== pending) return bitmap.close();
      if (!object || GL.textures[object.name] !== object) {  // the game let it go meanwhile
        delete webPictures.forGame[key];
        return bitmap.close();
      }
      var up = webPictures.make(path, bitmap);
      var bound = gl.getParameter(gl.TEXTURE_BINDING_2D);
      gl.bindTexture(gl.TEXTURE_2D, object);
      webPictures.target(up, key);
      gl.bindTexture(gl.TEXTURE_2D, bound);
    };
    var fail = function (e) {
      if (webPictures.forGame[key] === pending) delete webPictures.forGame[key];
      console.warn("picture: cannot decode " + path + ": " + e);
    };
    if (ahead && !ahead.then && ahead.width) return go(ahead);
    // The file's bytes are copied for the decoder outside the game's frame.
    var later = ahead && ahead.then ? ahead : new Promise(function (resolve) { setTimeout(resolve, 0); });
    later.then(function (b) { return b && b.width ? b : webPictures.decode(path, jpeg); }).then(go).catch(fail);
  },

  // Whether the game's texture at `key` shows its whole picture (or never will: it failed).
  dicebattle_picture_ready__deps: ["$webPictures"],
  dicebattle_picture_ready: function (key) {
    return webPictures.forGame[key] ? 0 : 1;
  },

  dicebattle_pictures_pump__deps: ["$webPictures"],
  dicebattle_pictures_pump: function (ms) {
    webPictures.pump(ms);
  },
});
