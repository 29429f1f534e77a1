// The live preview: the module's span tags laid out in blocks of lines.
// A change marks the lines it touched, and only the blocks that hold them
// are made again, and of those only the ones near the view, whose tags
// alone are asked of the module: a block away from it keeps what it showed
// until it comes near. So a keystroke costs one block, a change of every
// colour a screenful, and a large text shows its first screen at once.

const LINES_PER_BLOCK = 8;

export class Preview {
    // tagsOf(first, end): the tags of those lines of the latest change.
    constructor(element, tagsOf) {
        this.element = element;
        this.tagsOf = tagsOf;
        this.lines = []; // each line's tags, without its <br>; null until asked for
        this.blocks = []; // { node, index, dirty, near, filled }
        this.byNode = new WeakMap();
        this.lineHeight = 20;
        this.style = '';
        this.observer = new IntersectionObserver((entries) => this.onVisible(entries), {
            root: element,
            rootMargin: '64px 0px',
        });
    }

    // Sets the page's look; true when it changed.
    // family: a CSS font-family value (the module's, escaped as the page's).
    setStyle({ background, family, points, weight = 0, italic = false }) {
        const key = JSON.stringify([background, family, points, weight, italic]);
        if (key === this.style) return false;
        this.style = key;
        this.element.style.backgroundColor = background;
        this.element.style.fontFamily = family && family !== "''" ? `${family}, monospace` : 'monospace';
        this.element.style.fontSize = `${points}pt`;
        // A weight of 0 is the face's normal one, as on the desktop.
        this.element.style.fontWeight = weight >= 1 && weight <= 1000 ? String(weight) : 'normal';
        this.element.style.fontStyle = italic ? 'italic' : 'normal';
        this.lineHeight = Math.max(8, Math.round(points * 1.6));
        // A block the browser skips stands in with its lines' height, so
        // that the ones before the view need no layout to place it.
        this.element.style.setProperty('--block-height', `${LINES_PER_BLOCK * this.lineHeight}px`);
        return true;
    }

    // The lines from first on, removed of them, became added new lines.
    change({ first, removed, added }) {
        if (removed === 0 && added === 0) return 0;
        this.lines = this.lines.slice(0, first).concat(new Array(added).fill(null), this.lines.slice(first + removed));
        const count = Math.ceil(this.lines.length / LINES_PER_BLOCK);
        while (this.blocks.length < count) {
            const node = document.createElement('div');
            node.className = 'block';
            this.element.appendChild(node);
            const block = { node, index: this.blocks.length, dirty: true, near: false, filled: false };
            this.blocks.push(block);
            this.byNode.set(node, block);
            this.observer.observe(node);
        }
        while (this.blocks.length > count) {
            const block = this.blocks.pop();
            this.observer.unobserve(block.node);
            block.node.remove();
        }
        // A change of the line count moves every later line to another block.
        const from = Math.floor(first / LINES_PER_BLOCK);
        const to = removed === added ? Math.floor((first + Math.max(added, 1) - 1) / LINES_PER_BLOCK) : count - 1;
        let made = 0;
        for (let b = from; b <= to && b < count; ++b) {
            const block = this.blocks[b];
            block.dirty = true;
            if (block.near || b === 0) {
                this.show(block);
                ++made;
            } else if (!block.filled) {
                this.placehold(block);
            }
        }
        return made;
    }

    clear() { this.change({ first: 0, removed: this.lines.length, added: 0 }); }

    linesOf(b) { return this.lines.slice(b * LINES_PER_BLOCK, (b + 1) * LINES_PER_BLOCK); }

    show(block) {
        const first = block.index * LINES_PER_BLOCK;
        const end = Math.min(first + LINES_PER_BLOCK, this.lines.length);
        if (this.lines.slice(first, end).includes(null)) this.tagsOf(first, end).forEach((tags, i) => { this.lines[first + i] = tags; });
        block.node.innerHTML = this.linesOf(block.index).join('<br>') + '<br>';
        block.node.style.minHeight = '';
        block.dirty = false;
        block.filled = true;
    }

    // A block not yet shown stands in with the height its lines will have.
    placehold(block) {
        block.node.style.minHeight = `${this.linesOf(block.index).length * this.lineHeight}px`;
    }

    onVisible(entries) {
        for (const entry of entries) {
            const block = this.byNode.get(entry.target);
            if (!block) continue;
            block.near = entry.isIntersecting;
            if (block.near && block.dirty) this.show(block);
        }
    }
}
