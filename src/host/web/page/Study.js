// The study view: the session's throws in 3D, in place of the picture. The
// program's code builds each frame's draw list (StudyExports.cpp) and hands
// it over flat; this paints it with the canvas 2D API at the canvas's device
// pixels, and turns the pointer, the wheel, touches and keys into the
// camera's moves. A frame is drawn in the animation frame after something
// moved, and none while nothing does; while the view is open the program
// gets no key and a plot that was growing waits where it was.
var BoomerangStudy = (function () {
  'use strict';

  var section = document.getElementById('study');
  var canvas = document.getElementById('study-canvas');
  var toggleButton = document.getElementById('study-toggle');
  var playButton = document.getElementById('study-play');
  var slider = document.getElementById('study-time');

  var kFloatTag = { polyline: 1, shape: 2, text: 3 };
  var kAnchors = ['left', 'center', 'right'];
  // The camera's moves: degrees a CSS pixel of drag and the zoom of a
  // wheel's pixel; a key's orbit (degrees), zoom and pan (a share of the
  // view's shorter side) are the program's own, read when the view first
  // opens (keySteps).
  var kOrbitPerPixel = 0.4;
  var kZoomPerWheelPixel = 0.002;
  var kOrbitPerKey = 0;
  var kPanPerKey = 0;
  var kZoomPerKey = 1;

  function keySteps() {
    var at = Module['_web_study_key_steps']() >> 3;
    kOrbitPerKey = HEAPF64[at];
    kPanPerKey = HEAPF64[at + 1];
    kZoomPerKey = HEAPF64[at + 2];
  }
  // Two taps this close in time and place reset the camera.
  var kDoubleTapMs = 350;
  var kDoubleTapPx = 30;
  var kTapMovePx = 10;

  var open = false;
  var frameRequest = 0;
  var time = 0;          // the replay's moment, seconds
  var duration = 0;
  var playing = false;
  var lastTick = 0;      // when the replay last moved, performance.now()
  var heldFrames = [];   // the program's paced drawings that wait for the view to close
  var counts = { frames: 0, opened: 0 };
  var pointers = new Map();  // id -> { x, y, button, downX, downY, downAt }
  var lastTap = null;
  var decoder = new TextDecoder();

  function ready() {
    return BoomerangMachine.ready() && Module['_web_study_throws']() > 0;
  }

  // --- Painting -------------------------------------------------------------

  function css(f, i) {
    return 'rgba(' + Math.round(f[i] * 255) + ',' + Math.round(f[i + 1] * 255) + ',' + Math.round(f[i + 2] * 255) + ',' +
           Math.round(f[i + 3] * 1000) / 1000 + ')';
  }

  function sameColour(f, a, b) {
    return Math.round(f[a] * 255) === Math.round(f[b] * 255) && Math.round(f[a + 1] * 255) === Math.round(f[b + 1] * 255) &&
           Math.round(f[a + 2] * 255) === Math.round(f[b + 2] * 255) && f[a + 3] === f[b + 3];
  }

  function trace(context, f, at, n) {
    context.beginPath();
    context.moveTo(f[at], f[at + 1]);
    for (var k = 1; k < n; ++k) context.lineTo(f[at + 2 * k], f[at + 2 * k + 1]);
  }

  // A polyline of one colour is one stroke; with a colour at each point,
  // each segment goes from its first point's colour to its last's (one
  // colour where they are the same to the byte).
  function polyline(context, f, i) {
    var width = f[i + 3], n = f[i + 4], at = i + 5, m = f[at + 2 * n], colours = at + 2 * n + 1;
    context.lineWidth = width;
    if (n > 0 && m > 0) {
      if (m !== n || n < 2) {
        context.strokeStyle = css(f, colours);
        trace(context, f, at, n);
        context.stroke();
      } else {
        for (var k = 0; k + 1 < n; ++k) {
          var a = colours + 4 * k, b = a + 4;
          var x0 = f[at + 2 * k], y0 = f[at + 2 * k + 1], x1 = f[at + 2 * k + 2], y1 = f[at + 2 * k + 3];
          if (sameColour(f, a, b) || (x0 === x1 && y0 === y1)) {
            context.strokeStyle = css(f, a);
          } else {
            var gradient = context.createLinearGradient(x0, y0, x1, y1);
            gradient.addColorStop(0, css(f, a));
            gradient.addColorStop(1, css(f, b));
            context.strokeStyle = gradient;
          }
          context.beginPath();
          context.moveTo(x0, y0);
          context.lineTo(x1, y1);
          context.stroke();
        }
      }
    }
    return colours + 4 * m;
  }

  function shape(context, f, i) {
    var n = f[i + 3], at = i + 4;
    if (n > 1) {
      context.fillStyle = css(f, at + 2 * n);
      trace(context, f, at, n);
      context.closePath();
      context.fill();
    }
    return at + 2 * n + 4;
  }

  function text(context, f, i, texts) {
    context.font = f[i + 6] + 'px "DejaVu Sans", Verdana, sans-serif';
    context.textAlign = kAnchors[f[i + 5]] || 'left';
    context.fillStyle = css(f, i + 7);
    context.fillText(texts[f[i + 11]] || '', f[i + 3], f[i + 4]);
    return i + 12;
  }

  // Paints a frame (the floats and texts of StudyExports.cpp) over the whole
  // of `context`'s canvas, `scale` device pixels to the frame's pixel.
  function paint(context, f, texts, scale) {
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.fillStyle = css(f, 2);
    context.fillRect(0, 0, context.canvas.width, context.canvas.height);
    context.setTransform(scale, 0, 0, scale, 0, 0);
    context.lineCap = 'round';
    context.lineJoin = 'round';
    context.textBaseline = 'alphabetic';
    var items = f[6];
    for (var item = 0, i = 7; item < items && i < f.length; ++item) {
      var tag = f[i];
      if (tag === kFloatTag.polyline) i = polyline(context, f, i);
      else if (tag === kFloatTag.shape) i = shape(context, f, i);
      else if (tag === kFloatTag.text) i = text(context, f, i, texts);
      else break;
    }
  }

  // The frame at this size in device pixels, with the replay's mark at `at`
  // (none when null), read out of the program's memory.
  function build(width, height, at) {
    var words = Module['_web_study_frame'](width, height, at === null ? NaN : at) >> 2;
    var count = HEAPU32[words], floats = HEAPU32[words + 1], bytes = HEAPU32[words + 2], textAt = HEAPU32[words + 3];
    var f = HEAPF32.subarray(floats >> 2, (floats >> 2) + count);
    var texts = decoder.decode(HEAPU8.subarray(textAt, textAt + bytes)).split('\0');
    return { floats: f, texts: texts };
  }

  // --- The view on the page -------------------------------------------------

  // In the picture's place, at the picture's size; the canvas takes what
  // the controls leave, in whole device pixels.
  function fit() {
    ['left', 'top', 'width', 'height'].forEach(function (name) { section.style[name] = BoomerangScreen.canvas().style[name]; });
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  }

  function place() {
    if (!open) return;
    fit();
    invalidate();
  }

  // The scene is laid out in CSS pixels, so that its text and lines keep
  // their size on a dense display, and painted at the device's.
  function sceneSize() {
    var ratio = window.devicePixelRatio || 1;
    return { width: Math.max(1, Math.round(canvas.width / ratio)), height: Math.max(1, Math.round(canvas.height / ratio)),
             scale: ratio };
  }

  function invalidate() {
    if (!open || frameRequest) return;
    frameRequest = window.requestAnimationFrame(draw);
  }

  function draw(now) {
    frameRequest = 0;
    if (!open) return;
    if (playing) {
      time = Math.min(duration, time + Math.max(0, now - lastTick) / 1000);
      lastTick = now;
      if (time >= duration) setPlaying(false);
    }
    var size = sceneSize();
    var frame = build(size.width, size.height, time);
    paint(canvas.getContext('2d'), frame.floats, frame.texts, size.scale);
    ++counts.frames;
    showTime();
    if (playing) invalidate();
  }

  function number(value, places) {
    return (Math.abs(value) < 0.5 * Math.pow(10, -places) ? 0 : value).toFixed(places);
  }

  // The slider and the readout at the replay's moment.
  function showTime() {
    if (Number(slider.value) !== time) slider.value = String(time);
    slider.setAttribute('aria-valuetext', number(time, 2) + ' s');
    var words = Module['_web_study_replay'](time);
    if (!words) return;
    var v = HEAPF64.subarray(words >> 3, (words >> 3) + 6);
    var step = v[4];
    BoomerangReadout.replay([
      'time ' + number(v[0], 2) + ' s',
      'height ' + number(v[1], 1) + ' m',
      'speed ' + number(v[2], 1) + ' m/s',
      number(v[3], 1) + ' m from the thrower',
      v[5] ? 'interpolated between steps ' + step + ' and ' + (step + 1) : 'at step ' + step,
    ]);
  }

  // The throws in the panel, each with its colour and a box that shows or
  // hides it; the current one last.
  function showThrows() {
    var lines = UTF8ToString(Module['_web_study_legend']()).split('\n').filter(Boolean);
    BoomerangReadout.throws(lines.map(function (line, index) {
      var parts = line.split('\t');
      return { colour: parts[0], hidden: parts[1] === '1', text: parts[2] + (index === lines.length - 1 ? ' (this throw)' : ''),
               toggle: function (shown) {
                 Module['_web_study_hide'](index, shown ? 0 : 1);
                 invalidate();
               } };
    }));
  }

  function setPlaying(on) {
    playing = on;
    playButton.textContent = on ? 'Pause' : 'Play';
  }

  function togglePlay() {
    if (!open) return;
    if (!playing && time >= duration) time = 0;
    setPlaying(!playing);
    lastTick = performance.now();
    invalidate();
  }

  function openView() {
    if (open || !ready()) return;
    if (kOrbitPerKey === 0) keySteps();
    open = true;
    ++counts.opened;
    BoomerangInput.hold(true);
    document.body.classList.add('study-open');
    toggleButton.setAttribute('aria-pressed', 'true');
    section.hidden = false;
    duration = Module['_web_study_duration']();
    slider.max = String(duration);
    time = Math.min(time, duration);
    setPlaying(false);
    fit();
    reset();
    BoomerangReadout.study(true);
    showThrows();
  }

  function closeView() {
    if (!open) return;
    open = false;
    setPlaying(false);
    if (frameRequest) window.cancelAnimationFrame(frameRequest);
    frameRequest = 0;
    pointers.clear();
    section.hidden = true;
    document.body.classList.remove('study-open');
    toggleButton.setAttribute('aria-pressed', 'false');
    BoomerangReadout.study(false);
    BoomerangInput.hold(false);
    // The program's drawing goes on from where it waited, at its own pace.
    var held = heldFrames;
    heldFrames = [];
    held.forEach(function (callback) { BoomerangScreen.nextFrame(callback); });
  }

  function toggle() {
    if (open) closeView();
    else openView();
  }

  // A paced drawing of the program's: now, or once the view has closed.
  function whenClosed(callback) {
    if (open) heldFrames.push(callback);
    else callback();
  }

  function refreshAvailable() {
    toggleButton.disabled = !ready();
  }

  // --- Moving the camera ----------------------------------------------------

  function shorterSide() {
    return Math.max(1, Math.min(canvas.clientWidth, canvas.clientHeight));
  }

  function orbitBy(dx, dy) {
    Module['_web_study_orbit'](-dx * kOrbitPerPixel, dy * kOrbitPerPixel);
    invalidate();
  }

  // What is shown follows the pointer.
  function panBy(dx, dy) {
    var side = shorterSide();
    Module['_web_study_pan'](-dx / side, dy / side);
    invalidate();
  }

  function zoomBy(factor) {
    Module['_web_study_zoom'](factor);
    invalidate();
  }

  function preset(n) {
    Module['_web_study_preset'](n);
    invalidate();
  }

  function reset() {
    var size = sceneSize();
    Module['_web_study_reset'](size.width, size.height);
    invalidate();
  }

  function onPointerDown(e) {
    if (!open) return;
    e.preventDefault();
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch (error) { /* a pointer that is already gone */ }
    pointers.set(e.pointerId, { x: e.clientX, y: e.clientY, button: e.button, downX: e.clientX, downY: e.clientY,
                                downAt: performance.now(), moved: false });
  }

  function middle(list) {
    return { x: (list[0].x + list[1].x) / 2, y: (list[0].y + list[1].y) / 2,
             apart: Math.hypot(list[0].x - list[1].x, list[0].y - list[1].y) };
  }

  function onPointerMove(e) {
    var p = pointers.get(e.pointerId);
    if (!open || !p) return;
    e.preventDefault();
    var before = Array.from(pointers.values()).slice(0, 2).map(function (q) { return { x: q.x, y: q.y }; });
    var dx = e.clientX - p.x, dy = e.clientY - p.y;
    p.x = e.clientX;
    p.y = e.clientY;
    if (Math.hypot(p.x - p.downX, p.y - p.downY) > kTapMovePx) p.moved = true;
    if (pointers.size >= 2) {
      // Two fingers: pinch to zoom, move together to pan.
      var after = Array.from(pointers.values()).slice(0, 2);
      var a = middle(before), b = middle(after);
      if (a.apart > 0 && b.apart > 0) Module['_web_study_zoom'](b.apart / a.apart);
      panBy(b.x - a.x, b.y - a.y);
    } else if (p.button === 2 || e.shiftKey) {
      panBy(dx, dy);
    } else {
      orbitBy(dx, dy);
    }
  }

  function onPointerUp(e) {
    var p = pointers.get(e.pointerId);
    if (!p) return;
    pointers.delete(e.pointerId);
    if (e.type !== 'pointerup' || e.pointerType !== 'touch' || p.moved || pointers.size > 0) return;
    // A double tap resets the camera.
    var at = performance.now();
    if (lastTap && at - lastTap.at < kDoubleTapMs && Math.hypot(p.x - lastTap.x, p.y - lastTap.y) < kDoubleTapPx) {
      lastTap = null;
      reset();
    } else {
      lastTap = { at: at, x: p.x, y: p.y };
    }
  }

  function onWheel(e) {
    if (!open) return;
    e.preventDefault();
    var pixels = e.deltaY * (e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? canvas.clientHeight : 1);
    zoomBy(Math.exp(-pixels * kZoomPerWheelPixel));
  }

  // The view's keys; true when the key was one of them. Every other key is
  // left to the page, which gives the program none while the view is open.
  function onKey(e) {
    if (!open || e.ctrlKey || e.altKey || e.metaKey) return false;
    var arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    var presets = { Digit1: 0, Digit2: 1, Digit3: 2, Digit4: 3, Numpad1: 0, Numpad2: 1, Numpad3: 2, Numpad4: 3 };
    var arrow = arrows[e.key];
    if (arrow && e.shiftKey) panBy(-arrow[0] * kPanPerKey * shorterSide(), -arrow[1] * kPanPerKey * shorterSide());
    else if (arrow) orbitBy(arrow[0] * kOrbitPerKey / kOrbitPerPixel, arrow[1] * kOrbitPerKey / kOrbitPerPixel);
    else if (e.key === '+' || e.key === '=' || e.code === 'NumpadAdd') zoomBy(kZoomPerKey);
    else if (e.key === '-' || e.key === '_' || e.code === 'NumpadSubtract') zoomBy(1 / kZoomPerKey);
    else if (e.code in presets && !e.shiftKey) preset(presets[e.code]);
    else if (e.key === 'Home') reset();
    else if (e.key === ' ' || e.code === 'Space') togglePlay();
    else if (e.key === 'Escape') closeView();
    else return false;
    return true;
  }

  // The controls never keep the focus: the view's keys work wherever it is.
  function control(element, action) {
    element.addEventListener('mousedown', function (e) { e.preventDefault(); });
    element.addEventListener('click', function (e) {
      e.preventDefault();
      action();
    });
  }

  function listen() {
    control(playButton, togglePlay);
    control(document.getElementById('study-reset'), reset);
    Array.prototype.forEach.call(section.querySelectorAll('[data-preset]'), function (b) {
      control(b, function () { preset(Number(b.dataset.preset)); });
    });
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', onPointerUp);
    canvas.addEventListener('wheel', onWheel, { passive: false });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    canvas.addEventListener('dblclick', function (e) {
      e.preventDefault();
      reset();
    });
    slider.addEventListener('input', function () {
      time = Math.max(0, Math.min(duration, Number(slider.value)));
      if (playing) lastTick = performance.now();
      invalidate();
    });
    // The view follows the picture's place whenever the page lays it out,
    // also on the canvas that takes the picture's place when its worker fails.
    var follow = new MutationObserver(place);
    var watch = function (picture) {
      follow.disconnect();
      follow.observe(picture, { attributes: true, attributeFilter: ['style', 'width', 'height'] });
    };
    watch(BoomerangScreen.canvas());
    BoomerangScreen.onCanvasesReplaced(function (on) {
      watch(on);
      place();
    });
  }

  // For the measuring script: the median milliseconds of building a frame
  // of width x height and of painting it (read back, so that the browser
  // has rasterised it), over `frames` frames that each turn the camera.
  function measure(width, height, frames) {
    var shot = document.createElement('canvas');
    shot.width = width;
    shot.height = height;
    var context = shot.getContext('2d');
    var middleTime = Module['_web_study_duration']() / 2;
    Module['_web_study_reset'](width, height);
    var builds = [], paints = [];
    for (var n = 0; n < frames; ++n) {
      Module['_web_study_orbit'](3, 0);
      var t0 = performance.now();
      var frame = build(width, height, middleTime);
      var t1 = performance.now();
      paint(context, frame.floats, frame.texts, 1);
      context.getImageData(0, 0, 1, 1);
      var t2 = performance.now();
      builds.push(t1 - t0);
      paints.push(t2 - t1);
    }
    var median = function (list) {
      list.sort(function (a, b) { return a - b; });
      return list[Math.floor(list.length / 2)];
    };
    if (open) reset();
    return { buildMs: median(builds), paintMs: median(paints), items: build(width, height, null).floats[6] };
  }

  // For the tests: a frame's floats (an array, laid out as StudyExports.cpp
  // writes them) and texts painted on a canvas of its own, width x height,
  // a device pixel to the frame's pixel; its pixels read back, RGBA, by rows.
  function paintCommands(floats, texts, width, height) {
    var shot = document.createElement('canvas');
    shot.width = width;
    shot.height = height;
    var context = shot.getContext('2d');
    paint(context, new Float32Array(floats), texts, 1);
    return Array.from(context.getImageData(0, 0, width, height).data);
  }

  return {
    listen: listen,
    toggle: toggle,
    onKey: onKey,
    whenClosed: whenClosed,
    refreshAvailable: refreshAvailable,
    measure: measure,
    paintCommands: paintCommands,
    status: function () {
      return { open: open, pending: frameRequest !== 0, frames: counts.frames, opened: counts.opened, playing: playing, time: time, duration: duration,
               width: canvas.width, height: canvas.height, heldFrames: heldFrames.length };
    },
  };
})();
