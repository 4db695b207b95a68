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

  // [SECTION] sound: the mixer fills 512-sample blocks for a script processor at the context's own rate.
  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  var audio = null, processor = null, block = 0;
  Module.paintballAudioRate = function () {
    if (!AudioContextClass) return 48000;
    if (!audio) audio = new AudioContextClass({ latencyHint: 'interactive' });
    return audio.sampleRate;
  };
  function startSound() {
    if (!audio || processor) return;
    processor = audio.createScriptProcessor(512, 0, 1);
    block = Module._malloc(512 * 4);
    processor.onaudioprocess = function (e) {
      var out = e.outputBuffer.getChannelData(0);
      Module._web_mix(block, out.length);
      out.set(HEAPF32.subarray(block >> 2, (block >> 2) + out.length));
    };
    processor.connect(audio.destination);
    audio.resume();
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
