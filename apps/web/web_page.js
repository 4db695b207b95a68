// The page around the game (linked in front of paintball.js): the store's folder in IndexedDB, the first touch
// (sound on, full screen, landscape, the motion permission iOS asks for), the browser's back as the back key,
// the device's motion, the page being hidden or left, the screen kept awake, the audio feed and the host calls.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  // [SECTION] the store: /data lives in IndexedDB, read before the game starts and written after every save.
  var syncing = false, again = false;
  function syncStore() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('paintball: the store could not be written to IndexedDB: ' + error);
      if (again) {
        again = false;
        syncStore();
      }
    });
  }
  Module.paintballSyncStore = syncStore;
  /// True once every save so far has reached IndexedDB.
  Module.paintballStoreWritten = function () { return !syncing && !again; };
  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('paintball-store');
    FS.syncfs(true, function (error) {
      if (error) console.warn('paintball: the store could not be read from IndexedDB: ' + error);
      removeRunDependency('paintball-store');
    });
  }]);

  // [SECTION] sound: the mixer fills samples at the context's own rate. Where the browser has audio worklets, a
  // worklet plays them from a queue it keeps at most one 512-sample block deep: it asks for as many samples as
  // it played, so the queue never grows past its first block, and a late answer only leaves a gap of silence.
  // Elsewhere a 512-sample script processor takes them straight from the mixer. The sound starts with the first
  // touch. (The worklet's code is a text here, so that it is no file of its own for the page to fetch.)
  var BLOCK = 512;
  var FEED = 'registerProcessor("paintball-feed", class extends AudioWorkletProcessor {\n' +
    '  constructor() {\n' +
    '    super();\n' +
    '    this.queue = [];\n' +
    '    this.offset = 0;\n' +
    '    this.queued = 0;\n' +
    '    this.port.onmessage = (e) => { this.queue.push(e.data); this.queued += e.data.length; };\n' +
    '  }\n' +
    '  process(inputs, outputs) {\n' +
    '    const out = outputs[0][0];\n' +
    '    let done = 0;\n' +
    '    while (done < out.length && this.queue.length) {\n' +
    '      const head = this.queue[0];\n' +
    '      const n = Math.min(out.length - done, head.length - this.offset);\n' +
    '      out.set(head.subarray(this.offset, this.offset + n), done);\n' +
    '      done += n;\n' +
    '      this.offset += n;\n' +
    '      if (this.offset === head.length) { this.queue.shift(); this.offset = 0; }\n' +
    '    }\n' +
    '    const deepest = this.queued;\n' +
    '    this.queued -= done;\n' +
    '    if (done > 0) this.port.postMessage({ take: done, queued: deepest });\n' +
    '    return true;\n' +
    '  }\n' +
    '});\n';
  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  var audio = null, started = false, block = 0;
  /// How sound is fed ('worklet' or 'script processor', once started), how many samples so far, and the
  /// deepest the worklet's queue has been.
  Module.paintballSound = { path: '', fed: 0, deepest: 0 };
  Module.paintballAudioRate = function () {
    if (!AudioContextClass) return 48000;
    if (!audio) audio = new AudioContextClass({ latencyHint: 'interactive' });
    return audio.sampleRate;
  };
  /// `count` (at most a block) samples of the mixer, in `into` or a new array.
  function mix(count, into) {
    if (!block) block = Module._malloc(BLOCK * 4);
    Module._web_mix(block, count);
    Module.paintballSound.fed += count;
    var samples = HEAPF32.subarray(block >> 2, (block >> 2) + count);
    if (!into) return samples.slice();
    into.set(samples);
    return into;
  }
  function feedScriptProcessor() {
    var processor = audio.createScriptProcessor(BLOCK, 0, 1);
    processor.onaudioprocess = function (e) { mix(e.outputBuffer.length, e.outputBuffer.getChannelData(0)); };
    processor.connect(audio.destination);
    Module.paintballSound.path = 'script processor';
  }
  function feedWorklet() {
    var url = URL.createObjectURL(new Blob([FEED], { type: 'application/javascript' }));
    return audio.audioWorklet.addModule(url).then(function () {
      var node = new AudioWorkletNode(audio, 'paintball-feed', { numberOfInputs: 0, outputChannelCount: [1] });
      var send = function (count) {
        var samples = mix(Math.min(count, BLOCK));
        node.port.postMessage(samples, [samples.buffer]);
      };
      node.port.onmessage = function (e) {
        Module.paintballSound.deepest = Math.max(Module.paintballSound.deepest, e.data.queued);
        send(e.data.take);
      };
      send(BLOCK);
      node.connect(audio.destination);
      Module.paintballSound.path = 'worklet';
    });
  }
  function startSound() {
    if (!audio || started) return;
    started = true;
    audio.resume();
    if (audio.audioWorklet && typeof AudioWorkletNode === 'function') feedWorklet().catch(feedScriptProcessor);
    else feedScriptProcessor();
  }

  // [SECTION] the first touch: what a browser allows only on a user's gesture.
  var unlocked = false;
  function firstTouch() {
    if (unlocked) return;
    unlocked = true;
    if (Module.calledRun) startSound();
    var root = document.documentElement;
    var full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (full && !document.fullscreenElement) {
      Promise.resolve(full.call(root, { navigationUI: 'hide' })).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().catch(function () {});
    }
    wantAwake && keepAwake(true);
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, firstTouch, { capture: true });
  });

  // [SECTION] the browser's back is the back key: the page keeps one history entry of its own in front.
  history.pushState({ paintball: true }, '');
  window.addEventListener('popstate', function () {
    if (Module.calledRun) Module._web_back();
    history.pushState({ paintball: true }, '');
  });

  // [SECTION] the device's motion in g along its axes, a phone held upright reading (0, -1, 0). iOS reports
  // gravity with the opposite sign to the standard's.
  var ios = /iPad|iPhone|iPod/.test(navigator.userAgent) || (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
  var perG = (ios ? 1 : -1) / 9.80665;
  window.addEventListener('devicemotion', function (e) {
    var a = e.accelerationIncludingGravity;
    if (!Module.calledRun || !a || a.x === null) return;
    Module._web_motion(a.x * perG, a.y * perG, a.z * perG);
  });

  // [SECTION] pause: a phone's page is hidden or left without warning; the store is saved then.
  window.addEventListener('pagehide', function () {
    if (Module.calledRun) Module._web_pause();
  });

  // [SECTION] the screen is kept awake while a gun is shown.
  var wantAwake = false, lock = null;
  function keepAwake(on) {
    wantAwake = on;
    if (!navigator.wakeLock) return;
    if (on && !lock && document.visibilityState === 'visible') {
      navigator.wakeLock.request('screen').then(function (l) {
        lock = l;
        l.addEventListener('release', function () { lock = null; });
        if (!wantAwake) l.release();
      }).catch(function () {});
    } else if (!on && lock) {
      lock.release();
    }
  }
  Module.paintballKeepAwake = keepAwake;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible' && wantAwake) keepAwake(true);
  });

  // [SECTION] the device camera view: the cameras listed at the start (and again once the camera is allowed,
  // when their names show), one video at a time, its newest frame read through a small canvas.
  var cameras = [], video = null, stream = null, fresh = false, lastTime = -1, reader = null, asked = 0;
  function listCameras() {
    if (!navigator.mediaDevices || !navigator.mediaDevices.enumerateDevices) return;
    navigator.mediaDevices.enumerateDevices().then(function (all) {
      cameras = all.filter(function (d) { return d.kind === 'videoinput'; }).map(function (d, i) {
        var name = d.label || 'Camera ' + (i + 1);
        return { id: d.deviceId, name: name, front: /front|user|facetime/i.test(name) };
      });
    }).catch(function () {});
  }
  listCameras();
  function stopCamera() {
    ++asked;
    if (stream) stream.getTracks().forEach(function (t) { t.stop(); });
    stream = video = null;
  }
  function startCamera(index) {
    stopCamera();
    var camera = cameras[index], mine = asked;
    if (!camera || !navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) return;
    var wanted = camera.id ? { deviceId: { exact: camera.id } } : { facingMode: camera.front ? 'user' : 'environment' };
    navigator.mediaDevices.getUserMedia({ video: wanted, audio: false }).then(function (s) {
      if (mine !== asked) return s.getTracks().forEach(function (t) { t.stop(); });
      stream = s;
      video = document.createElement('video');
      video.muted = true;
      video.playsInline = true;
      video.srcObject = s;
      fresh = false;
      lastTime = -1;
      if (video.requestVideoFrameCallback) {
        var shown = video;
        shown.requestVideoFrameCallback(function mark() {
          fresh = true;
          shown.requestVideoFrameCallback(mark);
        });
      }
      video.play().catch(function () {});
      listCameras();
    }).catch(function (e) {
      console.warn('paintball: the camera could not be started: ' + (e && e.name || e));
    });
  }
  function cameraFrame() {
    if (!video || video.readyState < 2 || !video.videoWidth) return null;
    if (video.requestVideoFrameCallback ? !fresh : video.currentTime === lastTime) return null;
    fresh = false;
    lastTime = video.currentTime;
    var width = Math.min(640, video.videoWidth);
    var height = Math.max(1, Math.round(video.videoHeight * width / video.videoWidth));
    if (!reader) reader = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
    if (reader.canvas.width !== width || reader.canvas.height !== height) {
      reader.canvas.width = width;
      reader.canvas.height = height;
    }
    reader.drawImage(video, 0, 0, width, height);
    return { width: width, height: height, data: reader.getImageData(0, 0, width, height).data };
  }
  Module.paintballCamera = {
    list: function () { return cameras; },
    start: startCamera,
    stop: stopCamera,
    size: function () { return video ? [video.videoWidth, video.videoHeight] : [0, 0]; },
    frame: cameraFrame,
  };

  // [SECTION] host calls: vibration, the camera's torch for the flash, sharing and links.
  var links = { Rate: '', More: '' };  // where a site's own rating and more-games pages are, if it has them
  var camera = null;  // the back camera's track once the player allowed it
  function answer(object, method, arg) {
    Module.ccall('web_host_answer', null, ['string', 'string', 'string'], [object, method, arg]);
  }
  function torch(on) {
    if (!camera || !camera.getCapabilities || !camera.getCapabilities().torch) return Promise.resolve();
    return camera.applyConstraints({ advanced: [{ torch: on }] }).catch(function () {});
  }
  Module.paintballHostCall = function (method, arg) {
    switch (method) {
      case 'Vibrate':
        if (navigator.vibrate) navigator.vibrate(40);
        break;
      case 'Flash':
        torch(true).then(function () { setTimeout(function () { torch(false); }, 60); });
        break;
      case 'RequestCameraPremission':
        if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
          answer('_podaci_DD', 'GivePremissionToCameraFromAS', 'false');
          break;
        }
        navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' } }).then(function (stream) {
          camera = stream.getVideoTracks()[0] || null;
          answer('_podaci_DD', 'GivePremissionToCameraFromAS', camera ? 'true' : 'false');
        }).catch(function () {
          answer('_podaci_DD', 'GivePremissionToCameraFromAS', 'false');
        });
        break;
      case 'Share':
        if (navigator.share) navigator.share({ title: document.title, url: location.href }).catch(function () {});
        break;
      case 'Rate':
      case 'More':
        if (links[method]) window.open(links[method], '_blank', 'noopener');
        break;
      default:
        break;  // adverts, analytics and the exit dialog: the game's desktop ways hold on the web
    }
  };
  Module.paintballHostBool = function (method) {
    return method === 'HasCameraaPremission' && camera !== null;
  };
})();
