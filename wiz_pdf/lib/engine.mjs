// The PDF engine: pdfmake with its bundled Roboto fonts, loaded and tuned for Kovrel's documents.
//
// Starting node and loading the engine is most of the time one document takes, so pdfmake gets
// only what the documents use:
//  - fontkit with its TrueType reader only: the documents use the Roboto TrueType fonts and no
//    other format, and the script shapers (Arabic, Indic, Hangul, …) serve scripts that Roboto
//    has no glyphs for, so they would change nothing on the page;
//  - the SVG renderer, its XML reader, the PNG decoder and the image hash load on first use only:
//    the documents hold no SVG and no images.
// These stand in the module cache under the names that pdfmake and pdfkit ask for, before those
// load; a stand-in that is ever used loads the real module, so the output never depends on it.

import { readFileSync } from 'node:fs';
import Module, { createRequire } from 'node:module';
import path from 'node:path';
import { RECTANGLES } from './qr.mjs';

const require = createRequire(import.meta.url);

/** Puts what `makeExports` gives into the module cache as the module `request` names for `fromFile`. */
function preload(fromFile, request, makeExports) {
    const from = createRequire(fromFile);
    const file = from.resolve(request);
    if (require.cache[file]) {
        return;
    }
    const real = () => {
        delete require.cache[file];
        return from(request);
    };
    const stand = new Module(file);
    stand.filename = file;
    stand.loaded = true;
    stand.exports = makeExports(real);
    require.cache[file] = stand;
}

// pdfkit builds the lookup tables of its AES cipher as it loads, a quarter of a million entries
// and a few per cent of a single document's time (its CMAC makes a first instance at once, which
// reads them). The documents are never encrypted, so the tables and the CMAC are made when first
// used instead. Should a pdfkit version differ in any of these lines, its source stays as it is.
const DEFERRED = 'kovrelDeferred';
const CIPHER_EDITS = [
    ['const tableEncoding = genTtable(', `const tableEncoding = ${DEFERRED}Object(genTtable, `],
    ['const tableDecoding = genTtable(', `const tableDecoding = ${DEFERRED}Object(genTtable, `],
    [
        'const cmac = wrapMacConstructor(16, key => new _CMAC(key));',
        `const cmac = ${DEFERRED}Function(() => wrapMacConstructor(16, key => new _CMAC(key)));`,
    ],
];
// Function declarations are hoisted: appended, they leave every line of the source where it was.
const DEFERRED_HELPERS = `
function ${DEFERRED}Object(build, ...args) {
  let value;
  return new Proxy({}, { get: (_, key) => (value ??= build(...args))[key] });
}
function ${DEFERRED}Function(build) {
  let value;
  const real = () => (value ??= build());
  return new Proxy(() => {}, { apply: (_, self, args) => Reflect.apply(real(), self, args), get: (_, key) => real()[key] });
}
`;

/** The pdfkit source with its cipher tables and CMAC made on first use; the source itself if it does not match. */
export function withDeferredCipherTables(source) {
    // The lines are looked for in their order, each after the one before: the source is half a
    // megabyte, and reading all of it again for each line would cost a noticeable part of the gain.
    const parts = [];
    let done = 0;
    for (const [from, to] of CIPHER_EDITS) {
        const at = source.indexOf(from, done);
        if (at < 0) {
            return source;
        }
        parts.push(source.slice(done, at), to);
        done = at + from.length;
    }
    parts.push(source.slice(done), DEFERRED_HELPERS);
    return parts.join('');
}

/** Has the next compilation of `file` (a CommonJS module) go through `transform`. */
function transformOnLoad(file, transform) {
    const compile = Module.prototype._compile;
    Module.prototype._compile = function compileTransformed(content, filename, ...rest) {
        if (filename !== file) {
            return compile.call(this, content, filename, ...rest);
        }
        Module.prototype._compile = compile;
        return compile.call(this, transform(content), filename, ...rest);
    };
}

