// The PDF engine: pdfmake with its bundled Roboto fonts, as the packages ship them.
//
// The fonts are read once per process, by the font reader pdfkit itself uses, and handed to every
// document already read (pdfkit takes a read font where it takes a font file). Given the file,
// pdfkit would read and decode it again for each document: a fifth of the time of an invoice.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

/**
 * The OpenType features every text is set with: none of kerning and ligatures, so that each
 * character is drawn with its glyph's own width. That is how Kovrel's PDFs have always looked,
 * and it keeps a number or an amount exactly as wide as its digits.
 */
export const TEXT_FEATURES = Object.freeze({ kern: false, liga: false, clig: false, calt: false });

let engine = null;
let fonts = null;

/** pdfmake, set up once: Roboto from the package, and no access to any file or URL. */
export function pdfEngine() {
    if (engine) {
        return engine;
    }
    const pdfmake = require('pdfmake');
    const roboto = require('pdfmake/fonts/Roboto');
    const fontkit = createRequire(createRequire(require.resolve('pdfmake')).resolve('pdfkit'))('fontkit');
    fonts = Object.fromEntries(
        Object.entries(roboto.Roboto).map(([style, file]) => [style, fontkit.create(readFileSync(file))]),
    );
    pdfmake.addFonts({ Roboto: fonts });
    pdfmake.setLocalAccessPolicy(() => false);
    pdfmake.setUrlAccessPolicy(() => false);
    engine = pdfmake;
    return engine;
}

/**
 * The width in points of a text set in Roboto at `fontSize` with the documents' features: what
 * the engine's layout gives it, for fitting a text that must not wrap.
 */
export function textWidth(text, fontSize, bold = false) {
    pdfEngine();
    const font = fonts[bold ? 'bold' : 'normal'];
    return (font.layout(text, TEXT_FEATURES).advanceWidth / font.unitsPerEm) * fontSize;
}
