// The editor's hold on the page it shows. It runs in a world of the editor's own beside the
// page's scripts, which can neither see nor call it; only the editor calls it.
//
// The page is kept as a mirror: the source parsed by the browser's own parser, each node of
// it tied to the node of the live page it stands for. A change of the source is parsed the
// same way and compared with the mirror; only the nodes whose source changed are touched in
// the live page, so whatever the page's scripts did elsewhere stays. A change that a load
// would show differently than a patch (a script, the head, the base address) or that cannot
// be placed with certainty (the page's scripts moved or replaced the nodes around it) asks
// for a load instead.
//
// Where each node stands in the source comes from a second parse that records positions,
// made only when asked for (the caret's element, a click that looks for its source).
import { parse } from 'parse5';

const HTML = 'http://www.w3.org/1999/xhtml';

let state = null; // { source, mirror, live: WeakMap mirror -> live, back: WeakMap live -> mirror }
let positions = null; // { of: WeakMap mirror element -> range, all: every range, formattingOpen }
const kReparseAfterMs = 800;
let reparse = 0;
let reparsePending = false;

function parseHtml(source) {
    return new DOMParser().parseFromString(source, 'text/html');
}

function tie(mirror, live) {
    state.live.set(mirror, live);
    state.back.set(live, mirror);
}

function sameKind(a, b) {
    return a.nodeType === b.nodeType && a.nodeName === b.nodeName &&
        (a.nodeType !== Node.TEXT_NODE && a.nodeType !== Node.COMMENT_NODE || a.data === b.data);
}

// Ties each node of the mirror to the live node it stands for. The page's scripts may have
// added nodes (skipped) or changed some (left untied: a change there loads the page).
function align(mirror, live) {
    tie(mirror, live);
    if (mirror.localName === 'noscript') return; // parsed as text in the page, as markup here
    const liveKids = live.childNodes;
    let j = 0;
    for (let m = mirror.firstChild; m; m = m.nextSibling) {
        let k = j;
        while (k < liveKids.length && !sameKind(m, liveKids[k])) ++k;
        if (k === liveKids.length) continue;
        align(m, liveKids[k]);
        j = k + 1;
    }
}

export function attach(source) {
    state = { source, mirror: parseHtml(source), live: new WeakMap(), back: new WeakMap() };
    positions = null;
    align(state.mirror.documentElement, document.documentElement);
    // The positions, which let a change be parsed alone, are taken once the page is shown.
    clearTimeout(reparse);
    reparse = setTimeout(() => {
        if (state && !positions) parsePositions();
    }, kReparseAfterMs);
    return true;
}

// --- Patching -------------------------------------------------------------------------------

class Reload extends Error {}

const made = { count: 0 }; // nodes the patch under way added
const parses = { part: 0, whole: 0 }; // how the changes were parsed

export function parseCounts() {
    return parses;
}

function reload(reason) {
    throw new Reload(reason);
}

const inHeadPatchable = (node) =>
    node.nodeType === Node.TEXT_NODE && !node.data.trim() ||
    node.nodeType === Node.COMMENT_NODE ||
    node.localName === 'style' ||
    node.localName === 'link' && /(^|\s)stylesheet(\s|$)/i.test(node.getAttribute('rel') || '');

function hasScriptParts(node) {
    if (node.nodeType !== Node.ELEMENT_NODE) return false;
    const risky = 'script, noscript, base';
    return node.matches(risky) || node.querySelector(risky) !== null;
}

function handlerAttributes(node) {
    if (node.nodeType !== Node.ELEMENT_NODE) return false;
    for (const el of [node, ...node.querySelectorAll('*')])
        for (const a of el.attributes)
            if (a.name.startsWith('on')) return true;
    return false;
}

function inHead(node) {
    for (let n = node; n; n = n.parentNode)
        if (n.localName === 'head' && n.namespaceURI === HTML) return true;
    return false;
}

