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

  // While the program is being resumed from a wait this is called again to
  // hand over the key that woke it, so it takes a key only when it starts a
  // wait: a key already buffered then ends the wait at once, without
  // unwinding the program's stack.
  web_wait_key__deps: ['$webTakeKey'],
  web_wait_key: function (key) {
    // A plot drawn at once, and the latest readout, show before the program waits.
    BoomerangPage.flush();
    return Asyncify.handleSleep(function (wakeUp) {
      var length = webTakeKey(key);
      if (length > 0) {
        wakeUp(length);
        return;
      }
      BoomerangPage.whenKey(function () { wakeUp(webTakeKey(key)); });
    });
  },

  // The page takes the rows that changed straight from the program's
  // memory, before it runs on. A plot's drawing waits until it is shown at
  // its animation frame, unless the page draws plots at once.
  web_present: function (on, off, width, height, top, bottom, paced) {
    var offPixels = off ? HEAPU8.subarray(off, off + width * height * 4) : null;
    var rows = HEAPU8.subarray(on + top * width * 4, on + bottom * width * 4);
    if (!paced || BoomerangPage.instant()) {
      BoomerangPage.show(rows, offPixels, width, height, top, paced !== 0);
      return;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      BoomerangPage.showPaced(rows, offPixels, width, height, top, wakeUp);
    });
  },

  // What the program waits for from now: 0 a page, 1 the menu, 2 number
  // entry, 3 a plot (the order of InputContext).
  web_input_context: function (context) {
    BoomerangPage.inputContext(['page', 'menu', 'entry', 'plot'][context] || 'page');
  },

  web_link_values: function (text, size) {
    var values = BoomerangPage.linkValues();
    stringToUTF8(values, text, size);
    return lengthBytesUTF8(values);
  },

  web_link_notice: function (text) {
    BoomerangPage.linkNotice(UTF8ToString(text));
  },

  web_menu_link: function (link) {
    BoomerangPage.menuLink(UTF8ToString(link));
  },

  web_beep: function () {
    BoomerangPage.beep();
  },

  web_readout: function (now) {
    BoomerangReadout.changed(now !== 0);
  },

  web_program_ended: function (kind, report) {
    var text = UTF8ToString(report);
    BoomerangPage.flush();
    return Asyncify.handleSleep(function (wakeUp) {
      BoomerangPage.ended(text, wakeUp);
    });
  },
});
