// The phone's own features, each used only where the browser has it and quiet where it has
// not: the sound started by the first touch (iOS too, and past its silent switch), the screen
// kept awake during a run, fullscreen and a portrait lock from a touch, and the system's share
// sheet with the picture itself. The game calls setAwake and share; the rest follows gestures.
(function () {
  var device = { awake: false, lock: null, asking: false, fullscreenTried: false, shares: 0, shareFailed: false };
  window.Module = window.Module || {};
  Module.shardwickDevice = device;

  // "playback" keeps the game audible with the ring/silent switch on (Safari's Audio Session).
  try { if (navigator.audioSession) navigator.audioSession.type = 'playback'; } catch (e) { /* none */ }

  // The game's audio context is made by the first gesture and resumed by the next ones until it
  // plays: iOS starts a context only inside a gesture's own handler, never in a frame. Making
  // one is slow (tens of ms), so the page does not make it before the player asks for sound;
  // SDL takes this one when the game opens its sound, in the frame after.
  function resumeSound() {
    var sdl = Module.SDL2 = Module.SDL2 || {};
    if (!sdl.audioContext) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try { sdl.audioContext = new Context(); } catch (e) { return; }
    }
    var ctx = sdl.audioContext;
    if (ctx.state !== 'running' && ctx.resume) ctx.resume().catch(function () {});
  }

  function lockPortrait() {
    var o = screen.orientation;
    if (o && o.lock) o.lock('portrait').catch(function () {});
  }

  // Once per page, from the first touch: a player who leaves fullscreen is not pulled back.
  // An installed app already has the whole screen; a mouse or a key never asks.
  function fullscreen(e) {
    if (device.fullscreenTried || e.pointerType !== 'touch') return;
    device.fullscreenTried = true;
    var el = document.documentElement;
    var installed = window.matchMedia && matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches;
    if (installed || document.fullscreenElement || !document.fullscreenEnabled || !el.requestFullscreen) {
      lockPortrait();
      return;
    }
    el.requestFullscreen({ navigationUI: 'hide' }).then(lockPortrait, function () {});
  }

  ['touchstart', 'touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, { passive: true });
  });
  document.addEventListener('pointerup', fullscreen, { passive: true });

  function askAwake() {
    if (!device.awake || device.lock || device.asking || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    device.asking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      device.asking = false;
      if (!device.awake) { lock.release().catch(function () {}); return; }
      device.lock = lock;
      lock.addEventListener('release', function () { if (device.lock === lock) device.lock = null; });
    }, function (err) {
      device.asking = false;
      device.wakeLockRefused = err && err.name;
    });
  }

  // During a run the screen stays on; in the menu and on pause it may sleep again.
  device.setAwake = function (on) {
    device.awake = !!on;
    if (device.awake) { askAwake(); return; }
    var lock = device.lock;
    device.lock = null;
    if (lock) lock.release().catch(function () {});
  };
  // The browser lets the lock go when the page is hidden: asked for again on return.
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'visible') askAwake(); });

  // The picture file itself where the browser can share files (Web Share level 2); false
  // leaves the game's own card. A sheet the player closes is no failure; any other refusal
  // is, and the game then shows the card after all.
  device.share = function (path, title, text) {
    if (!navigator.share || !navigator.canShare || typeof File !== 'function' || !Module.FS) return false;
    var data;
    try {
      var bytes = Module.FS.readFile(path);
      data = { files: [new File([bytes], 'shardwick.png', { type: 'image/png' })], title: title, text: text };
      if (!navigator.canShare(data)) return false;
    } catch (e) {
      return false;
    }
    navigator.share(data).then(function () { device.shares++; }, function (err) {
      if (!err || err.name !== 'AbortError') device.shareFailed = true;
    });
    return true;
  };
  device.takeShareFailure = function () {
    var failed = device.shareFailed;
    device.shareFailed = false;
    return failed;
  };
})();
