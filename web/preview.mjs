// The live preview: the module's span tags laid out in blocks of lines.
// Only the blocks whose tags changed are replaced, and a block's tags are
// parsed only when it comes near the view, so that a keystroke costs one
// block and a large text shows its first screen at once.

const LINES_PER_BLOCK = 32;
const LINE_END = '<br>\r\n';

export class Preview {
    constructor(element) {
        this.element = element;
        this.blocks = []; // { node, html, shown, lines }
        this.byNode = new WeakMap();
        this.lineHeight = 20;
        this.observer = new IntersectionObserver((entries) => this.onVisible(entries), {
            root: element,
            rootMargin: '800px 0px',
        });
    }

    setStyle({ background, face, points }) {
        this.element.style.backgroundColor = background;
        this.element.style.fontFamily = face ? `"${face.replace(/["\\]/g, '\\$&')}", monospace` : 'monospace';
        this.element.style.fontSize = `${points}pt`;
        this.lineHeight = Math.max(8, Math.round(points * 1.6));
    }

    // tags: the span (or font) tags text, lines ended by <br> CR LF.
    update(tags) {
        const lines = tags.split(LINE_END);
        if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
        const count = Math.ceil(lines.length / LINES_PER_BLOCK);
        let changed = 0;
        for (let b = 0; b < count; ++b) {
            const part = lines.slice(b * LINES_PER_BLOCK, (b + 1) * LINES_PER_BLOCK);
            const html = part.join('<br>') + '<br>';
            let block = this.blocks[b];
            if (!block) {
                const node = document.createElement('div');
                node.className = 'block';
                this.element.appendChild(node);
                block = { node, html: null, shown: false, lines: 0 };
                this.blocks.push(block);
                this.byNode.set(node, block);
                this.observer.observe(node);
            }
            if (block.html === html) continue;
            ++changed;
            block.html = html;
            block.lines = part.length;
            if (block.shown || b === 0) this.show(block);
            else this.placehold(block);
        }
        while (this.blocks.length > count) {
            const block = this.blocks.pop();
            this.observer.unobserve(block.node);
            block.node.remove();
        }
        return changed;
    }

    clear() { this.update(''); }

    show(block) {
        block.node.innerHTML = block.html;
        block.node.style.minHeight = '';
        block.shown = true;
    }

    placehold(block) {
        block.node.textContent = '';
        block.node.style.minHeight = `${block.lines * this.lineHeight}px`;
        block.shown = false;
    }

    onVisible(entries) {
        for (const entry of entries) {
            if (!entry.isIntersecting) continue;
            const block = this.byNode.get(entry.target);
            if (block && !block.shown && block.html !== null) this.show(block);
        }
    }
}