function liveOf(mirror) {
    const live = state.live.get(mirror);
    if (!live) reload('a node the page has no match for');
    return live;
}

// The plan of a patch: a list of steps, made whole before any is taken, so a change that
// needs a load leaves the live page untouched.
function planNode(m, n, steps) {
    const live = liveOf(m);
    if (m.nodeType === Node.TEXT_NODE || m.nodeType === Node.COMMENT_NODE) {
        if (m.data === n.data) return;
        const parent = m.parentNode;
        if (parent && (parent.localName === 'script' || parent.localName === 'noscript'))
            reload('a script');
        if (inHead(m) && !inHeadPatchable(parent) && !inHeadPatchable(m)) reload('the head');
        if (live.data !== m.data) reload('text the page changed');
        steps.push(() => {
            live.data = n.data;
            m.data = n.data;
        });
        return;
    }
    if (m.nodeType !== Node.ELEMENT_NODE) reload('a document node');
    const name = m.localName;
    if (name === 'script' || name === 'noscript' || name === 'base') reload('a ' + name);
    if (name === 'template') reload('a template');
    planAttributes(m, n, live, steps);
    planChildren(m, n, live, steps);
}

function planAttributes(m, n, live, steps) {
    const names = new Set();
    for (const a of m.attributes) names.add(a.name);
    for (const a of n.attributes) names.add(a.name);
    // A load gives the attributes in the order of the source: where a name is added or taken
    // away, those from there on are set again, in that order.
    const kept = Array.prototype.filter.call(m.attributes, (a) => n.hasAttribute(a.name));
    let reorderFrom = 0;
    while (reorderFrom < kept.length && reorderFrom < n.attributes.length &&
           kept[reorderFrom].name === n.attributes[reorderFrom].name)
        ++reorderFrom;
    const reordered = new Set();
    if (reorderFrom < n.attributes.length && kept.length !== n.attributes.length ||
        reorderFrom < kept.length)
        for (let i = reorderFrom; i < n.attributes.length; ++i) reordered.add(n.attributes[i].name);
    for (const name of names) {
        const before = m.getAttributeNode(name);
        const after = n.getAttributeNode(name);
        if (before && after && before.value === after.value && !reordered.has(name)) continue;
        if (name.startsWith('on')) reload('an event handler');
        if (inHead(m) && !inHeadPatchable(m) && m.localName !== 'head') reload('the head');
        const liveValue = live.getAttribute(name);
        if (liveValue !== (before ? before.value : null)) reload('an attribute the page changed');
        if (!after || reordered.has(name))
            steps.push(() => {
                if (before) {
                    live.removeAttribute(before.name);
                    m.removeAttribute(before.name);
                }
            });
    }
    // Set in the source's order, after every removal.
    for (const after of n.attributes) {
        const before = m.getAttributeNode(after.name);
        if (before && before.value === after.value && !reordered.has(after.name)) continue;
        // As nodes, so that a name the parser takes and the DOM's methods refuse is set too.
        steps.push(() => {
            live.setAttributeNode(document.importNode(after, false));
            m.setAttributeNode(after.cloneNode(false));
        });
    }
}