const DECODED = Symbol('kovrel.wiz_pdf.decodedGlyph');

/**
 * Every document embeds the glyphs it uses, and the subset decodes each glyph's outline again
 * for that. The outline of a glyph of a font without variations never changes: it is decoded
 * once and kept on the glyph.
 */
function useDecodedGlyphCache(font) {
    const proto = Object.getPrototypeOf(font.getGlyph(0));
    if (proto[DECODED] || typeof proto._decode !== 'function') {
        return;
    }
    const decode = proto._decode;
    proto._decode = function cachedDecode() {
        if (this._font._variationProcessor) {
            return decode.call(this);
        }
        if (!Object.hasOwn(this, DECODED)) {
            this[DECODED] = decode.call(this);
        }
        return this[DECODED];
    };
    proto[DECODED] = true;
}

/**
 * fontkit's core with the TrueType reader. A batch renders many documents and pdfkit reads the
 * font files anew for each: the parsed font (its tables and glyphs, which do not change) is kept
 * for the same bytes, so that each document does not decode them again.
 */
function trueTypeFontkit(fromPdfkit) {
    const core = fromPdfkit('fontkit/core');
    const { TTFFont } = fromPdfkit('fontkit/formats/TTFFont');
    core.registerFormat(TTFFont);
    const parsed = [];
    const create = (buffer, postscriptName) => {
        const bytes = Buffer.from(buffer.buffer, buffer.byteOffset, buffer.byteLength);
        let entry = parsed.find((e) => e.postscriptName === postscriptName && e.bytes.equals(bytes));
        if (!entry) {
            entry = { bytes, postscriptName, font: core.create(buffer, postscriptName) };
            useDecodedGlyphCache(entry.font);
            parsed.push(entry);
        }
        return entry.font;
    };
    return { fontkit: { ...core, create }, TTFFont };
}

// Text that needs no OpenType shaping with Roboto: Latin, Greek and Cyrillic letters, digits
// and punctuation, without combining marks, soft hyphens, zero-width or direction controls.
const PLAIN_TEXT = /^[\u0020-\u007e\u00a0-\u00ac\u00ae-\u02ff\u0370-\u0482\u048a-\u052f\u1e00-\u1fff\u2010-\u2027\u2030-\u205f\u2070-\u20cf\u2100-\u2bff]*$/;
const FAST_LAYOUT = Symbol.for('kovrel.wiz_pdf.fastLayout');

/**
 * fontkit shapes every distinct word through the full OpenType pipeline (about half a
 * millisecond each), which made laying out an invoice the slowest part of a run. For plain
 * text the shaped result equals the glyphs' own advance widths apart from kerning, so such
 * text is laid out directly from the character map; anything else still goes to the shaper.
 */
function useDirectLayout(TTFFont) {
    const proto = TTFFont.prototype;
    if (proto[FAST_LAYOUT] || typeof proto.layout !== 'function' || typeof proto.glyphsForString !== 'function') {
        return;
    }
    const shaped = proto.layout;
    proto.layout = function layout(string, ...rest) {
        if (typeof string !== 'string' || !PLAIN_TEXT.test(string)) {
            return shaped.call(this, string, ...rest);
        }
        const glyphs = this.glyphsForString(string);
        const positions = glyphs.map((g) => ({ xAdvance: g.advanceWidth, yAdvance: 0, xOffset: 0, yOffset: 0 }));
        return {
            glyphs,
            positions,
            get advanceWidth() {
                let width = 0;
                for (const p of positions) width += p.xAdvance;
                return width;
            },
        };
    };
    proto[FAST_LAYOUT] = true;
}

/** A number as the engine writes it into page content. */
function pdfNumber(n) {
    if (!(n > -1e21 && n < 1e21)) {
        throw new Error(`unsupported number: ${n}`);
    }
    return Math.round(n * 1e6) / 1e6;
}

