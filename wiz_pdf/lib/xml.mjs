// Reading a KSeF document: file → checked XML text → plain object tree, plus small accessors
// that hide the parser's "one child is a value, several are an array" convention.

import { readFileSync } from 'node:fs';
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

/** Reads the file as UTF-8 text (KSeF documents are UTF-8 only); a BOM is dropped. */
export function readXmlFile(path) {
    let bytes;
    try {
        bytes = readFileSync(path);
    } catch (err) {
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

let parser = null;
let validator = null;

function parserModule() {
    const fxp = require('fast-xml-parser');
    validator = fxp.XMLValidator;
    parser = new fxp.XMLParser({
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
}

/**
 * Parses and identifies a document. Answers { type: 'invoice', code: 'FA (3)' | 'FA (2)', root }
 * or { type: 'upo', version: '4-3' | '4-2' | …, root }. Anything else is an InputError.
 */
export function parseDocument(xml, path) {
    if (!parser) {
        parserModule();
    }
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

/** Text content of a leaf (a node given directly), trimmed; '' for missing or structured nodes. */
export function leafText(n) {
    if (n === undefined || n === null) {
        return '';
    }
    if (typeof n === 'object') {
        return typeof n['#text'] === 'string' ? n['#text'].trim() : '';
    }
    return String(n).trim();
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
    return typeof v === 'string' ? v.trim() : '';
}
