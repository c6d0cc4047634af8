// Links that carry a throw. "#velocity=28.5&aim=20": the program starts with
// those values on the menu, and the address follows the menu's values as
// they change, so that the address (or "Copy link") always gives the throw
// on the menu. A new address on the open page sets the menu to its values
// (the others to their defaults), as loading it does: at once where the menu
// waits for a choice, else when it next does; meanwhile the address stays as
// given. Beside the values the address says how plots are drawn:
// "speed=instant" at once, "speed=paced" (or nothing) at the machine's pace;
// the "Instant plots" button switches it, and the address follows.
var BoomerangLinks = (function () {
  'use strict';

  var linkNoticeLine = document.getElementById('link-notice');
  var copyLinkButton = document.getElementById('copy-link');
  var instantButton = document.getElementById('instant-plots');

  var menuLinkText = null;  // the link of the values on the menu
  var linkPending = null;   // the values of a new address, until the menu takes them

  function linkValues() {
    if (linkPending !== null) return linkPending;
    var text = window.location.hash.replace(/^#/, '');
    try {
      return decodeURIComponent(text);
    } catch (error) {
      return text;
    }
  }

  // The speed that the address's values give: the last "speed" part that
  // the program takes ("paced" or "instant"), else paced. A bad one is the
  // program's to refuse, with its notice.
  function speedOf(values) {
    var speed = 'paced';
    values.split('&').forEach(function (part) {
      var at = part.indexOf('=');
      if (at < 0 || part.slice(0, at) !== 'speed') return;
      var value = part.slice(at + 1);
      if (value === 'paced' || value === 'instant') speed = value;
    });
    return speed;
  }

  function setSpeed(speed) {
    BoomerangScreen.setInstant(speed === 'instant');
    instantButton.setAttribute('aria-pressed', speed === 'instant' ? 'true' : 'false');
  }

  // The values with the page's speed in place of any they had.
  function withSpeed(values) {
    var parts = values.split('&').filter(function (part) { return part !== '' && !/^speed(=|$)/.test(part); });
    if (BoomerangScreen.instant()) parts.push('speed=instant');
    return parts.join('&');
  }

  function addressLink() {
    return withSpeed(menuLinkText !== null ? menuLinkText : linkValues());
  }

  function toggleInstant() {
    setSpeed(BoomerangScreen.instant() ? 'paced' : 'instant');
    if (linkPending === null) showAddress(addressLink());
  }

  function linkNotice(text) {
    linkNoticeLine.textContent = text;
    linkNoticeLine.hidden = false;
  }

  // Keys were typed: the notice about the address has been seen.
  function keysTyped() {
    linkNoticeLine.hidden = true;
  }

  function showAddress(link) {
    if (window.location.hash === '#' + link) return;
    try {
      window.history.replaceState(window.history.state, '', '#' + link);
    } catch (error) { /* an address that cannot change keeps the old one */ }
  }

  function menuLink(link) {
    menuLinkText = link;
    if (linkPending === null) showAddress(addressLink());
  }

  function onHashChange() {
    if (menuLinkText !== null && window.location.hash === '#' + addressLink()) return;
    linkPending = null;
    linkPending = linkValues();
    setSpeed(speedOf(linkPending));
    applyLink();
  }

  // The menu's choice, the number and Enter for each value that changes, as
  // though typed; the program takes them all before the page draws again.
  function applyLink() {
    if (linkPending === null || !BoomerangInput.idleAtMenu()) return;
    var address = Module['_web_link_keys']();
    linkPending = null;
    if (!address) {
      if (menuLinkText !== null) showAddress(addressLink());
      return;
    }
    linkNoticeLine.hidden = true;
    var text = UTF8ToString(address);
    var keys = [];
    for (var i = 0; i < text.length; ++i) keys.push([text.charCodeAt(i)]);
    if (keys.length === 0) {
      if (menuLinkText !== null) showAddress(addressLink());
      return;
    }
    BoomerangInput.typeFirst(keys);
  }

  // The program waits for a key: at the menu, a new address's values go in.
  function atWait(context) {
    if (linkPending !== null && context === 'menu') window.setTimeout(applyLink, 0);
  }

  function currentLink() {
    var base = window.location.href.replace(/#.*$/, '');
    return menuLinkText === null ? window.location.href : base + '#' + addressLink();
  }

  function copyLink() {
    var link = currentLink();
    var copied = function () {
      copyLinkButton.textContent = 'Link copied';
      window.setTimeout(function () { copyLinkButton.textContent = 'Copy link'; }, 1500);
    };
    var byCommand = function () {
      var field = document.createElement('textarea');
      field.value = link;
      field.setAttribute('readonly', '');
      field.style.position = 'absolute';
      field.style.left = '-1000px';
      document.body.appendChild(field);
      field.select();
      var done = false;
      try {
        done = document.execCommand('copy');
      } catch (error) { /* no clipboard at all */ }
      field.remove();
      if (done) copied();
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(copied, byCommand);
    } else {
      byCommand();
    }
  }

  setSpeed(speedOf(linkValues()));

  return {
    button: copyLinkButton,
    instantButton: instantButton,
    toggleInstant: toggleInstant,
    linkValues: linkValues,
    linkNotice: linkNotice,
    keysTyped: keysTyped,
    menuLink: menuLink,
    onHashChange: onHashChange,
    atWait: atWait,
    current: currentLink,
    copy: copyLink,
  };
})();
