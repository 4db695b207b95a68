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
    var canvas = Module.canvas;
    if (!Module.paintballContext) Module.paintballContext = canvas.getContext('2d', { alpha: false });
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module.paintballContext.putImageData(new ImageData(bytes, width, height), 0, 0);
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

  web_host_bool: function (method) {
    return Module.paintballHostBool(UTF8ToString(method)) ? 1 : 0;
  },
});