function planChildren(mp, np, lp, steps) {
    const mk = mp.childNodes;
    const nk = np.childNodes;
    let a = 0;
    let mEnd = mk.length;
    let nEnd = nk.length;
    while (a < mEnd && a < nEnd && mk[a].isEqualNode(nk[a])) ++a;
    while (mEnd > a && nEnd > a && mk[mEnd - 1].isEqualNode(nk[nEnd - 1])) {
        --mEnd;
        --nEnd;
    }
    if (a === mEnd && a === nEnd) return;
    const old = Array.prototype.slice.call(mk, a, mEnd);
    const added = Array.prototype.slice.call(nk, a, nEnd);
    if (old.length === added.length && old.every((m, i) => m.nodeName === added[i].nodeName)) {
        old.forEach((m, i) => planNode(m, added[i], steps));
        return;
    }
    // The nodes between the last unchanged one before and the first unchanged one after are
    // replaced. The live page must hold exactly those nodes there, in that order.
    const head = inHead(mp) || mp.localName === 'head';
    for (const node of old.concat(added)) {
        if (hasScriptParts(node)) reload('a script');
        if (head && !inHeadPatchable(node)) reload('the head');
        if (handlerAttributes(node)) reload('an event handler');
    }
    if (added.some((node) => node.nodeType === Node.ELEMENT_NODE &&
                   (node.localName === 'body' || node.localName === 'head')))
        reload('the page\'s frame');
    const before = a > 0 ? liveOf(mk[a - 1]) : null;
    const after = mEnd < mk.length ? liveOf(mk[mEnd]) : null;
    const mirrorAfter = mEnd < mk.length ? mk[mEnd] : null;
    const liveOld = old.map(liveOf);
    let cursor = before ? before.nextSibling : lp.firstChild;
    for (const live of liveOld) {
        if (cursor !== live) reload('nodes the page moved');
        cursor = cursor.nextSibling;
    }
    if (cursor !== after) reload('nodes the page added');
    if (before && before.parentNode !== lp || after && after.parentNode !== lp)
        reload('nodes the page moved');
    steps.push(() => {
        for (const live of liveOld) live.remove();
        for (const m of old) m.remove();
        made.count += added.length;
        for (const n of added) {
            const live = document.importNode(n, true);
            lp.insertBefore(live, after);
            mp.insertBefore(n, mirrorAfter);
            tieTree(n, live);
        }
    });
}

function tieTree(mirror, live) {
    tie(mirror, live);
    for (let m = mirror.firstChild, l = live.firstChild; m && l; m = m.nextSibling, l = l.nextSibling)
        tieTree(m, l);
}

function doctypeOf(doc) {
    const d = doc.doctype;
    return d ? [d.name, d.publicId, d.systemId].join('\n') : null;
}

function templatesOf(doc) {
    return Array.prototype.map.call(doc.querySelectorAll('template'), (t) => t.innerHTML).join('\0');
}

// The characters the old and the new text share before and after the change.
function sharedEnds(old, source) {
    let head = 0;
    const shorter = Math.min(old.length, source.length);
    while (head < shorter && old.charCodeAt(head) === source.charCodeAt(head)) ++head;
    let tail = 0;
    while (tail < shorter - head &&
           old.charCodeAt(old.length - 1 - tail) === source.charCodeAt(source.length - 1 - tail))
        ++tail;
    return [head, tail];
}

// Elements whose content a parse of that content alone builds as the whole page's parse does,
// when every element around them is one of these too: none is a scope's boundary, a
// formatting element, a table's part, or one that a later start tag closes.
const kPlainBlocks = new Set(['div', 'section', 'article', 'main', 'header', 'footer', 'nav',
                              'aside', 'blockquote', 'figure', 'ul', 'ol', 'dl', 'details',
                              'center', 'address', 'hgroup', 'fieldset']);
const kFormatting = new Set(['a', 'b', 'big', 'code', 'em', 'font', 'i', 'nobr', 's', 'small',
                             'strike', 'strong', 'tt', 'u']);
// Open at the end of a content, these change what the element's end tag does.
const kOpenAtEndChanges = new Set([...kFormatting, 'table', 'caption', 'colgroup', 'tbody',
                                   'thead', 'tfoot', 'tr', 'td', 'th', 'select', 'optgroup',
                                   'option', 'template', 'applet', 'object', 'marquee', 'svg',
                                   'math', 'form', 'button']);
const kEnd = 'larkspire-end';

