// Reading a KSeF document: file → checked XML text → plain object tree, plus small accessors
// that hide the parser's "one child is a value, several are an array" convention.

import { readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { InputError } from './errors.mjs';
import { oneLine } from './format.mjs';

export const FA3_NAMESPACE = 'http://crd.gov.pl/wzor/2025/06/25/13775/';
export const FA2_NAMESPACE = 'http://crd.gov.pl/wzor/2023/06/29/12648/';
const UPO_NAMESPACE_RE = /^http:\/\/upo\.schematy\.mf\.gov\.pl\/KSeF\/v(4-\d+)$/;

export const FA3_CODE = 'FA (3)';
export const FA2_CODE = 'FA (2)';
const CODE_BY_NAMESPACE = { [FA3_NAMESPACE]: FA3_CODE, [FA2_NAMESPACE]: FA2_CODE };

const require = createRequire(import.meta.url);

// Bounds that keep one run short and small whatever the file holds. KSeF documents stay far below
// them: an invoice file is at most a few megabytes, the schema nests about ten levels deep, allows
// 10 000 invoice lines, and no text field longer than 3 500 characters. Laying out takes time in
// proportion to the elements drawn, and a single text longer than a few pages takes time that
// grows with the square of its length, so such input is refused before any work on it.
export const MAX_FILE_BYTES = 5 * 1024 * 1024;
export const MAX_ELEMENTS = 20000;
export const MAX_DEPTH = 40;
export const MAX_TEXT_LENGTH = 20000;

const MB = 1024 * 1024;

function megabytes(bytes) {
    return `${(bytes / MB).toFixed(1).replace('.', ',')} MB`;
}

/** Reads the file as UTF-8 text (KSeF documents are UTF-8 only); a BOM is dropped. */
export function readXmlFile(path) {
    let bytes;
    try {
        const size = statSync(path).size;
        if (size > MAX_FILE_BYTES) {
            throw new InputError(`plik "${path}" jest za duży (${megabytes(size)}); generator przyjmuje dokumenty do ${megabytes(MAX_FILE_BYTES)}`);
        }
        bytes = readFileSync(path);
    } catch (err) {
        if (err instanceof InputError) {
            throw err;
        }
        const reason = err.code === 'ENOENT' ? 'plik nie istnieje' : err.code === 'EISDIR' ? 'to jest folder' : err.code;
        throw new InputError(`nie można odczytać pliku "${path}": ${reason}`);
    }
    let text;
    try {
        text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
        throw new InputError(`plik "${path}" nie jest zapisany w kodowaniu UTF-8`);
    }
    return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

/** "wiersz 3, kolumna 14" of a position in the text. */
function position(xml, index) {
    let line = 1;
    let start = 0;
    for (let i = xml.indexOf('\n'); i >= 0 && i < index; i = xml.indexOf('\n', i + 1)) {
        line++;
        start = i + 1;
    }
    return `wiersz ${line}, kolumna ${index - start + 1}`;
}

// Characters that XML 1.0 does not allow, written directly or as character references.
const FORBIDDEN_CHAR = /[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]|&#(?:x([0-9a-fA-F]+)|([0-9]+));/g;

function isXmlChar(code) {
    return code === 0x9 || code === 0xa || code === 0xd || (code >= 0x20 && code <= 0xd7ff) ||
        (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
}

function codePoint(code) {
    return `U+${code.toString(16).toUpperCase().padStart(4, '0')}`;
}

// Markup in document order: comments, CDATA sections and processing instructions (skipped), a
// declaration such as DOCTYPE (group 1), or a tag: end mark (group 2), name (3), self-closing (4).
const MARKUP = /<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>|<\?[\s\S]*?\?>|<!([A-Za-z]*)|<(\/?)([^\s>/]+)(?:[^>"']|"[^"]*"|'[^']*')*?(\/?)>/g;

/**
 * Refuses, before the document is parsed, what no KSeF document holds and what would make a run
 * long or large: a DOCTYPE (its entities can multiply the text without bound), characters that
 * XML does not allow, nesting, element counts or single texts beyond the bounds above.
 */
export function checkBounds(xml, path) {
    FORBIDDEN_CHAR.lastIndex = 0;
    for (let m; (m = FORBIDDEN_CHAR.exec(xml)); ) {
        const code = m[1] !== undefined ? parseInt(m[1], 16) : m[2] !== undefined ? parseInt(m[2], 10) : m[0].charCodeAt(0);
        if (m[0].length === 1 || !isXmlChar(code)) {
            throw new InputError(`plik "${path}" zawiera znak niedozwolony w XML: ${codePoint(code)} (${position(xml, m.index)})`);
        }
    }
    const open = [];
    let elements = 0;
    let textStart = 0;
    MARKUP.lastIndex = 0;
    for (let m; (m = MARKUP.exec(xml)); ) {
        if (m.index - textStart > MAX_TEXT_LENGTH || m[0].length > MAX_TEXT_LENGTH) {
            const where = open.length ? `element ${open[open.length - 1]}` : position(xml, textStart);
            throw new InputError(`plik "${path}": ${where} ma tekst dłuższy niż ${MAX_TEXT_LENGTH} znaków; dokument KSeF takiego nie zawiera`);
        }
        textStart = m.index + m[0].length;
        if (m[1] !== undefined) {
            throw new InputError(`plik "${path}" zawiera deklarację <!${m[1]}> (${position(xml, m.index)}); dokumenty KSeF jej nie mają`);
        }
        if (m[3] === undefined) {
            continue;
        }
        if (m[2]) {
            open.pop();
            continue;
        }
        if (++elements > MAX_ELEMENTS) {
            throw new InputError(`plik "${path}" ma ponad ${MAX_ELEMENTS} elementów XML; generator rysuje dokumenty do tej wielkości (faktury do ok. 2000 pozycji)`);
        }
        if (!m[4]) {
            open.push(m[3]);
            if (open.length > MAX_DEPTH) {
                throw new InputError(`plik "${path}": elementy zagnieżdżone głębiej niż ${MAX_DEPTH} poziomów (${position(xml, m.index)})`);
            }
        }
    }
}

/** Name, prefix and namespace of the root element, read from its start tag. */
export function rootInfo(xml) {
    const after = (from, token) => {
        const at = from < 0 ? -1 : xml.indexOf(token, from);
        return at < 0 ? -1 : at + token.length;
    };
    let i = 0;
    for (;;) {
        const lt = xml.indexOf('<', i);
        if (lt < 0) {
            return null;
        }
        if (xml.startsWith('<?', lt)) {
            i = after(lt, '?>');
        } else if (xml.startsWith('<!--', lt)) {
            i = after(lt, '-->');
        } else if (xml.startsWith('<!', lt)) {
            const gt = xml.indexOf('>', lt);
            const bracket = xml.indexOf('[', lt);
            i = bracket >= 0 && bracket < gt ? after(after(bracket, ']'), '>') : after(lt, '>');
        } else {
            const m = /^<([A-Za-z_][\w.-]*:)?([A-Za-z_][\w.-]*)([^>]*)>/.exec(xml.slice(lt, lt + 8192));
            if (!m) {
                return null;
            }
            const prefix = m[1] ? m[1].slice(0, -1) : '';
            const attr = prefix ? `xmlns:${prefix}` : 'xmlns';
            const ns = new RegExp(`(?:^|\\s)${attr.replace('.', '\\.')}\\s*=\\s*(["'])(.*?)\\1`).exec(m[3]);
            return { name: m[2], namespace: ns ? ns[2] : '' };
        }
        if (i <= 0) {
            return null;
        }
    }
}

const fxp = require('fast-xml-parser');
const validator = fxp.XMLValidator;
const parser = new fxp.XMLParser({
    removeNSPrefix: true,
    ignoreAttributes: false,
    attributeNamePrefix: '@_',
    parseTagValue: false,
    parseAttributeValue: false,
    trimValues: true,
    htmlEntities: true,
    ignoreDeclaration: true,
    ignorePiTags: true,
});

/**
 * Parses and identifies a document. Answers { type: 'invoice', code: 'FA (3)' | 'FA (2)', root }
 * or { type: 'upo', version: '4-3' | '4-2' | …, root }. Anything else is an InputError.
 */
export function parseDocument(xml, path) {
    checkBounds(xml, path);
    const check = validator.validate(xml);
    if (check !== true) {
        const e = check.err;
        throw new InputError(`plik "${path}" nie jest poprawnym XML (wiersz ${e.line}, kolumna ${e.col}): ${oneLine(e.msg)}`);
    }
    const info = rootInfo(xml);
    if (!info) {
        throw new InputError(`plik "${path}" nie zawiera elementu głównego`);
    }
    let tree;
    try {
        tree = parser.parse(xml);
    } catch (err) {
        throw new InputError(`plik "${path}" nie jest poprawnym XML: ${oneLine(err.message)}`);
    }
    const root = tree[info.name];
    if (info.name === 'Faktura' && root && typeof root === 'object') {
        const declared = attribute(node(node(root, 'Naglowek'), 'KodFormularza'), 'kodSystemowy');
        const code = declared || CODE_BY_NAMESPACE[info.namespace] || '';
        if (code !== FA3_CODE && code !== FA2_CODE) {
            const shown = declared || info.namespace || 'brak';
            throw new InputError(`plik "${path}": nieobsługiwany rodzaj faktury (kod formularza: ${shown})`);
        }
        if (!node(root, 'Fa') || typeof node(root, 'Fa') !== 'object') {
            throw new InputError(`plik "${path}": faktura bez części Fa`);
        }
        return { type: 'invoice', code, root };
    }
    const upo = UPO_NAMESPACE_RE.exec(info.namespace);
    if (info.name === 'Potwierdzenie' && upo && root && typeof root === 'object') {
        return { type: 'upo', version: upo[1], root };
    }
    const what = info.namespace ? `${info.name} (${info.namespace})` : info.name;
    throw new InputError(`plik "${path}": nieznany rodzaj dokumentu, element główny ${what}`);
}

/** All children of that name, in document order. */
export function nodes(parent, name) {
    if (!parent || typeof parent !== 'object' || !Object.hasOwn(parent, name)) {
        return [];
    }
    const v = parent[name];
    return Array.isArray(v) ? v : [v];
}

/** The first child of that name, following a path of names; undefined when absent. */
export function node(parent, ...names) {
    let cur = parent;
    for (const name of names) {
        if (!cur || typeof cur !== 'object' || !Object.hasOwn(cur, name)) {
            return undefined;
        }
        cur = Array.isArray(cur[name]) ? cur[name][0] : cur[name];
    }
    return cur;
}

// Control characters that XML allows but that have no glyph: printed as a blank.
const CONTROL = /[\x7f-\x9f]/g;

/** Text content of a leaf (a node given directly), trimmed; '' for missing or structured nodes. */
export function leafText(n) {
    if (n === undefined || n === null) {
        return '';
    }
    if (typeof n === 'object') {
        return typeof n['#text'] === 'string' ? n['#text'].replace(CONTROL, ' ').trim() : '';
    }
    return String(n).replace(CONTROL, ' ').trim();
}

/** Raw (trimmed) text at a path of names. */
export function raw(parent, ...names) {
    return leafText(node(parent, ...names));
}

/** Text at a path of names with white space collapsed, ready for one line of the PDF. */
export function text(parent, ...names) {
    return oneLine(raw(parent, ...names));
}

/** True when the element at the path holds "1" (the schema's "yes" marker). */
export function isSet(parent, ...names) {
    return raw(parent, ...names) === '1';
}

/** True when the element exists (even empty). */
export function exists(parent, ...names) {
    return node(parent, ...names) !== undefined;
}

export function attribute(n, name) {
    if (!n || typeof n !== 'object') {
        return '';
    }
    const v = n[`@_${name}`];
    return typeof v === 'string' ? v.replace(CONTROL, ' ').trim() : '';
}
