(function () {
  'use strict';
  var own = %1;
  if (own.indexOf(location.origin) < 0) return;
  var FLAGS = 'allow-scripts allow-same-origin allow-forms allow-popups allow-modals';
  var Observer = MutationObserver;
  var watched = new WeakSet();
  var followed = new WeakSet();
  var observers = [];
  var owners = new WeakMap();
  var setAttribute = Element.prototype.setAttribute;
  // Whether what is being handled may have been sent somewhere already.
  var late = false;
  function handleLate(step) {
    var was = late;
    late = true;
    try {
      step();
    } finally {
      late = was;
    }
  }
  function isFrame(node) {
    return node.nodeType === 1 && node.localName === 'iframe';
  }
  function isRefused(node) {
    return node.nodeType === 1
      && (node.localName === 'frame' || node.localName === 'object' || node.localName === 'embed');
  }
  // The clipboard features are left to their default (the page's own origin
  // only): a frame of another host is given none.
  function allowedOf(allow) {
    return allow === null ? null : allow.split(';').filter(function (directive) {
      return directive.trim().toLowerCase().indexOf('clipboard') !== 0;
    }).join(';');
  }
  function confine(frame) {
    var flags = frame.getAttribute('sandbox');
    var wanted = flags === null ? FLAGS
      : flags.split(/\s+/).filter(function (flag) {
          flag = flag.toLowerCase();
          return flag && flag.indexOf('allow-top-navigation') !== 0 && flag !== 'allow-downloads';
        }).join(' ');
    var allow = frame.getAttribute('allow');
    var allowed = allowedOf(allow);
    if (flags !== wanted || allow !== allowed) {
      setAttribute.call(frame, 'sandbox', wanted);
      if (allow !== allowed) setAttribute.call(frame, 'allow', allowed);
      var srcdoc = frame.getAttribute('srcdoc');
      var src = frame.getAttribute('src');
      if (srcdoc !== null) setAttribute.call(frame, 'srcdoc', srcdoc);
      else if (src !== null && src.trim() !== '') setAttribute.call(frame, 'src', src);
      else if (late) stopUnconfined(frame);
    }
    follow(frame);
  }
  // A frame without an address that was sent somewhere before its sandbox
  // applied: its navigation is stopped while its blank document can still be
  // reached, or the document it brought is replaced by a blank one.
  function stopUnconfined(frame) {
    if (!frame.isConnected) return;
    try {
      contentWindowOf(frame).stop();
    } catch (e) {
      setAttribute.call(frame, 'src', 'about:blank');
    }
  }
  function follow(frame) {
    try {
      if (contentDocumentOf(frame)) watch(contentDocumentOf(frame));
    } catch (e) { }
    if (followed.has(frame)) return;
    followed.add(frame);
    frame.addEventListener('load', function () { follow(frame); });
  }
  function refuse(element) {
    element.remove();
    console.warn('content refused on the web application\'s page: ' + element.localName);
  }
  function confineWithin(node) {
    if (isFrame(node)) confine(node);
    else if (isRefused(node)) refuse(node);
    if (!node.querySelectorAll) return;
    Array.prototype.forEach.call(node.querySelectorAll('iframe'), confine);
    Array.prototype.forEach.call(node.querySelectorAll('frame, object, embed'), refuse);
  }
  // The markup's template that the parser turns into its parent's shadow
  // root: an open one is watched, a closed one cannot be and is taken out.
  function isDeclarativeRoot(node) {
    return node.nodeType === 1 && node.localName === 'template'
      && (node.hasAttribute('shadowroot') || node.hasAttribute('shadowrootmode'));
  }
  function holdsRoot(host) {
    if (host.shadowRoot) {
      watch(host.shadowRoot);
    } else if (host.nodeType === 1) {
      refuse(host);
    }
  }
  function handle(records) {
    records.forEach(function (record) {
      if (record.type === 'attributes') confineWithin(record.target);
      else Array.prototype.forEach.call(record.addedNodes, function (node) {
        if (isDeclarativeRoot(node)) holdsRoot(record.target);
        else confineWithin(node);
      });
    });
  }
  // What the observers hold but have not yet handed over is handled at once:
  // before anything can send a frame on by its name or through its window.
  function settle() {
    observers.forEach(function (observer) { handle(observer.takeRecords()); });
  }
  function watch(root) {
    if (watched.has(root)) return;
    watched.add(root);
    var observer = new Observer(function (records) { handleLate(function () { handle(records); }); });
    observer.observe(root, { childList: true, subtree: true, attributes: true,
                             attributeFilter: ['src', 'srcdoc', 'sandbox', 'allow'] });
    observers.push(observer);
    // A document tells of each insertion as it happens, before the script
    // that made it goes on; the observers tell only once it has finished.
    if (root.nodeType === 9)
      root.addEventListener('DOMNodeInserted', function (event) { confineWithin(event.target); }, true);
    handleLate(function () { confineWithin(root); });
  }
  function wrap(proto, name, kind, around) {
    var descriptor = proto && Object.getOwnPropertyDescriptor(proto, name);
    if (!descriptor || typeof descriptor[kind] !== 'function') return null;
    var original = descriptor[kind];
    descriptor[kind] = around(original);
    Object.defineProperty(proto, name, descriptor);
    return original;
  }
  // After `name` ran, the frame it touched (found from `this` and its
  // result) is confined again.
  function thenConfine(proto, name, kind, frameOf) {
    wrap(proto, name, kind, function (original) {
      return function () {
        var result = original.apply(this, arguments);
        var frame = frameOf(this, result);
        if (frame && isFrame(frame)) confine(frame);
        return result;
      };
    });
  }
  function thenSettle(proto, name, kind) {
    wrap(proto, name, kind, function (original) {
      return function () {
        handleLate(settle);
        var result = original.apply(this, arguments);
        handleLate(settle);
        return result;
      };
    });
  }
  function settledGetter(name) {
    var get = wrap(HTMLIFrameElement.prototype, name, 'get', function (original) {
      return function () { handleLate(settle); return original.call(this); };
    });
    return function (frame) { return get.call(frame); };
  }
  var contentWindowOf = settledGetter('contentWindow');
  var contentDocumentOf = settledGetter('contentDocument');
  thenSettle(window, 'open', 'value');
  thenSettle(Window.prototype, 'open', 'value');
  thenSettle(Document.prototype, 'write', 'value');
  thenSettle(Document.prototype, 'writeln', 'value');
  // A sandbox the page's script changes or removes is put back before the
  // script can send the frame anywhere.
  var self = function (element) { return element; };
  ['setAttribute', 'setAttributeNS', 'removeAttribute', 'removeAttributeNS', 'toggleAttribute',
   'setAttributeNode', 'setAttributeNodeNS', 'removeAttributeNode'].forEach(function (name) {
    thenConfine(Element.prototype, name, 'value', self);
  });
  ['value', 'nodeValue', 'textContent'].forEach(function (name) {
    thenConfine(Attr.prototype, name, 'set', function (attr) { return attr.ownerElement; });
    thenConfine(Node.prototype, name, 'set', function (node) { return node.ownerElement; });
  });
  var ownerOf = function (held) { return owners.get(held); };
  ['setNamedItem', 'setNamedItemNS', 'removeNamedItem', 'removeNamedItemNS'].forEach(function (name) {
    thenConfine(NamedNodeMap.prototype, name, 'value', ownerOf);
  });
  ['add', 'remove', 'toggle', 'replace'].forEach(function (name) {
    thenConfine(DOMTokenList.prototype, name, 'value', ownerOf);
  });
  thenConfine(DOMTokenList.prototype, 'value', 'set', ownerOf);
  thenConfine(HTMLIFrameElement.prototype, 'sandbox', 'set', self);
  thenConfine(HTMLIFrameElement.prototype, 'allow', 'set', self);
  // The attribute map and the sandbox list know no element: they are told theirs.
  [[Element.prototype, 'attributes'], [HTMLIFrameElement.prototype, 'sandbox']].forEach(function (held) {
    wrap(held[0], held[1], 'get', function (original) {
      return function () {
        var value = original.call(this);
        if (value && typeof value === 'object') owners.set(value, this);
        return value;
      };
    });
  });
  // A shadow root tells of no insertion as it happens: what enters one is
  // handled as soon as the call that put it there returns.
  function thenSettleInShadow(proto, name, kind) {
    wrap(proto, name, kind, function (original) {
      return function () {
        var result = original.apply(this, arguments);
        if (this.getRootNode && this.getRootNode() instanceof ShadowRoot) settle();
        return result;
      };
    });
  }
  ['appendChild', 'insertBefore', 'replaceChild'].forEach(function (name) {
    thenSettleInShadow(Node.prototype, name, 'value');
  });
  ['append', 'prepend', 'before', 'after', 'replaceWith', 'replaceChildren', 'insertAdjacentElement',
   'insertAdjacentHTML'].forEach(function (name) {
    thenSettleInShadow(Element.prototype, name, 'value');
  });
  ['append', 'prepend', 'replaceChildren'].forEach(function (name) {
    thenSettleInShadow(DocumentFragment.prototype, name, 'value');
  });
  thenSettleInShadow(Element.prototype, 'innerHTML', 'set');
  thenSettleInShadow(Element.prototype, 'outerHTML', 'set');
  thenSettleInShadow(ShadowRoot.prototype, 'innerHTML', 'set');
  var attachShadow = Element.prototype.attachShadow;
  Element.prototype.attachShadow = function () {
    var root = attachShadow.apply(this, arguments);
    watch(root);
    return root;
  };
  ['createElement', 'createElementNS'].forEach(function (name) {
    wrap(Document.prototype, name, 'value', function (original) {
      return function () {
        var element = original.apply(this, arguments);
        if (isFrame(element)) confine(element);
        return element;
      };
    });
  });
  watch(document);
})();
