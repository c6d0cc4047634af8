// The page's layout and its picture: where the picture, the buttons, the
// touch keys and the readout go; the canvas that shows the display, drawn
// sharp at any size, again only in the rows the program says it changed;
// the pace of a plot's drawings (or none, for plots at once) and the
// cursor's blink.
//
// Where the browser lets a worker draw into the page's canvases, a worker
// of the page's own paints them and counts a paced plot's frames: the
// page's thread only hands it the rows that changed, and is woken once a
// frame while a plot grows and by nothing else. Without one, the same
// painter runs on the page's thread; and where the worker fails (a page
// policy that forbids it, or a fault in it) the page gives it up, puts
// fresh canvases in place of the ones it handed over and paints them
// itself from then on.

// Paints the picture into the page's two canvases (each named by its blink
// phase, 'on' and 'off'), sharp at any size: whole factors nearest-neighbour
// first, then smoothly the rest of the way. `prescale` gives the whole
// factors (BoomerangLayout.prescale); `newCanvas` makes a canvas to draw
// from. Self-contained, so that a worker runs it from its source.
function BoomerangPainter(prescale, newCanvas) {
  'use strict';

  // Each layer: the canvas on the page, the picture at its own size as
  // pixels and in a canvas, and the picture enlarged by the whole factors.
  var layers = {};

  function layer(name) {
    if (!layers[name]) layers[name] = { target: null, image: null, source: newCanvas(), scaled: newCanvas() };
    return layers[name];
  }

  // The source pixels around `region` that a change in it can reach, within the picture.
  function grow(region, by, width, height) {
    var x = Math.max(0, region.x - by), y = Math.max(0, region.y - by);
    return { x: x, y: y, width: Math.min(width, region.x + region.width + by) - x,
             height: Math.min(height, region.y + region.height + by) - y };
  }

  // Draws the layer's picture into its canvas at that canvas's size. With
  // `region` (the source pixels that changed since the canvas last showed
  // the picture) only what those pixels reach is drawn again.
  function drawSharp(l, region) {
    var image = l.image, source = l.source, scaledCanvas = l.scaled, target = l.target;
    var w = image.width, h = image.height;
    var factors = prescale(w, h, target.width, target.height);
    var sw = w * factors.x, sh = h * factors.y;
    var shrinking = target.width < sw || target.height < sh;
    if (source.width !== w || source.height !== h || scaledCanvas.width !== sw || scaledCanvas.height !== sh) {
      source.width = w;
      source.height = h;
      scaledCanvas.width = sw;
      scaledCanvas.height = sh;
      region = null;
    }
    // Shrinking needs the filter that averages, so that no row is dropped;
    // it reads further than its neighbours, so it always draws everything.
    if (shrinking) region = null;
    var scaled = scaledCanvas.getContext('2d');
    scaled.imageSmoothingEnabled = false;
    // Desynchronized: a drawing on the page's thread goes to the screen
    // without the page's next frame having to take over the whole canvas,
    // which for a plot's drawing costs more than the drawing itself.
    var context = target.getContext('2d', { desynchronized: true });
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = shrinking ? 'high' : 'low';
    if (!region) {
      source.getContext('2d').putImageData(image, 0, 0);
      scaled.drawImage(source, 0, 0, sw, sh);
      context.drawImage(scaledCanvas, 0, 0, target.width, target.height);
      return;
    }
    // The smooth step mixes neighbours, so a changed pixel reaches one source
    // pixel further. The whole picture is drawn again with the same geometry
    // (so every pixel comes out as in a full drawing), clipped to the rows
    // that changed: across the full width, because the browser's scaling
    // steps along a row from the clip's left edge, and a clip that starts
    // elsewhere comes out a shade different at some sizes.
    var shown = grow(region, 1, w, h);
    var ky = target.height / h;
    source.getContext('2d').putImageData(image, 0, 0, region.x, region.y, region.width, region.height);
    scaled.drawImage(source, shown.x, shown.y, shown.width, shown.height,
                     shown.x * factors.x, shown.y * factors.y, shown.width * factors.x, shown.height * factors.y);
    var top = Math.floor(shown.y * ky);
    context.save();
    context.beginPath();
    context.rect(0, top, target.width, Math.ceil((shown.y + shown.height) * ky) - top);
    context.clip();
    context.drawImage(scaledCanvas, 0, 0, target.width, target.height);
    context.restore();
  }

  return {
    // The canvas that shows layer `name`.
    attach: function (name, canvas) { layer(name).target = canvas; },
    // Gives both canvases a new size, which leaves them blank until drawn whole again.
    resize: function (width, height) {
      Object.keys(layers).forEach(function (name) {
        var target = layers[name].target;
        if (!target) return;
        if (target.width !== width) target.width = width;
        if (target.height !== height) target.height = height;
      });
    },
    // Rows `top` on (RGBA) of a picture of width x height into layer
    // `name`, the rest as it was; all of it again when `whole`, or when the
    // picture had another size.
    draw: function (name, rows, width, height, top, whole) {
      var l = layer(name);
      if (!l.image || l.image.width !== width || l.image.height !== height) {
        l.image = new ImageData(width, height);
        whole = true;
      }
      l.image.data.set(rows, top * width * 4);
      if (!l.target || l.target.width === 0 || l.target.height === 0) return;
      drawSharp(l, whole ? null : { x: 0, y: top, width: width, height: rows.length / (4 * width) });
    },
    // The pixels of layer `name`'s canvas: { width, height, data }.
    pixels: function (name) {
      var target = layer(name).target;
      if (!target || target.width === 0 || target.height === 0) return { width: 0, height: 0, data: new Uint8ClampedArray(0) };
      var image = target.getContext('2d', { desynchronized: true }).getImageData(0, 0, target.width, target.height);
      return { width: image.width, height: image.height, data: image.data };
    },
  };
}

