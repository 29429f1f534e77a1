// The preview page's layout, run in the view's own script world as each
// document is created (never part of the page itself).
//
// While the page arrives the document is held out of layout, and shown once
// it has been parsed whole, so it is laid out once. A body made only of
// font tags, line breaks and text is then cut into blocks of whole lines
// that the engine lays out only near the viewport (content-visibility),
// keeping the last size of the others. A block whose lines are wider than
// the page, which such a block would clip, is laid out as an ordinary block
// once it is seen.
(function () {
  var kLinesPerBlock = 16;

  function isLinesOnly(body) {
    for (var n = body.firstChild; n; n = n.nextSibling) {
      if (n.nodeType === Node.TEXT_NODE || n.nodeType === Node.COMMENT_NODE || n.nodeName === 'BR')
        continue;
      if (n.nodeName !== 'FONT' || n.firstElementChild)
        return false;
    }
    return !!body.firstChild;
  }

  function layOutNearViewOnly() {
    var body = document.body;
    if (!body || body.nodeName !== 'BODY' || !isLinesOnly(body))
      return;
    var sheet = new CSSStyleSheet();
    sheet.replaceSync('tintwr-lines { display: block; content-visibility: auto;'
      + ' contain-intrinsic-size: auto 0px auto 23em; }');
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
    var blocks = [], block = null, lines = 0;
    for (var n = body.firstChild; n;) {
      var next = n.nextSibling;
      if (!block) {
        block = document.createElement('tintwr-lines');
        body.insertBefore(block, n);
        blocks.push(block);
      }
      block.appendChild(n);
      if (n.nodeName === 'BR' && ++lines === kLinesPerBlock) {
        block = null;
        lines = 0;
      }
      n = next;
    }
    var seen = new Set();
    var observer = new IntersectionObserver(function (entries) {
      entries.forEach(function (e) {
        if (e.isIntersecting) {
          seen.add(e.target);
          unclipIfWide(e.target);
        } else {
          seen.delete(e.target);
        }
      });
    });
    function unclipIfWide(b) {
      if (b.scrollWidth <= b.clientWidth)
        return;
      b.style.contentVisibility = 'visible';
      observer.unobserve(b);
      seen.delete(b);
    }
    blocks.forEach(function (b) { observer.observe(b); });
    window.addEventListener('resize', function () { Array.from(seen).forEach(unclipIfWide); });
  }

  var hold = new CSSStyleSheet();
  hold.replaceSync('html { display: none !important; }');
  document.adoptedStyleSheets = document.adoptedStyleSheets.concat([hold]);
  document.addEventListener('DOMContentLoaded', function () {
    layOutNearViewOnly();
    document.adoptedStyleSheets = document.adoptedStyleSheets.filter(function (s) { return s !== hold; });
  });
})();
