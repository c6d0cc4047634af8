// The page's side of the web host's imports (WebImports.h). Each one hands
// over to the page (page.js); the waiting ones suspend the program through
// Asyncify until the page calls back.
mergeInto(LibraryManager.library, {
  // Moves the next buffered key into the program's buffer; its length, or 0.
  $webTakeKey: function (buffer) {
    var key = BoomerangPage.takeKey();
    if (!key) return 0;
    HEAPU8.set(key, buffer);
    return key.length;
  },

  web_poll_key__deps: ['$webTakeKey'],
  web_poll_key: function (key) {
    return webTakeKey(key);
  },

  web_wait_key__deps: ['$webTakeKey'],
  web_wait_key: function (key) {
    var length = webTakeKey(key);
    if (length > 0) return length;
    return Asyncify.handleSleep(function (wakeUp) {
      BoomerangPage.whenKey(function () { wakeUp(webTakeKey(key)); });
    });
  },

  web_present: function (on, off, width, height, paced) {
    var bytes = width * height * 4;
    var onPixels = HEAPU8.slice(on, on + bytes);
    var offPixels = off ? HEAPU8.slice(off, off + bytes) : null;
    if (!paced) {
      BoomerangPage.show(onPixels, offPixels, width, height, false);
      return;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      BoomerangPage.nextFrame(function () {
        BoomerangPage.show(onPixels, offPixels, width, height, true);
        wakeUp();
      });
    });
  },

  web_beep: function () {
    BoomerangPage.beep();
  },

  web_readout: function (json) {
    var detail = JSON.parse(UTF8ToString(json));
    window.dispatchEvent(new CustomEvent('boomerang-readout', { detail: detail }));
  },

  web_program_ended: function (kind, report) {
    var text = UTF8ToString(report);
    return Asyncify.handleSleep(function (wakeUp) {
      BoomerangPage.ended(text, wakeUp);
    });
  },
});
