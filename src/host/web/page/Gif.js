// "Save GIF": the run's screens up to the end of the plot on the screen (or
// of the next one), made by the program's own code and downloaded when that
// plot has been drawn; and the download of any file the page saves.
var BoomerangGif = (function () {
  'use strict';

  var gifButton = document.getElementById('save-gif');

  var armed = false;
  var number = 1;
  var saved = 0;

  function download(blob, name) {
    var link = document.createElement('a');
    link.download = name;
    link.href = URL.createObjectURL(blob);
    document.body.appendChild(link);
    link.click();
    link.remove();
    window.setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function bytes() {
    var found = BoomerangMachine.ready() ? Module['_web_gif']() : 0;
    if (!found) return null;
    var size = HEAPU32[found >> 2], address = HEAPU32[(found >> 2) + 1];
    return HEAPU8.slice(address, address + size);
  }

  function save() {
    armed = false;
    gifButton.textContent = 'Save GIF';
    var gif = bytes();
    if (!gif) return;
    ++saved;
    download(new Blob([gif], { type: 'image/gif' }), 'boomerang-' + String(number++).padStart(3, '0') + '.gif');
  }

  // The button: at once where a finished plot waits for a key, else armed
  // for the end of the plot (or unarmed again).
  function arm() {
    if (BoomerangInput.context() === 'plot' && BoomerangInput.waiting()) {
      save();
      return;
    }
    armed = !armed;
    gifButton.textContent = armed ? 'GIF armed' : 'Save GIF';
    gifButton.title = armed ? 'The GIF is saved at the end of the plot' : '';
  }

  // The program waits for a key: at a plot, that plot has been drawn.
  function atWait(context) {
    if (armed && context === 'plot') save();
  }

  return {
    button: gifButton,
    download: download,
    bytes: bytes,
    arm: arm,
    atWait: atWait,
    saved: function () { return saved; },
  };
})();
