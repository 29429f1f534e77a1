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
//
// A selection of the engine's makes every block it holds laid out, and the
// engine's copy of it lays out and serialises it all: for the whole page of
// a long text that is gigabytes and many seconds. So on such a page Select
// All (tintwrSelectAll, also Ctrl+A) marks the whole page selected and shows
// it so by style, which touches only the blocks laid out, until a click, a
// key or a selection of the user's; a copy of the whole page is made here
// from the document: its text as the engine would copy it (blanks
// collapsed, a line a line) and its markup.
(() => {
    const kLinesPerBlock = 16;
    // The blanks a line's layout collapses (CSS's white space; the parser
    // has turned every CR into LF).
    const kBlanks = /[ \t\n\f]+/g;
    const kVisible = /[^ \t\n\f]/;
    const kLastVisible = /[^ \t\n\f][ \t\n\f]*$/;

    let lines = null; // the blocks of a page laid out near the view only

    function isLinesOnly(body) {
        for (let n = body.firstChild; n; n = n.nextSibling) {
            if (n.nodeType === Node.TEXT_NODE || n.nodeType === Node.COMMENT_NODE || n.nodeName === 'BR') continue;
            if (n.nodeName !== 'FONT' || n.firstElementChild) return false;
        }
        return !!body.firstChild;
    }

    // The first or the last character that the page shows, as a point of the
    // document; null when it shows none.
    function edgePoint(blocks, last) {
        const step = last ? -1 : 1;
        for (let i = last ? blocks.length - 1 : 0; i >= 0 && i < blocks.length; i += step) {
            for (
                let n = last ? blocks[i].lastChild : blocks[i].firstChild;
                n;
                n = last ? n.previousSibling : n.nextSibling
            ) {
                const t = n.nodeName === 'FONT' ? n.firstChild : null;
                if (!t || t.nodeType !== Node.TEXT_NODE) continue;
                const m = (last ? kLastVisible : kVisible).exec(t.data);
                if (m) return { node: t, offset: last ? m.index + 1 : m.index };
            }
        }
        return null;
    }

    // The whole page is selected: by Select All (shown by the page's style),
    // or by a selection of the user's that holds its first and last
    // characters.
    function isWholeSelected() {
        if (!lines || !lines.first) return false;
        if (lines.whole) return true;
        const s = getSelection();
        if (s.rangeCount !== 1) return false;
        const r = s.getRangeAt(0);
        return (
            r.comparePoint(lines.first.node, lines.first.offset) === 0 &&
            r.comparePoint(lines.last.node, lines.last.offset) === 0
        );
    }

    // While the whole page is shown selected, the engine's own selection is
    // its first character: small, and one the engine copies from.
    function isFirstCharSelected() {
        const s = getSelection();
        if (s.rangeCount !== 1) return false;
        const r = s.getRangeAt(0),
            t = lines.first.node;
        return r.startContainer === t && r.endContainer === t && r.startOffset === 0 && r.endOffset === t.length;
    }

    function setWhole(whole) {
        if (whole !== lines.whole) {
            lines.whole = whole;
            document.documentElement.toggleAttribute('tintwr-whole', whole);
            // To the program, which the engine does not tell of this selection.
            console.debug(`tintwr-whole-selected ${whole ? 1 : 0}`);
        }
    }

    // The text as the engine copies it: a line's blanks collapsed to one and
    // none at its ends, the lines joined by line feeds.
    function pageText() {
        const out = [];
        let line = '',
            open = false;
        for (const b of lines.blocks) {
            for (let n = b.firstChild; n; n = n.nextSibling) {
                if (n.nodeName === 'FONT') {
                    line += n.textContent;
                    open = true;
                } else if (n.nodeName === 'BR') {
                    out.push(line.replace(kBlanks, ' ').replace(/^ | $/g, ''));
                    line = '';
                    open = false;
                }
            }
        }
        if (open) out.push(line.replace(kBlanks, ' ').replace(/^ | $/g, ''));
        return out.join('\n');
    }

    const escapeAttribute = (v) => v.replace(/&/g, '&amp;').replace(/"/g, '&quot;');

    // The tags as an HTML fragment, in a block with the page's font and
    // background.
    function pageHtml() {
        const body = document.body,
            bg = body.getAttribute('bgcolor');
        let style = body.getAttribute('style') || '';
        if (bg) style += `${style && !/;\s*$/.test(style) ? ';' : ''}background-color:${bg};`;
        const parts = lines.blocks.map((b) => b.innerHTML);
        return `<div style="${escapeAttribute(style)}">${parts.join('')}</div>`;
    }

    function layOutNearViewOnly() {
        const body = document.body;
        if (!body || body.nodeName !== 'BODY' || !isLinesOnly(body)) return;
        const sheet = new CSSStyleSheet();
        sheet.replaceSync(
            'tintwr-lines { display: block; content-visibility: auto; contain-intrinsic-size: auto 0px auto 23em; }' +
                ' html[tintwr-whole] font { background-color: Highlight; color: HighlightText; }',
        );
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
        const blocks = [];
        let block = null,
            count = 0;
        for (let n = body.firstChild; n; ) {
            const next = n.nextSibling;
            if (!block) {
                block = document.createElement('tintwr-lines');
                body.insertBefore(block, n);
                blocks.push(block);
            }
            block.appendChild(n);
            if (n.nodeName === 'BR' && ++count === kLinesPerBlock) {
                block = null;
                count = 0;
            }
            n = next;
        }
        lines = { blocks, first: edgePoint(blocks, false), last: edgePoint(blocks, true), whole: false };

        const seen = new Set();
        const observer = new IntersectionObserver((entries) => {
            for (const e of entries) {
                if (e.isIntersecting) {
                    seen.add(e.target);
                    unclipIfWide(e.target);
                } else {
                    seen.delete(e.target);
                }
            }
        });
        function unclipIfWide(b) {
            if (b.scrollWidth <= b.clientWidth) return;
            b.style.contentVisibility = 'visible';
            observer.unobserve(b);
            seen.delete(b);
        }
        for (const b of blocks) observer.observe(b);
        window.addEventListener('resize', () => [...seen].forEach(unclipIfWide));

        // Any click, key or selection of the user's ends the whole page's.
        const endWhole = () => setWhole(false);
        document.addEventListener('mousedown', endWhole, true);
        document.addEventListener('selectionchange', () => {
            if (lines.whole && !isFirstCharSelected()) setWhole(false);
        });
        document.addEventListener('copy', (e) => {
            if (!isWholeSelected()) return;
            e.preventDefault();
            e.clipboardData.setData('text/plain', pageText());
            e.clipboardData.setData('text/html', pageHtml());
        });
        document.addEventListener(
            'keydown',
            (e) => {
                const ctrl = (e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey;
                if (ctrl && e.code === 'KeyA') {
                    e.preventDefault();
                    window.tintwrSelectAll();
                } else if (
                    !(ctrl && (e.code === 'KeyC' || e.code === 'Insert')) &&
                    !/^(Control|Shift|Alt|Meta)/.test(e.key)
                ) {
                    setWhole(false);
                }
            },
            true,
        );
    }

    // Select All of the page; the whole page marked first, so that the
    // blocks out of view stay skipped.
    window.tintwrSelectAll = () => {
        if (lines && lines.first) {
            setWhole(true);
            const t = lines.first.node;
            getSelection().setBaseAndExtent(t, 0, t, t.length);
            return true;
        }
        document.execCommand('selectAll');
        return true;
    };

    const hold = new CSSStyleSheet();
    hold.replaceSync('html { display: none !important; }');
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, hold];
    document.addEventListener('DOMContentLoaded', () => {
        layOutNearViewOnly();
        document.adoptedStyleSheets = document.adoptedStyleSheets.filter((s) => s !== hold);
    });
})();