// The parse of the new text for an element whose content holds the whole change, made of that
// content alone: a fraction of the page's parse. Null where that might not build what the
// page's parse builds: then the page is parsed whole.
function parseContent(old, source, head, tail) {
    if (!positions) return null;
    const oldEnd = old.length - tail;
    // The deepest plain block whose content holds the change.
    let element = null;
    for (let m = state.mirror.body && state.mirror.body.firstElementChild; m;) {
        const r = positions.of.get(m);
        if (r && r[2] <= head && oldEnd <= r[3]) {
            if (!kPlainBlocks.has(m.localName) || m.namespaceURI !== HTML) break;
            element = m;
            m = m.firstElementChild;
            continue;
        }
        if (r && r[0] > head) break;
        m = m.nextElementSibling;
    }
    if (!element) return null;
    const range = positions.of.get(element);
    // Every element in it has its source in it, from the parse with positions: none came from
    // outside (a formatting element carried on from before), none was made by a patch.
    const inside = element.getElementsByTagName('*');
    for (const m of inside) {
        const r = positions.of.get(m);
        if (!r || r[0] < range[2] || r[1] > range[3]) return null;
    }
    // No formatting element before it is still open, to be carried on into the content.
    for (const r of positions.formattingOpen) if (r[0] < range[0]) return null;
    const content = source.slice(range[2], range[3] + (source.length - old.length));
    // A form carries on past its element; a template's content is not compared.
    if (/<\/?(form|body|html|head|frameset|template)[\s/>]/i.test(content)) return null;
    // The content is parsed inside the same elements, with the page's doctype, as the page's
    // parse meets it; and must end where text may start (not in a tag, a comment or a raw text
    // element), inside the element still, with nothing open that would change what the end tag
    // does.
    const chain = [];
    for (let n = element; n && n.localName !== 'body'; n = n.parentNode) chain.unshift(n.localName);
    const doctype = state.mirror.doctype
        ? new XMLSerializer().serializeToString(state.mirror.doctype) : '';
    const doc = parseHtml(doctype + '<body>' + chain.map((name) => '<' + name + '>').join('') +
                          content + '<span ' + kEnd + '></span>');
    let parsed = doc.body;
    for (const name of chain) {
        parsed = parsed.firstElementChild;
        if (!parsed || parsed.localName !== name) return null;
    }
    const end = doc.querySelector('span[' + kEnd + ']');
    if (!end || end.attributes.length !== 1 || !parsed.contains(end)) return null;
    for (let n = end.parentNode; n !== parsed; n = n.parentNode)
        if (kOpenAtEndChanges.has(n.localName) || n.namespaceURI !== HTML) return null;
    end.remove();
    return { element, parsed };
}

function patchTo(source) {
    if (!state) return { reload: 'not attached', source };
    if (source === state.source) return { patched: true };
    const old = state.source;
    const [head, tail] = sharedEnds(old, source);
    const steps = [];
    made.count = 0;
    try {
        const part = parseContent(old, source, head, tail);
        ++parses[part ? 'part' : 'whole'];
        if (part) {
            planChildren(part.element, part.parsed, liveOf(part.element), steps);
        } else {
            const next = parseHtml(source);
            if (doctypeOf(next) !== doctypeOf(state.mirror)) reload('the doctype');
            if (templatesOf(next) !== templatesOf(state.mirror)) reload('a template');
            planNode(state.mirror.documentElement, next.documentElement, steps);
        }
    } catch (e) {
        if (!(e instanceof Reload)) throw e;
        state = null;
        positions = null;
        return { reload: e.message, source };
    }
    for (const step of steps) step();
    movePositions(head, old.length - head - tail, source.length - head - tail, made.count > 0);
    state.source = source;
    return { patched: true };
}

// Each change is the whole new source, or [start, removed, added, length]: from start on,
// removed characters gave way to added, leaving a text of length characters.
export function update(changes) {
    try {
        return applyChanges(changes);
    } catch (e) {
        // A fault of the map's own: the page is loaded anew, from the text it had come to.
        const source = state && state.next;
        state = null;
        positions = null;
        return source === undefined ? { reload: String(e) } : { reload: String(e), source };
    }
}

