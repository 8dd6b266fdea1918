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
let positions = null; // { source, byMirror, byParsed: mirror <-> parse5 element, root }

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
    return true;
}

// --- Patching -------------------------------------------------------------------------------

class Reload extends Error {}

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
                    live.removeAttributeNS(before.namespaceURI, before.localName);
                    m.removeAttributeNS(before.namespaceURI, before.localName);
                }
            });
    }
    // Set in the source's order, after every removal.
    for (const after of n.attributes) {
        const before = m.getAttributeNode(after.name);
        if (before && before.value === after.value && !reordered.has(after.name)) continue;
        steps.push(() => {
            live.setAttributeNS(after.namespaceURI, after.name, after.value);
            m.setAttributeNS(after.namespaceURI, after.name, after.value);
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

function patchTo(source) {
    if (!state) return { reload: 'not attached', source };
    if (source === state.source) return { patched: true };
    const next = parseHtml(source);
    const steps = [];
    try {
        if (doctypeOf(next) !== doctypeOf(state.mirror)) reload('the doctype');
        if (templatesOf(next) !== templatesOf(state.mirror)) reload('a template');
        planNode(state.mirror.documentElement, next.documentElement, steps);
    } catch (e) {
        if (!(e instanceof Reload)) throw e;
        state = null;
        positions = null;
        return { reload: e.message, source };
    }
    for (const step of steps) step();
    state.source = source;
    return { patched: true };
}

// Each change is the whole new source, or [start, removed, added, length]: from start on,
// removed characters gave way to added, leaving a text of length characters.
export function update(changes) {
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
    return patchTo(source);
}

export function attached() {
    return state !== null;
}

export function serialize() {
    return new XMLSerializer().serializeToString(document);
}

// --- Positions ------------------------------------------------------------------------------

function alignPositions(mirror, element, byMirror, byParsed) {
    byMirror.set(mirror, element);
    byParsed.set(element, mirror);
    if (mirror.localName === 'template') return;
    const kids = element.childNodes || [];
    let j = 0;
    for (let m = mirror.firstChild; m; m = m.nextSibling) {
        if (m.nodeType !== Node.ELEMENT_NODE) continue;
        let k = j;
        while (k < kids.length && (kids[k].tagName === undefined || kids[k].tagName !== m.localName))
            ++k;
        if (k === kids.length) continue;
        alignPositions(m, kids[k], byMirror, byParsed);
        j = k + 1;
    }
}

function positioned() {
    if (!state) return null;
    if (!positions || positions.source !== state.source) {
        const root = parse(state.source, { sourceCodeLocationInfo: true, scriptingEnabled: true });
        const html = root.childNodes.find((n) => n.tagName === 'html');
        const byMirror = new WeakMap();
        const byParsed = new WeakMap();
        if (html) alignPositions(state.mirror.documentElement, html, byMirror, byParsed);
        positions = { source: state.source, byMirror, byParsed, root: html };
    }
    return positions;
}

function rangeOf(element) {
    const at = element.sourceCodeLocation;
    return at ? [at.startOffset, at.endOffset] : null;
}

// The deepest element of the parse whose source holds offset.
function parsedAt(element, offset) {
    for (const kid of element.childNodes || []) {
        if (kid.tagName === undefined) continue;
        const range = rangeOf(kid);
        if (range && range[0] < offset && offset < range[1]) return parsedAt(kid, offset);
        if (range && range[0] >= offset) break;
    }
    return element;
}

// The live element whose source holds the caret at offset, or null outside the body.
function liveAt(offset) {
    const p = positioned();
    if (!p || !p.root) return null;
    const parsed = parsedAt(p.root, offset);
    if (!parsed || parsed.tagName === 'html' || parsed.tagName === 'head') return null;
    const mirror = p.byParsed.get(parsed);
    if (!mirror) return null;
    let inBody = false;
    for (let n = mirror; n; n = n.parentNode)
        if (n.localName === 'body') inBody = true;
    if (!inBody) return null;
    const live = state.live.get(mirror);
    return live && live.isConnected ? live : null;
}

// The frame of the caret's element in the view's coordinates, brought into view when it lies
// outside it; null when there is none to show.
export function outline(offset, bringIntoView) {
    const live = liveAt(offset);
    if (!live || !live.getBoundingClientRect) return null;
    let r = live.getBoundingClientRect();
    const outside = r.bottom < 0 || r.top > innerHeight || r.right < 0 || r.left > innerWidth;
    if (bringIntoView && outside) {
        live.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        r = live.getBoundingClientRect();
    }
    return { x: r.left, y: r.top, width: r.width, height: r.height, name: live.localName };
}

// Where the source of the element at (x, y) in the view starts: the offset of its start tag's
// '<', from the nearest element that has a source; -1 for none.
export function sourceAt(x, y) {
    const p = positioned();
    if (!p) return -1;
    for (let n = document.elementFromPoint(x, y); n; n = n.parentNode) {
        const mirror = state.back.get(n);
        const parsed = mirror && state.live.get(mirror) === n ? p.byMirror.get(mirror) : null;
        const at = parsed && parsed.sourceCodeLocation;
        if (at && at.startTag) return at.startTag.startOffset;
    }
    return -1;
}

// The map's parse of the page, and the bare parse it is made of, in milliseconds.
export function timeMapParse() {
    if (!state) return null;
    let t = performance.now();
    parse(state.source);
    const bare = performance.now() - t;
    positions = null;
    t = performance.now();
    positioned();
    return { map: performance.now() - t, bare };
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