/**
 * pdfmake draws every canvas vector with its own set of line and colour settings. A rectangle
 * vector carrying a list of rectangles (relative to its own corner) draws them all as one path
 * in a single fill instead: the hundreds of modules of a QR code then cost one vector.
 */
function useRectangleLists(Renderer) {
    const proto = Renderer.prototype;
    if (proto[RECTANGLES]) {
        return;
    }
    const single = proto.renderVector;
    proto.renderVector = function renderVector(vector) {
        const list = vector[RECTANGLES];
        if (!Array.isArray(list)) {
            return single.call(this, vector);
        }
        // One piece of page content for the whole list, written as the engine writes a rectangle
        // (numbers rounded to six decimals, one operator a line): the hundreds of separate writes
        // of a QR code each made a buffer of their own.
        const ops = list.map(([x, y, w, h]) => `${pdfNumber(vector.x + x)} ${pdfNumber(vector.y + y)} ${pdfNumber(w)} ${pdfNumber(h)} re`);
        const doc = this.pdfDocument;
        if (ops.length) {
            doc.addContent(ops.join('\n'));
        }
        doc.fillColor(vector.color).fill();
    };
    proto[RECTANGLES] = true;
}

const FAST_STYLES = Symbol.for('kovrel.wiz_pdf.fastStyles');
const isValue = (v) => v !== undefined && v !== null;
const isString = (v) => typeof v === 'string' || v instanceof String;

/** A property of a named style, following the styles it extends (each once), as pdfmake resolves it. */
function namedStyleLookUp(dictionary, name, property, visited = new Set()) {
    if (visited.has(name)) {
        return undefined;
    }
    visited.add(name);
    const style = dictionary[name];
    if (!style) {
        return undefined;
    }
    if (isValue(style[property])) {
        return style[property];
    }
    if (style.extends) {
        const parents = Array.isArray(style.extends) ? style.extends : [style.extends];
        for (let i = parents.length - 1; i >= 0; i--) {
            const value = namedStyleLookUp(dictionary, parents[i], property, visited);
            if (isValue(value)) {
                return value;
            }
        }
    }
    return undefined;
}

// Named styles by dictionary: a document's dictionary does not change while it is laid out.
// For each name, the properties resolved so far (an own entry even when the answer is undefined).
const namedStyles = new WeakMap();
let lastDictionary = null;
let lastByName = null;

function namedStyleProperty(dictionary, name, property) {
    if (dictionary !== lastDictionary) {
        if (dictionary === null || typeof dictionary !== 'object') {
            return namedStyleLookUp(dictionary, name, property);
        }
        lastByName = namedStyles.get(dictionary);
        if (!lastByName) {
            lastByName = new Map();
            namedStyles.set(dictionary, lastByName);
        }
        lastDictionary = dictionary;
    }
    if (typeof name !== 'string') {
        // A String object is a name of its own to the look-up's circle check: not shared with the plain name.
        return namedStyleLookUp(dictionary, name, property);
    }
    let resolved = lastByName.get(name);
    if (!resolved) {
        resolved = Object.create(null);
        lastByName.set(name, resolved);
    }
    if (!(property in resolved)) {
        resolved[property] = namedStyleLookUp(dictionary, name, property);
    }
    return resolved[property];
}

/** The value of one entry of a style stack: a named style or an object of style properties. */
function overrideProperty(stack, entry, property) {
    return isString(entry) ? namedStyleProperty(stack.styleDictionary, entry, property) : entry[property];
}

/**
 * pdfmake asks for some twenty style properties of every piece of text, and each question
 * pushed the piece's styles onto the stack, walked the whole stack resolving named styles
 * afresh (a new set of visited names every time) and popped them again: a twentieth of a
 * document's time. The same answers are found by looking at the piece's own styles first and
 * then down the stack, with each named style's properties resolved once per document.
 */
