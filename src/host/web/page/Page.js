// The page around the program: the modules above it (input, the screen and
// its layout, the readout, the GIF, links) wired to the browser's events,
// and what is left: the beep, the end notice, the page's buttons, its
// installing, and the calls of the web host's imports (library.js). All is
// driven by the browser's events, so that the page does nothing at all
// while the program waits and nothing blinks.
var BoomerangPage = (function () {
  'use strict';

  var notice = document.getElementById('notice');
  var fullscreenButton = document.getElementById('fullscreen');
  var screenshotButton = document.getElementById('screenshot');
  var readoutButton = document.getElementById('readout-toggle');
  var studyButton = document.getElementById('study-toggle');

  var kBeepGain = 6000 / 32768;
  // Browsers let a page make sound only after the user has done something on
  // it, so the beep is silent before the first key. The audio starts at the
  // first beep and is suspended again when it has been quiet for a while,
  // so that an idle page keeps the browser's audio service asleep.
  var kAudioIdleMs = 2000;
  var audio = null;
  var audioIdleTimer = 0;
  var beepEnds = 0;
  var beeps = { beeps: 0, beepsSounded: 0 };
  var screenshotNumber = 1;
  // The buttons and the mouse pointer show while the mouse moves, and get out
  // of the picture's way while the user types or leaves the mouse alone.
  var kQuietAfterMs = 2500;
  var quietTimer = 0;

  // --- The beep -------------------------------------------------------------

  function audioAllowed() {
    return !navigator.userActivation || navigator.userActivation.hasBeenActive;
  }

  function openAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !audioAllowed()) return null;
    if (!audio) {
      try {
        audio = new Context();
      } catch (error) {
        return null;
      }
    }
    return audio;
  }

  // A beep asked for while one is still sounding is dropped, not queued.
  function beep() {
    ++beeps.beeps;
    var context = openAudio();
    if (!context || context.state === 'closed') return;
    if (context.state === 'running') {
      sound(context);
    } else {
      context.resume().then(function () { sound(context); }, function () {});
    }
  }

  // The machine's two tones, one clock tick each, as a square wave.
  function sound(context) {
    if (context.currentTime < beepEnds) return;
    var machine = BoomerangMachine.constants();
    var start = context.currentTime;
    var oscillator = context.createOscillator();
    var gain = context.createGain();
    oscillator.type = 'square';
    oscillator.frequency.setValueAtTime(machine.beepHighHz, start);
    oscillator.frequency.setValueAtTime(machine.beepLowHz, start + machine.beepToneSeconds);
    gain.gain.value = kBeepGain;
    oscillator.connect(gain);
    gain.connect(context.destination);
    beepEnds = start + 2 * machine.beepToneSeconds;
    oscillator.start(start);
    oscillator.stop(beepEnds);
    ++beeps.beepsSounded;
    if (audioIdleTimer) window.clearTimeout(audioIdleTimer);
    audioIdleTimer = window.setTimeout(function () {
      audioIdleTimer = 0;
      context.suspend().catch(function () {});
    }, kAudioIdleMs);
  }

  // --- The end of the program ----------------------------------------------

  // The last screen stays, with a line saying how to start again; the next
  // key starts the program afresh (and is not passed on to it).
  function ended(report, restart) {
    if (report) console.info('boomerang: ' + report);
    notice.textContent = (report ? 'The program has ended (' + report + ').' : 'The program has ended.') +
                         ' Press a key to start it again.';
    notice.hidden = false;
    BoomerangInput.awaitRestart(function () {
      notice.hidden = true;
      restart();
    });
  }

  // Should the program's code ever fail, the page says so instead of
  // waiting for keys that nothing will read, and the next key loads the page
  // (and so the program) afresh.
  function stop() {
    if (BoomerangInput.stopped()) return;
    notice.textContent = 'The program has stopped unexpectedly. Press a key to start it again.';
    notice.hidden = false;
    BoomerangInput.stop();
  }

  // --- Installing -----------------------------------------------------------

  // The web app manifest, made here because it must name the page's own
  // address; its icon is the page's, so that the single file holds both.
  function installManifest() {
    var icon = document.querySelector('link[rel="icon"]');
    var start = window.location.href.replace(/#.*$/, '');
    var manifest = {
      name: 'boomerang', short_name: 'boomerang', description: 'A boomerang flight simulator',
      id: start, start_url: start, scope: start.replace(/[^/]*$/, ''),
      display: 'standalone', background_color: '#000000', theme_color: '#000000',
      icons: icon ? [{ src: icon.href, sizes: 'any', type: 'image/svg+xml', purpose: 'any' }] : [],
    };
    var link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'data:application/manifest+json,' + encodeURIComponent(JSON.stringify(manifest));
    document.head.appendChild(link);
  }

  // Served from a web host, the page keeps itself for use offline through
  // the service worker beside it (sw.js); from a file it needs none.
  function keepOffline() {
    if (!/^https?:$/.test(window.location.protocol) || !navigator.serviceWorker) return;
    navigator.serviceWorker.register('sw.js?page=' + encodeURIComponent(window.location.pathname))
      .catch(function () { /* a host without sw.js: the page works online */ });
  }

  // --- The GIF -------------------------------------------------------------

  // The program keeps a plot's drawings for the GIF as they come and codes
  // them into it when asked for it, or here, once it has waited for a key a
  // while: never during a paced plot's frames. Where the user keeps typing
  // ahead of that while, the coding is overdue and done at the next wait
  // that lasts a little (else the program would code them itself, in the
  // middle of a later plot, once they take much memory).
  var kGifCatchUpMs = 1000;
  var kGifOverdueMs = 150;
  var gifTimer = 0;
  var gifOverdue = false;

  function catchUpGifSoon() {
    if (gifTimer) window.clearTimeout(gifTimer);
    gifTimer = window.setTimeout(function () {
      gifTimer = 0;
      if (!BoomerangInput.waiting() || !BoomerangMachine.ready()) {
        gifOverdue = true;
        return;
      }
      gifOverdue = false;
      Module['_web_gif_catch_up']();
    }, gifOverdue ? kGifOverdueMs : kGifCatchUpMs);
  }

  // --- Buttons --------------------------------------------------------------

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  // The screenshot: the window's saved picture of the screen, from the
  // program's own code; black in the same size before the first picture.
  function screenshotCanvas() {
    var shot = document.createElement('canvas');
    var saved = BoomerangMachine.ready() ? Module['_web_display_picture'](BoomerangScreen.blinkOn() ? 1 : 0) : 0;
    if (saved) {
      var width = HEAPU32[saved >> 2], height = HEAPU32[(saved >> 2) + 1], rgba = HEAPU32[(saved >> 2) + 2];
      shot.width = width;
      shot.height = height;
      var pixels = HEAPU8.slice(rgba, rgba + width * height * 4);
      shot.getContext('2d').putImageData(BoomerangScreen.imageData(pixels, width, height), 0, 0);
      return shot;
    }
    shot.width = BoomerangLayout.kScreenshotWidth;
    shot.height = BoomerangLayout.kScreenshotHeight;
    var context = shot.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, shot.width, shot.height);
    return shot;
  }

  function saveScreenshot() {
    var name = 'boomerang-' + String(screenshotNumber++).padStart(3, '0') + '.png';
    screenshotCanvas().toBlob(function (blob) {
      if (blob) BoomerangGif.download(blob, name);
    }, 'image/png');
  }

  function quiet(soon) {
    if (quietTimer) window.clearTimeout(quietTimer);
    quietTimer = 0;
    if (soon) {
      document.body.classList.remove('quiet');
      quietTimer = window.setTimeout(function () { quiet(false); }, kQuietAfterMs);
    } else {
      document.body.classList.add('quiet');
    }
  }

  // Buttons never keep the focus: keys always go to the program.
  function button(element, action) {
    element.addEventListener('mousedown', function (e) { e.preventDefault(); });
    element.addEventListener('click', function (e) {
      e.preventDefault();
      action();
      BoomerangInput.focus();
    });
  }

  // --- Wiring ---------------------------------------------------------------

  Module['onRuntimeInitialized'] = function () {
    BoomerangMachine.read();
    BoomerangInput.start();
  };
  Module['onAbort'] = stop;
  window.addEventListener('error', function (e) {
    if (typeof WebAssembly !== 'undefined' && e.error instanceof WebAssembly.RuntimeError) stop();
  });
  window.addEventListener('unhandledrejection', function (e) {
    if (typeof WebAssembly !== 'undefined' && e.reason instanceof WebAssembly.RuntimeError) stop();
  });

  BoomerangInput.handle({
    wait: function (context) {
      BoomerangGif.atWait(context);
      BoomerangLinks.atWait(context);
      catchUpGifSoon();
    },
    typed: BoomerangLinks.keysTyped,
    screenshot: saveScreenshot,
    fullscreen: toggleFullscreen,
    readout: BoomerangReadout.toggle,
    study: BoomerangStudy.toggle,
    touch: BoomerangScreen.layout,
  });
  BoomerangInput.listen();
  document.addEventListener('keydown', function () { quiet(false); });
  document.addEventListener('pointermove', function () { quiet(true); });
  // A touch brings the buttons back, and never the soft keyboard: the
  // page's own keys stand in for it.
  document.addEventListener('pointerdown', function (e) {
    var touch = e.pointerType === 'touch' || e.pointerType === 'pen';
    if (touch) BoomerangInput.setTouch(true);
    if (touch || BoomerangInput.touch()) quiet(true);
    if (e.target.closest && e.target.closest('button, #readout, #study')) return;
    e.preventDefault();
    if (BoomerangInput.touch()) {
      if (BoomerangScreen.isPicture(e.target)) BoomerangInput.onPictureTap();
    } else {
      BoomerangInput.focus();
    }
  });
  window.addEventListener('resize', BoomerangScreen.layout);
  window.addEventListener('focus', BoomerangScreen.onAttentionChange);
  window.addEventListener('blur', BoomerangScreen.onAttentionChange);
  document.addEventListener('visibilitychange', function () {
    BoomerangReadout.catchUp();
    BoomerangScreen.onAttentionChange();
  });
  document.addEventListener('fullscreenchange', function () {
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    BoomerangScreen.layout();
  });
  window.addEventListener('boomerang-readout', function (e) {
    BoomerangReadout.show(e.detail);
    if (e.detail && e.detail.finished) BoomerangStudy.refreshAvailable();
  });
  // The study view's keys come before the page's and the program's.
  window.addEventListener('keydown', function (e) {
    if (!BoomerangStudy.onKey(e)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);
  BoomerangStudy.listen();
  button(studyButton, BoomerangStudy.toggle);
  button(fullscreenButton, toggleFullscreen);
  button(screenshotButton, saveScreenshot);
  button(BoomerangLinks.button, BoomerangLinks.copy);
  button(BoomerangGif.button, BoomerangGif.arm);
  button(readoutButton, BoomerangReadout.toggle);
  button(BoomerangLinks.instantButton, BoomerangLinks.toggleInstant);
  window.addEventListener('hashchange', BoomerangLinks.onHashChange);
  installManifest();
  keepOffline();
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) BoomerangInput.setTouch(true);
  BoomerangScreen.layout();
  if (!BoomerangInput.touch()) BoomerangInput.focus();
  quiet(true);

  // For scripts and tests: the program's own picture, before any scaling.
  function base64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  window.boomerang = {
    // The last picture the program showed, in blink phase 'on' (the
    // default) or 'off' (null when nothing blinks): RGBA, base64.
    sourcePicture: function (phase) {
      var picture = BoomerangScreen.picture();
      var shown = picture && (phase === 'off' ? picture.off : picture.on);
      if (!shown) return null;
      return { width: picture.width, height: picture.height, rgba: base64(shown.data) };
    },
    status: function () {
      return Object.assign(BoomerangScreen.counts(), beeps, {
        waiting: BoomerangInput.waiting(), ended: BoomerangInput.ended(), stopped: BoomerangInput.stopped(),
        context: BoomerangInput.context(), touch: BoomerangInput.touch(), gifsSaved: BoomerangGif.saved(),
        blinkOn: BoomerangScreen.blinkOn(), keysBuffered: BoomerangInput.keysBuffered(),
        audio: audio ? audio.state : 'none',
      });
    },
    // The picture's canvas as painted, in device pixels: a promise of
    // { width, height, rgba } (RGBA, base64), once what the page was given
    // is painted.
    canvasPicture: function () {
      return BoomerangScreen.canvasPixels('on').then(function (pixels) {
        return { width: pixels.width, height: pixels.height, rgba: base64(pixels.data) };
      });
    },
    // The picture's canvas's size in device pixels, { width, height }.
    canvasSize: BoomerangScreen.canvasSize,
    link: BoomerangLinks.current,
    // The GIF the "Save GIF" button would save now, base64; null before any picture.
    gif: function () {
      var bytes = BoomerangGif.bytes();
      return bytes ? base64(bytes) : null;
    },
    keysFromText: BoomerangInput.keysFromText,
    // The study view: whether it is open, the frames it drew, its replay.
    study: BoomerangStudy.status,
    // Milliseconds to build and to paint a study frame of width x height.
    measureStudy: BoomerangStudy.measure,
    screenshot: function () {
      var shot = screenshotCanvas();
      return { width: shot.width, height: shot.height, png: shot.toDataURL('image/png') };
    },
  };

  return {
    takeKey: BoomerangInput.takeKey,
    whenKey: BoomerangInput.whenKey,
    show: BoomerangScreen.show,
    // A plot's paced drawing: the program goes on once it is shown, and
    // not while the study view is open.
    showPaced: function (rows, off, width, height, top, done) {
      BoomerangScreen.showPaced(rows, off, width, height, top, function () { BoomerangStudy.whenClosed(done); });
    },
    // What is not shown yet: before the program waits or ends.
    flush: function () {
      BoomerangScreen.flush();
      BoomerangReadout.catchUp();
    },
    instant: BoomerangScreen.instant,
    beep: beep,
    ended: ended,
    inputContext: BoomerangInput.inputContext,
    linkValues: BoomerangLinks.linkValues,
    linkNotice: BoomerangLinks.linkNotice,
    menuLink: BoomerangLinks.menuLink,
  };
})();
