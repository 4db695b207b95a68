// The page's side of the web front end, linked into paintball.js as a JavaScript library: what main.cpp calls
// (the address's parameters, the canvas, the store's copy in IndexedDB, the wake lock, the audio context, the
// host calls). The page's own listeners (first touch, back, device motion, pagehide) are in web_page.js.
mergeInto(LibraryManager.library, {
  web_query: function (name) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : allocateUTF8(value);
  },

  web_audio_rate: function () {
    return Module.paintballAudioRate();
  },

  web_present: function (pixels, width, height) {
    if (!Module.paintballContext) Module.paintballContext = Module.canvas.getContext('2d', { alpha: false });
    // The picture is a view of the frame in the program's memory, made again only when the frame or that memory
    // moved (the memory grows).
    var shown = Module.paintballShown;
    if (!shown || shown.buffer !== HEAPU8.buffer || shown.pixels !== pixels || shown.image.width !== width ||
        shown.image.height !== height) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      shown = Module.paintballShown = { buffer: HEAPU8.buffer, pixels: pixels, image: new ImageData(bytes, width, height) };
    }
    Module.paintballContext.putImageData(shown.image, 0, 0);
  },

  web_sync_store: function () {
    Module.paintballSyncStore();
  },

  web_keep_awake: function (on) {
    Module.paintballKeepAwake(on !== 0);
  },

  web_page_time: function () {
    return performance.now();
  },

  web_host_call: function (method, arg) {
    Module.paintballHostCall(UTF8ToString(method), UTF8ToString(arg));
  },

  web_fetch_begin: function (ticket, address, maxBytes, totalSeconds) {
    var url = UTF8ToString(address);
    var done = function (bytes, error) {
      var data = 0;
      if (bytes) {
        data = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, data);
      }
      Module.ccall('web_fetch_done', null, ['number', 'number', 'number', 'string'],
                   [ticket, data, bytes ? bytes.length : 0, error]);
    };
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, totalSeconds * 1000);
    fetch(url, { signal: abort.signal, credentials: 'omit' }).then(function (response) {
      if (response.status >= 400) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (body) {
      clearTimeout(timer);
      if (body.byteLength > maxBytes) done(null, 'too large');
      else done(new Uint8Array(body), '');
    }).catch(function (e) {
      clearTimeout(timer);
      done(null, abort.signal.aborted ? 'timed out' : String(e && e.message || e));
    });
  },

  web_open_tab: function (address) {
    window.open(UTF8ToString(address), '_blank', 'noopener');
  },

  web_screen_angle: function () {
    var angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
    return ((angle % 360) + 360) % 360;
  },

  web_screen_landscape: function () {
    if (screen.orientation && screen.orientation.type) return screen.orientation.type.indexOf('landscape') === 0 ? 1 : 0;
    return window.innerWidth > window.innerHeight ? 1 : 0;
  },

  web_camera_count: function () {
    return Module.paintballCamera.list().length;
  },

  web_camera_name: function (index) {
    return allocateUTF8(Module.paintballCamera.list()[index].name);
  },

  web_camera_front: function (index) {
    return Module.paintballCamera.list()[index].front ? 1 : 0;
  },

  web_camera_start: function (index) {
    Module.paintballCamera.start(index);
  },

  web_camera_stop: function () {
    Module.paintballCamera.stop();
  },

  web_camera_video_width: function () {
    return Module.paintballCamera.size()[0];
  },

  web_camera_video_height: function () {
    return Module.paintballCamera.size()[1];
  },

  web_camera_frame: function (width, height) {
    var frame = Module.paintballCamera.frame();
    if (!frame) return 0;
    var bytes = _malloc(frame.data.length);
    HEAPU8.set(frame.data, bytes);
    HEAP32[width >> 2] = frame.width;
    HEAP32[height >> 2] = frame.height;
    return bytes;
  },

  web_host_bool: function (method) {
    return Module.paintballHostBool(UTF8ToString(method)) ? 1 : 0;
  },
});