function useFastStyleLookUp(StyleContextStack) {
    if (StyleContextStack[FAST_STYLES]) {
        return;
    }
    StyleContextStack.prototype.getProperty = function getProperty(property) {
        const overrides = this.styleOverrides;
        if (overrides) {
            for (let i = overrides.length - 1; i >= 0; i--) {
                const value = overrideProperty(this, overrides[i], property);
                if (isValue(value)) {
                    return value;
                }
            }
        }
        return this.defaultStyle && this.defaultStyle[property];
    };
    StyleContextStack.getStyleProperty = function getStyleProperty(item, stack, property, defaultValue) {
        if (isValue(item[property])) {
            return item[property];
        }
        if (!stack) {
            return defaultValue;
        }
        // What the stack would have had pushed for the item: its styles, then the item itself
        // (whose own value is already known to be missing).
        if (!isString(item) && typeof item.section === 'undefined' && item.style) {
            const styles = Array.isArray(item.style) ? item.style : [item.style];
            for (let i = styles.length - 1; i >= 0; i--) {
                const value = overrideProperty(stack, styles[i], property);
                if (isValue(value)) {
                    return value;
                }
            }
        }
        const value = stack.getProperty(property);
        return isValue(value) ? value : defaultValue;
    };
    StyleContextStack[FAST_STYLES] = true;
}

let engine = null;
let createFont = null;
let fontFiles = null;
const measuringFonts = {};

/**
 * The width in points of a plain text (no marks, no shaping) set in Roboto at `fontSize`: what
 * the engine's layout gives it, for fitting a text that must not wrap.
 */
export function textWidth(text, fontSize, bold = false) {
    pdfEngine();
    const style = bold ? 'bold' : 'normal';
    measuringFonts[style] ??= createFont(readFileSync(fontFiles[style]));
    const font = measuringFonts[style];
    return (font.layout(text).advanceWidth / font.unitsPerEm) * fontSize;
}

/** pdfmake, set up once: Roboto from the package, and no access to any other file or URL. */
export function pdfEngine() {
    if (engine) {
        return engine;
    }
    const printerFile = createRequire(require.resolve('pdfmake')).resolve('./Printer.js');
    const file = (name) => path.join(path.dirname(printerFile), name);
    const pdfkitFile = createRequire(printerFile).resolve('pdfkit');
    const fromPdfkit = createRequire(pdfkitFile);

    if (!require.cache[pdfkitFile]) {
        transformOnLoad(pdfkitFile, withDeferredCipherTables);
    }
    const { fontkit, TTFFont } = trueTypeFontkit(fromPdfkit);
    createFont = fontkit.create;
    preload(pdfkitFile, 'fontkit', () => fontkit);
    preload(pdfkitFile, 'png-js', (real) => function PNG(...args) { return new (real())(...args); });
    preload(file('Renderer.js'), '@pdfmake/svg-to-pdfkit', (real) => (...args) => real()(...args));
    preload(file('SVGMeasure.js'), 'xmldoc', (real) => ({
        get XmlDocument() {
            return real().XmlDocument;
        },
    }));
    preload(file('PDFDocument.js'), '@noble/hashes/sha2.js', (real) => ({ sha256: (...args) => real().sha256(...args) }));

    const pdfmake = require('pdfmake');
    useDirectLayout(TTFFont);
    useRectangleLists(require(file('Renderer.js')).default);
    useFastStyleLookUp(require(file('StyleContextStack.js')).default);
    const roboto = require('pdfmake/fonts/Roboto');
    pdfmake.addFonts(roboto);
    const allowed = new Set(Object.values(roboto.Roboto).map((f) => path.resolve(f)));
    pdfmake.setLocalAccessPolicy((f) => allowed.has(path.resolve(f)));
    pdfmake.setUrlAccessPolicy(() => false);
    fontFiles = roboto.Roboto;
    engine = pdfmake;
    return engine;
}