// The pace of a plot's drawings: `next(framesPerSecond, callback)` calls
// back at an animation frame of `requestFrame`, one a frame, at most
// `framesPerSecond` also on faster displays, on a steady grid while they
// come in time. Self-contained, so that a worker runs it from its source.
function BoomerangFrameGrid(requestFrame) {
  'use strict';

  var lastFrame = -Infinity;  // when the last paced drawing was shown
  // Allowance for animation frames that come a little early.
  var kFrameSlackMs = 2;

  return function next(framesPerSecond, callback) {
    var frameMs = 1000 / framesPerSecond;
    requestFrame(function tick(time) {
      if (time < lastFrame + frameMs - kFrameSlackMs) {
        requestFrame(tick);
        return;
      }
      lastFrame = time - lastFrame < 2 * frameMs ? lastFrame + frameMs : time;
      callback();
    });
  };
}

// The painting worker: the painter over the canvases the page hands it, and
// the pace of a plot's drawings. A drawing sent `atFrame` is painted at the
// next frame of the grid (BoomerangFrameGrid), and what is sent after it
// behind it; then the page hears 'frame'. The rows' buffers go back to the
// page for its next drawings.
function BoomerangPaintingWorker(scope, prescale) {
  'use strict';

  var painter = BoomerangPainter(prescale, function () { return new OffscreenCanvas(0, 0); });
  var nextFrame = BoomerangFrameGrid(scope.requestAnimationFrame ? scope.requestAnimationFrame.bind(scope)
    : function (callback) { return scope.setTimeout(function () { callback(scope.performance.now()); }, 1000 / 60); });
  var waiting = null;  // the messages that wait for the next frame, in order

  function run(m, spare) {
    if (m.op === 'attach') {
      painter.attach('on', m.on);
      painter.attach('off', m.off);
    } else if (m.op === 'resize') {
      painter.resize(m.width, m.height);
    } else if (m.op === 'draw') {
      painter.draw(m.layer, m.rows, m.width, m.height, m.top, m.whole);
      spare.push(m.rows.buffer);
    } else if (m.op === 'batch') {
      m.messages.forEach(function (each) { run(each, spare); });
    } else if (m.op === 'pixels') {
      var pixels = painter.pixels(m.layer);
      scope.postMessage({ op: 'pixels', id: m.id, width: pixels.width, height: pixels.height, data: pixels.data },
                        [pixels.data.buffer]);
    }
  }

  function frame(framesPerSecond) {
    nextFrame(framesPerSecond, function () {
      var messages = waiting, spare = [];
      waiting = null;
      messages.forEach(function (m) { run(m, spare); });
      scope.postMessage({ op: 'frame', spare: spare }, spare);
    });
  }

  scope.onmessage = function (event) {
    var m = event.data;
    if (waiting) {
      waiting.push(m);
    } else if (m.atFrame) {
      waiting = [m];
      frame(m.framesPerSecond);
    } else {
      var spare = [];
      run(m, spare);
      if (spare.length) scope.postMessage({ op: 'spare', spare: spare }, spare);
    }
  };
}

