// The PDF engine: pdfmake with its bundled Roboto fonts, as the packages ship them.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);

/**
 * The OpenType features every text is set with: none of kerning and ligatures, so that each
 * character is drawn with its glyph's own width. That is how Kovrel's PDFs have always looked,
 * and it keeps a number or an amount exactly as wide as its digits.
 */
export const TEXT_FEATURES = Object.freeze({ kern: false, liga: false, clig: false, calt: false });

let engine = null;
let fontkit = null;
let fontFiles = null;
const measuringFonts = {};

/** pdfmake, set up once: Roboto from the package, and no access to any other file or URL. */
export function pdfEngine() {
    if (engine) {
        return engine;
    }
    const pdfmake = require('pdfmake');
    const roboto = require('pdfmake/fonts/Roboto');
    pdfmake.addFonts(roboto);
    const allowed = new Set(Object.values(roboto.Roboto).map((f) => path.resolve(f)));
    pdfmake.setLocalAccessPolicy((f) => allowed.has(path.resolve(f)));
    pdfmake.setUrlAccessPolicy(() => false);
    fontFiles = roboto.Roboto;
    engine = pdfmake;
    return engine;
}

/**
 * The width in points of a text set in Roboto at `fontSize` with the documents' features: what
 * the engine's layout gives it, for fitting a text that must not wrap.
 */
export function textWidth(text, fontSize, bold = false) {
    pdfEngine();
    // The font reader that pdfkit itself uses.
    fontkit ??= createRequire(createRequire(require.resolve('pdfmake')).resolve('pdfkit'))('fontkit');
    const style = bold ? 'bold' : 'normal';
    measuringFonts[style] ??= fontkit.create(readFileSync(fontFiles[style]));
    const font = measuringFonts[style];
    return (font.layout(text, TEXT_FEATURES).advanceWidth / font.unitsPerEm) * fontSize;
}