function applyChanges(changes) {
    if (!state) return { reload: 'not attached' };
    let source = state.source;
    for (const c of changes) {
        if (typeof c === 'string') {
            source = c;
            continue;
        }
        const [start, removed, added, length] = c;
        if (start + removed > source.length || source.length - removed + added.length !== length) {
            state = null;
            return { reload: 'out of step' };
        }
        source = source.slice(0, start) + added + source.slice(start + removed);
    }
    state.next = source;
    return patchTo(source);
}

export function attached() {
    return state !== null;
}

// True once the page's positions are known for every element, so a change can be parsed alone.
export function positionsKnown() {
    return positions !== null && !reparsePending;
}

export function serialize() {
    return new XMLSerializer().serializeToString(document);
}

// --- Positions ------------------------------------------------------------------------------
//
// Each element of the mirror has the range of its source, [start, end), from the parse with
// positions. A patch moves the ranges after the change by what it added or took away, so the
// caret's element is found at once while the author types; elements a patch made have none
// until the page is parsed again, which waits until the author pauses.


function alignPositions(mirror, element, ranges) {
    const at = element.sourceCodeLocation;
    if (at) {
        // The element's start, end, and where its content starts and ends (-1 without an end
        // tag of its own).
        const range = [at.startOffset, at.endOffset, at.startTag ? at.startTag.endOffset : -1,
                       at.endTag ? at.endTag.startOffset : -1];
        ranges.of.set(mirror, range);
        ranges.all.push(range);
        if (!at.endTag && kFormatting.has(element.tagName)) ranges.formattingOpen.push(range);
    }
    if (mirror.localName === 'template') return;
    const kids = element.childNodes || [];
    let j = 0;
    for (let m = mirror.firstChild; m; m = m.nextSibling) {
        if (m.nodeType !== Node.ELEMENT_NODE) continue;
        let k = j;
        while (k < kids.length && (kids[k].tagName === undefined || kids[k].tagName !== m.localName))
            ++k;
        if (k === kids.length) continue;
        alignPositions(m, kids[k], ranges);
        j = k + 1;
    }
}

function parsePositions() {
    clearTimeout(reparse);
    reparsePending = false;
    const root = parse(state.source, { sourceCodeLocationInfo: true, scriptingEnabled: true });
    const html = root.childNodes.find((n) => n.tagName === 'html');
    positions = { of: new WeakMap(), all: [], formattingOpen: [] };
    if (html) alignPositions(state.mirror.documentElement, html, positions);
}

function positioned() {
    if (!state) return null;
    if (!positions) parsePositions();
    return positions;
}

// The source changed from start on: removed characters gave way to added.
function movePositions(start, removed, added, madeNodes) {
    if (!positions) return;
    const end = start + removed;
    const by = added - removed;
    const move = (offset) => (offset >= end ? offset + by : offset > start ? Math.min(offset, start + added) : offset);
    for (const range of positions.all)
        for (let i = 0; i < 4; ++i)
            if (range[i] >= 0) range[i] = move(range[i]);
    if (madeNodes) {
        clearTimeout(reparse);
        reparsePending = true;
        reparse = setTimeout(() => {
            if (state) parsePositions();
        }, kReparseAfterMs);
    }
}

// The deepest element of the mirror's body whose source holds offset.
function mirrorAt(offset) {
    const p = positioned();
    const body = state.mirror.body;
    if (!p || !body) return null;
    const range = p.of.get(body);
    if (range && (offset < range[0] || offset > range[1])) return null;
    const head = p.of.get(state.mirror.head);
    if (head && head[0] <= offset && offset <= head[1]) return null;
    let found = body;
    for (;;) {
        let next = null;
        for (let m = found.firstElementChild; m; m = m.nextElementSibling) {
            const r = p.of.get(m);
            if (!r) continue;
            if (r[0] < offset && offset < r[1]) {
                next = m;
                break;
            }
            if (r[0] >= offset) break;
        }
        if (!next) return found;
        found = next;
    }
}