var BoomerangScreen = (function () {
  'use strict';

  // The picture in both blink phases, one over the other: a blink only
  // shows or hides the upper one, which costs the page no drawing at all.
  // Both are replaced when the worker they were handed to fails.
  var screen = document.getElementById('screen');
  var screenOff = document.getElementById('screen-off');
  var replacedListeners = [];
  var safeArea = document.getElementById('safe-area');
  var buttons = document.getElementById('buttons');
  var touchKeys = document.getElementById('touch-keys');

  var picture = null;  // { width, height, on, off }: ImageData of both blink phases
  // The rows of the picture not painted yet, { top, bottom }; null when
  // all are. A plot drawn at once is painted when it is done.
  var unpainted = { top: 0, bottom: 0 };
  var paintSoon = 0;
  var instant = false;  // whether plots are drawn at once, without pacing
  var blinkOn = true;
  var blinkTimer = 0;
  var frameGrid = BoomerangFrameGrid(function (callback) { return window.requestAnimationFrame(callback); });
  var counts = { presents: 0, graphicsPresents: 0, paints: 0, firstPictureMs: -1, lastPaintMs: -1,
                 paintedAside: false };
  // The canvases' size in device pixels.
  var size = { width: 0, height: 0 };

  // --- The painter ----------------------------------------------------------

  // What waits for the worker: the paced drawings' frames, in order, and
  // the canvases' pixels asked for ({ layer, resolve } by id).
  var frameCallbacks = [];
  var pixelRequests = {};
  var pixelRequestId = 0;
  // The worker that paints, or null where the page paints itself.
  var worker = startWorker();
  var painter = worker ? null : pagePainter();

  function pagePainter() {
    var made = BoomerangPainter(BoomerangLayout.prescale, function () { return document.createElement('canvas'); });
    made.attach('on', screen);
    made.attach('off', screenOff);
    return made;
  }

  function startWorker() {
    if (typeof OffscreenCanvas === 'undefined' || typeof Worker === 'undefined' || !screen.transferControlToOffscreen ||
        typeof Blob === 'undefined' || !window.URL || !URL.createObjectURL) {
      return null;
    }
    var source = '"use strict";\nvar BoomerangPainter = ' + BoomerangPainter.toString() + ';\nvar BoomerangFrameGrid = ' +
                 BoomerangFrameGrid.toString() + ';\n(' + BoomerangPaintingWorker.toString() + ')(self, ' +
                 BoomerangLayout.prescale.toString() + ');\n';
    var started;
    try {
      var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      started = new Worker(url);
      URL.revokeObjectURL(url);
    } catch (error) {
      return null;
    }
    var on = screen.transferControlToOffscreen(), off = screenOff.transferControlToOffscreen();
    started.postMessage({ op: 'attach', on: on, off: off }, [on, off]);
    started.onmessage = function (event) {
      var m = event.data;
      if (m.spare) m.spare.forEach(keepSpare);
      if (m.op === 'frame') {
        var callback = frameCallbacks.shift();
        if (callback) callback();
      } else if (m.op === 'pixels') {
        var request = pixelRequests[m.id];
        delete pixelRequests[m.id];
        if (request) request.resolve({ width: m.width, height: m.height, data: m.data });
      }
    };
    // A worker that cannot start (new Worker does not throw where a policy
    // forbids it) or that fails later says so only here.
    started.onerror = started.onmessageerror = function (event) {
      if (event && event.preventDefault) event.preventDefault();
      paintHere();
    };
    counts.paintedAside = true;
    return started;
  }

  // A canvas handed to the worker can never be drawn on here again: a fresh
  // one takes its place, with the same attributes and styles.
  function freshCanvas(old) {
    var fresh = old.cloneNode(false);
    if (old.parentNode) old.parentNode.replaceChild(fresh, old);
    return fresh;
  }

  // Gives the worker up for good: the page paints from now on, into fresh
  // canvases, the whole picture at once; what waited for the worker (frames
  // and pixels) is answered here, in order.
  function paintHere() {
    if (!worker) return;
    var failed = worker;
    worker = null;
    failed.onmessage = failed.onerror = failed.onmessageerror = null;
    failed.terminate();
    batch = null;
    spares = [];
    screen = freshCanvas(screen);
    screenOff = freshCanvas(screenOff);
    painter = pagePainter();
    painter.resize(size.width, size.height);
    counts.paintedAside = false;
    replacedListeners.forEach(function (listener) { listener(screen, screenOff); });
    unpainted = null;
    paint();
    var callbacks = frameCallbacks;
    frameCallbacks = [];
    var requests = pixelRequests;
    pixelRequests = {};
    Object.keys(requests).map(Number).sort(function (a, b) { return a - b; }).forEach(function (id) {
      requests[id].resolve(painter.pixels(requests[id].layer));
    });
    callbacks.forEach(function (callback) { callback(); });
  }

  function resizeCanvases(width, height) {
    if (size.width === width && size.height === height) return;
    size = { width: width, height: height };
    if (worker) {
      post({ op: 'resize', width: width, height: height }, []);
    } else {
      painter.resize(width, height);
    }
  }

  // Messages for the worker that are to be run together, in one task of
  // its own, or null: a resize leaves the canvases blank until they are
  // drawn again, so the drawing goes with it, never a frame later.
  var batch = null;

  function post(message, transfer) {
    if (!batch) {
      worker.postMessage(message, transfer);
      return;
    }
    batch.messages.push(message);
    Array.prototype.push.apply(batch.transfer, transfer);
  }

  function batched(action) {
    if (!worker || batch) {
      action();
      return;
    }
    batch = { messages: [], transfer: [] };
    try {
      action();
    } finally {
      var done = batch;
      batch = null;
      if (done.messages.length) worker.postMessage({ op: 'batch', messages: done.messages }, done.transfer);
    }
  }

  // The buffers that the rows go to the worker in, back from it: a drawing
  // takes one and the worker hands it back, so that a plot's drawings
  // allocate nothing.
  var spares = [];
  var kSpares = 4;
  // Whether a drawing for the next frame went to the worker.
  var framePosted = false;

  function keepSpare(buffer) {
    if (spares.length < kSpares) spares.push(buffer);
  }

  function spareFor(bytes) {
    for (var i = 0; i < spares.length; ++i) {
      if (spares[i].byteLength >= bytes) return spares.splice(i, 1)[0];
    }
    return new ArrayBuffer(bytes);
  }

  // Rows `top` up to `bottom` of `image` into the canvas of layer `name`;
  // `whole` when they are all of them and the canvas is drawn again whole.
  // `atFrame`: at the worker's next animation frame, which the page then
  // hears of (a paced drawing).
  function drawRows(name, image, top, bottom, whole, atFrame) {
    var rows = image.data.subarray(top * image.width * 4, bottom * image.width * 4);
    if (!worker) {
      painter.draw(name, rows, image.width, image.height, top, whole);
      return;
    }
    var sent = new Uint8ClampedArray(spareFor(image.data.length), 0, rows.length);
    sent.set(rows);
    var message = { op: 'draw', layer: name, rows: sent, width: image.width, height: image.height, top: top, whole: whole };
    if (atFrame) {
      framePosted = true;
      message.atFrame = true;
      message.framesPerSecond = BoomerangMachine.constants().framesPerSecond;
    }
    post(message, [sent.buffer]);
  }

  // The pixels of the picture's canvas as painted: a promise of { width,
  // height, data }, once the worker, if any, has painted what it was given.
  function canvasPixels(name) {
    if (!worker) return Promise.resolve(painter.pixels(name || 'on'));
    return new Promise(function (resolve) {
      var id = ++pixelRequestId;
      pixelRequests[id] = { layer: name || 'on', resolve: resolve };
      worker.postMessage({ op: 'pixels', id: id, layer: name || 'on' });
    });
  }

  // --- The layout -----------------------------------------------------------

  function insets() {
    var style = window.getComputedStyle(safeArea);
    return { top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
             bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0 };
  }

  function place(element, rect) {
    element.hidden = !rect;
    if (!rect) return;
    element.style.left = rect.x + 'px';
    element.style.top = rect.y + 'px';
    element.style.width = rect.width + 'px';
    element.style.height = rect.height + 'px';
  }

  // The toolbar's buttons on show (a touch screen has no readout button).
  function shownButtons() {
    return Array.prototype.filter.call(buttons.children, function (b) {
      return window.getComputedStyle(b).display !== 'none';
    }).length;
  }

  // The picture in the area the page gives it, in whole device pixels,
  // drawn again at its new size.
  function layout() {
    batched(layOut);
  }

  function layOut() {
    var ratio = window.devicePixelRatio || 1;
    var touch = BoomerangInput.touch();
    var parts = BoomerangLayout.pageLayout(window.innerWidth, window.innerHeight,
                                           { keys: touch, panel: BoomerangReadout.shown(), insets: insets(),
                                             buttons: shownButtons() });
    var area = parts.picture;
    var rect = BoomerangLayout.pictureRect(Math.round(area.width * ratio), Math.round(area.height * ratio));
    resizeCanvases(rect.width, rect.height);
    [screen, screenOff].forEach(function (canvas) {
      canvas.style.left = area.x + rect.x / ratio + 'px';
      canvas.style.top = area.y + rect.y / ratio + 'px';
      canvas.style.width = rect.width / ratio + 'px';
      canvas.style.height = rect.height / ratio + 'px';
    });
    // The buttons have a strip of their own, clear of the picture, the keys and the readout.
    place(buttons, parts.toolbar);
    place(touchKeys, parts.keys);
    BoomerangReadout.place(parts.panel);
    unpainted = null;
    paint();
  }

  // --- The picture ----------------------------------------------------------

  // Paints the rows not painted yet.
  function paint() {
    paintRows(false);
  }

  // The same, at the worker's next animation frame when `atFrame`.
  function paintRows(atFrame) {
    if (paintSoon) window.cancelAnimationFrame(paintSoon);
    paintSoon = 0;
    if (!picture || size.width === 0 || size.height === 0) return;
    var rows = unpainted;
    if (rows && rows.bottom <= rows.top) return;
    unpainted = { top: 0, bottom: 0 };
    drawRows('on', picture.on, rows ? rows.top : 0, rows ? rows.bottom : picture.height, !rows, atFrame);
    if (picture.off) drawRows('off', picture.off, 0, picture.height, true, false);
    ++counts.paints;
    counts.lastPaintMs = performance.now();
    showPhase();
  }

  function unpaint(top, bottom) {
    if (!unpainted) return;
    if (unpainted.bottom <= unpainted.top) {
      unpainted = { top: top, bottom: bottom };
    } else {
      unpainted = { top: Math.min(unpainted.top, top), bottom: Math.max(unpainted.bottom, bottom) };
    }
  }

  // Set only when it changes: setting a style, even to what it was, makes
  // the browser work out the page's styles again.
  var shownVisibility = null;
  function showPhase() {
    var visibility = picture && picture.off && !blinkOn ? 'visible' : 'hidden';
    if (shownVisibility === visibility) return;
    shownVisibility = visibility;
    screenOff.style.visibility = visibility;
  }

  function imageData(pixels, width, height) {
    return new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length), width, height);
  }

  // A picture from the program: `rows` are its RGBA pixels from row `top`
  // on, the rows that changed since the last picture of the same size; all
  // of them for a picture of another size and where either blinks. `off` is
  // the whole picture in the other blink phase, or null. A plot's drawing
  // (`graphics`) drawn at once is painted with the rest of the plot.
  // `atFrame`: painted at the worker's next animation frame (a paced
  // drawing, where a worker paints).
  function show(rows, off, width, height, top, graphics, atFrame) {
    var bottom = top + rows.length / (4 * width);
    var same = picture && picture.width === width && picture.height === height && !picture.off && !off;
    if (!same) {
      picture = { width: width, height: height, on: new ImageData(width, height),
                  off: off ? new ImageData(new Uint8ClampedArray(off), width, height) : null };
      unpainted = null;
    }
    picture.on.data.set(rows, top * width * 4);
    unpaint(top, bottom);
    ++counts.presents;
    if (graphics) ++counts.graphicsPresents;
    if (counts.firstPictureMs < 0) counts.firstPictureMs = performance.now();
    // A change shows the cursor at once, so that it never hides while the user types.
    blinkOn = true;
    restartBlink();
    if (graphics && instant) {
      // Painted when the program next waits, or at the next frame at the latest.
      if (!paintSoon) paintSoon = window.requestAnimationFrame(paint);
    } else {
      paintRows(!!atFrame);
    }
  }

  function setInstant(on) {
    instant = !!on;
  }

  // A paced plot's drawing (as for show), shown at the next animation
  // frame: one a frame, at most the machine's frames a second also on
  // faster displays, on a steady grid while they come in time; `done` once
  // it is shown. The worker counts the frames where it paints, so that the
  // page's thread is not woken for the frames in between.
  function showPaced(rows, off, width, height, top, done) {
    if (worker) {
      frameCallbacks.push(done);
      framePosted = false;
      show(rows, off, width, height, top, true, true);
      // Nothing to paint: the frame is waited for all the same.
      if (!framePosted) {
        worker.postMessage({ op: 'frame', atFrame: true, framesPerSecond: BoomerangMachine.constants().framesPerSecond });
      }
      return;
    }
    rows = rows.slice();
    off = off && off.slice();
    nextFrame(function () {
      show(rows, off, width, height, top, true, false);
      done();
    });
  }

  // The next animation frame, on the machine's grid.
  function nextFrame(callback) {
    frameGrid(BoomerangMachine.constants().framesPerSecond, callback);
  }

  // --- The blink ------------------------------------------------------------

  // Away from the keyboard the cursor stands still, shown, and costs nothing.
  function blinkAllowed() {
    return picture && picture.off && document.visibilityState === 'visible' && document.hasFocus();
  }

  function restartBlink() {
    if (blinkTimer) window.clearTimeout(blinkTimer);
    blinkTimer = 0;
    if (blinkAllowed()) blinkTimer = window.setTimeout(blink, BoomerangMachine.constants().blinkPhaseMs);
  }

  function blink() {
    blinkTimer = 0;
    if (!blinkAllowed()) return;
    blinkOn = !blinkOn;
    showPhase();
    blinkTimer = window.setTimeout(blink, BoomerangMachine.constants().blinkPhaseMs);
  }

  function onAttentionChange() {
    blinkOn = true;
    showPhase();
    restartBlink();
  }

  return {
    layout: layout,
    place: place,
    show: show,
    showPaced: showPaced,
    nextFrame: nextFrame,
    // Paints what the program showed and is not painted yet.
    flush: paint,
    instant: function () { return instant; },
    setInstant: setInstant,
    onAttentionChange: onAttentionChange,
    imageData: imageData,
    // Whether `element` is one of the picture's canvases.
    isPicture: function (element) { return element === screen || element === screenOff; },
    // The picture's canvas (blink phase on), which another takes the place
    // of when the worker fails: `listener(on, off)` hears of it.
    canvas: function () { return screen; },
    onCanvasesReplaced: function (listener) { replacedListeners.push(listener); },
    picture: function () { return picture; },
    blinkOn: function () { return blinkOn; },
    counts: function () { return Object.assign({}, counts); },
    // The canvas's pixels as painted (layer 'on' or 'off'): a promise of { width, height, data }.
    canvasPixels: canvasPixels,
    // The canvases' size in device pixels, { width, height }.
    canvasSize: function () { return { width: size.width, height: size.height }; },
  };
})();
