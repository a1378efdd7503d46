(function () {
  'use strict';
  var own = %1;
  if (own.indexOf(location.origin) >= 0) return;
  var activation = navigator.userActivation;
  var framed = window !== window.top;
  var entered = new WeakSet();
  function refuse(event) {
    var doc = event.target.ownerDocument || event.target.document || event.target;
    var win = doc.defaultView;
    if (activation && activation.isActive && (!framed || (win && entered.has(win)))) return;
    event.stopImmediatePropagation();
    var selection = doc.getSelection && doc.getSelection();
    if (selection) selection.removeAllRanges();
    var focused = doc.activeElement;
    if (focused && focused !== doc.body && typeof focused.blur === 'function') focused.blur();
    console.warn('clipboard refused without the instructor\'s copy: ' + location.origin);
  }
  // The frame's blank frames, which no script of the page's reaches, are
  // guarded as they enter, and again as they load.
  function guard(win) {
    if (!win) return;
    win.addEventListener('copy', refuse, true);
    win.addEventListener('cut', refuse, true);
    win.addEventListener('pointerdown', function (event) { if (event.isTrusted) entered.add(win); }, true);
    win.addEventListener('blur', function (event) { if (event.target === win) entered.delete(win); }, true);
    try {
      win.document.addEventListener('DOMNodeInserted', inserted, true);
    } catch (e) { }
  }
  function guardFrame(frame) {
    try {
      guard(frame.contentWindow);
    } catch (e) { }
    frame.addEventListener('load', loaded);
  }
  function loaded(event) {
    guardFrame(event.currentTarget);
  }
  function inserted(event) {
    var node = event.target;
    if (node.nodeType !== 1) return;
    if (node.localName === 'iframe' || node.localName === 'frame') guardFrame(node);
    Array.prototype.forEach.call(node.querySelectorAll('iframe, frame'), guardFrame);
  }
  guard(window);
})();