// The frame of the caret's element in the view's coordinates, brought into view when it lies
// outside it; no name when there is none to show. Asked again when the positions of elements a
// patch made are still to come.
export function outline(offset, bringIntoView) {
    const mirror = state ? mirrorAt(offset) : null;
    const live = mirror ? state.live.get(mirror) : null;
    if (!live || !live.isConnected || !live.getBoundingClientRect)
        return { name: '', again: reparsePending };
    let r = live.getBoundingClientRect();
    const outside = r.bottom < 0 || r.top > innerHeight || r.right < 0 || r.left > innerWidth;
    if (bringIntoView && outside) {
        live.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        r = live.getBoundingClientRect();
    }
    return { x: r.left, y: r.top, width: r.width, height: r.height, name: live.localName,
             again: reparsePending };
}

// Where the source of the element at (x, y) in the view starts: the offset of its start tag's
// '<', from the nearest element that has a source; -1 for none.
export function sourceAt(x, y) {
    const p = positioned();
    if (!p) return -1;
    for (let n = document.elementFromPoint(x, y); n; n = n.parentNode) {
        const mirror = state.back.get(n);
        const range = mirror && state.live.get(mirror) === n ? p.of.get(mirror) : null;
        if (range) return range[0];
    }
    return -1;
}

// The map's parse of the page (positions, tied to the mirror's elements), and the bare parse
// it is made of, in milliseconds: the best of three of each, taken in turns.
export function timeMapParse() {
    if (!state) return null;
    let map = Infinity;
    let bare = Infinity;
    for (let i = 0; i < 3; ++i) {
        let t = performance.now();
        parse(state.source);
        bare = Math.min(bare, performance.now() - t);
        t = performance.now();
        parsePositions();
        map = Math.min(map, performance.now() - t);
    }
    return { map, bare };
}

// The html5lib tree-construction dump of source as the map's parse builds it.
export function dumpTree(source, scriptingEnabled) {
    const out = [];
    const ns = { 'http://www.w3.org/2000/svg': 'svg ', 'http://www.w3.org/1998/Math/MathML': 'math ' };
    const attrNs = {
        'http://www.w3.org/1999/xlink': 'xlink ',
        'http://www.w3.org/XML/1998/namespace': 'xml ',
        'http://www.w3.org/2000/xmlns/': 'xmlns ',
    };
    const walk = (node, depth) => {
        for (const n of node.childNodes) {
            const pad = '| ' + '  '.repeat(depth);
            if (n.nodeName === '#documentType') {
                let s = '<!DOCTYPE ' + n.name;
                if (n.publicId || n.systemId) s += ` "${n.publicId}" "${n.systemId}"`;
                out.push(pad + s + '>');
            } else if (n.nodeName === '#comment') {
                out.push(`${pad}<!-- ${n.data} -->`);
            } else if (n.nodeName === '#text') {
                out.push(`${pad}"${n.value}"`);
            } else {
                out.push(`${pad}<${ns[n.namespaceURI] || ''}${n.tagName}>`);
                n.attrs.map((a) => [((a.namespace && attrNs[a.namespace]) || '') + a.name, a.value])
                    .sort((x, y) => (x[0] < y[0] ? -1 : x[0] > y[0] ? 1 : 0))
                    .forEach(([name, v]) => out.push(`| ${'  '.repeat(depth + 1)}${name}="${v}"`));
                if (n.tagName === 'template' && n.content) {
                    out.push(`| ${'  '.repeat(depth + 1)}content`);
                    walk(n.content, depth + 2);
                } else {
                    walk(n, depth + 1);
                }
            }
        }
    };
    walk(parse(source, { scriptingEnabled }), 0);
    return out.join('\n');
}
