// QR code of a verification link, drawn as vector squares so that it stays sharp at any zoom
// and print resolution.

import { createRequire } from 'node:module';
import { InputError } from './errors.mjs';

const require = createRequire(import.meta.url);

// The symbol needs a light margin of four modules around it to be found by scanners.
const QUIET_ZONE = 4;

/**
 * Percent-encodes every non-ASCII character (as its UTF-8 bytes) and leaves the rest of the
 * link exactly as given. Scanners then read a plain ASCII link that browsers open unchanged.
 */
export function encodeNonAscii(link) {
    return String(link).replace(/[^\x00-\x7f]+/gu, (chars) =>
        Array.from(Buffer.from(chars, 'utf8'), (b) => '%' + b.toString(16).toUpperCase().padStart(2, '0')).join(''),
    );
}

/** Name of the rectangle list of a vector that draws many rectangles in one fill (see engine.mjs). */
export const RECTANGLES = 'kovrelRectangles';

/** Marks module `i` of an n×n symbol's row `row` (in `out`) where mask `pattern` inverts it. */
function maskRow(pattern, row, n, out) {
    const i = row;
    for (let j = 0; j < n; j++) {
        let inverted;
        switch (pattern) {
            case 0: inverted = (i + j) % 2 === 0; break;
            case 1: inverted = i % 2 === 0; break;
            case 2: inverted = j % 3 === 0; break;
            case 3: inverted = (i + j) % 3 === 0; break;
            case 4: inverted = (Math.floor(i / 2) + Math.floor(j / 3)) % 2 === 0; break;
            case 5: inverted = ((i * j) % 2) + ((i * j) % 3) === 0; break;
            case 6: inverted = (((i * j) % 2) + ((i * j) % 3)) % 2 === 0; break;
            default: inverted = (((i * j) % 3) + ((i + j) % 2)) % 2 === 0;
        }
        out[row * n + j] = inverted ? 1 : 0;
    }
}

/** Inverts, in one row, the modules that the mask marks and that are not reserved. */
function applyMaskRow(data, mask, reserved, start, n) {
    for (let i = start, end = start + n; i < end; i++) {
        data[i] ^= mask[i] & (reserved[i] ^ 1);
    }
}

/** Penalty points of one row or column: runs of five or more alike, and finder-like 1:1:3:1:1 patterns. */
function linePenalty(data, start, step, n) {
    let points = 0;
    let last = -1;
    let run = 0;
    let bits = 0;
    for (let k = 0, i = start; k < n; k++, i += step) {
        const module = data[i];
        if (module === last) {
            run++;
        } else {
            if (run >= 5) points += run - 2;
            last = module;
            run = 1;
        }
        bits = ((bits << 1) & 0x7ff) | module;
        if (k >= 10 && (bits === 0x5d0 || bits === 0x05d)) points += 40;
    }
    if (run >= 5) points += run - 2;
    return points;
}

/** Penalty points of the 2×2 blocks of one colour whose top row starts at `start`. */
function blockPenalty(data, start, n) {
    let points = 0;
    for (let i = start, end = start + n - 1; i < end; i++) {
        const sum = data[i] + data[i + 1] + data[i + n] + data[i + n + 1];
        if (sum === 0 || sum === 4) points += 3;
    }
    return points;
}

/** The standard's penalty score of a masked symbol. */
function penalty(data, n) {
    let points = 0;
    for (let a = 0; a < n; a++) {
        points += linePenalty(data, a * n, 1, n) + linePenalty(data, a, n, n);
    }
    for (let row = 0; row < n - 1; row++) {
        points += blockPenalty(data, row * n, n);
    }
    let dark = 0;
    for (let i = 0; i < data.length; i++) dark += data[i];
    return points + Math.abs(Math.ceil((dark * 100) / data.length / 5) - 10) * 10;
}

/**
 * The mask with the lowest penalty, the first of equals, exactly as the encoder's own search
 * picks it (`setupFormat(p)` writes the format bits of mask p, which count in the score). The
 * encoder's search reads every module through a method call, eight masks over; being run once
 * per document, before the engine has warmed to it, it took the larger part of drawing a code.
 * Small functions called row by row are made fast after their first calls.
 */
export function bestMask(matrix, setupFormat) {
    const n = matrix.size;
    const data = matrix.data;
    const mask = new Uint8Array(n * n);
    let best = 0;
    let lowest = Infinity;
    for (let p = 0; p < 8; p++) {
        setupFormat(p);
        for (let row = 0; row < n; row++) maskRow(p, row, n, mask);
        for (let row = 0; row < n; row++) applyMaskRow(data, mask, matrix.reservedBit, row * n, n);
        const score = penalty(data, n);
        for (let row = 0; row < n; row++) applyMaskRow(data, mask, matrix.reservedBit, row * n, n);
        if (score < lowest) {
            lowest = score;
            best = p;
        }
    }
    return best;
}

let encoder = null;

/** The QR encoder's core (not the package's entry point, which also loads its image and terminal renderers). */
export function qrEncoder() {
    if (!encoder) {
        encoder = require('qrcode/lib/core/qrcode.js');
        require('qrcode/lib/core/mask-pattern.js').getBestMask = bestMask;
    }
    return encoder;
}

/**
 * A pdfmake canvas node `size` points wide holding the QR code of `text` (quiet zone included).
 * The dark modules, merged into runs along each row, are one vector drawn in a single fill.
 */
export function qrCanvas(text, size) {
    let symbol;
    try {
        // One byte segment: the link is encoded as it is, without searching for the shortest mix of modes.
        symbol = qrEncoder().create([{ data: text, mode: 'byte' }], { errorCorrectionLevel: 'M' });
    } catch (err) {
        throw new InputError(`nie można utworzyć kodu QR z podanego linku: ${err.message}`);
    }
    const n = symbol.modules.size;
    const data = symbol.modules.data;
    const cell = size / (n + 2 * QUIET_ZONE);
    const runs = [];
    for (let row = 0; row < n; row++) {
        let col = 0;
        while (col < n) {
            if (!data[row * n + col]) {
                col++;
                continue;
            }
            const start = col;
            while (col < n && data[row * n + col]) {
                col++;
            }
            runs.push([(QUIET_ZONE + start) * cell, (QUIET_ZONE + row) * cell, (col - start) * cell, cell]);
        }
    }
    return {
        canvas: [
            { type: 'rect', x: 0, y: 0, w: size, h: size, color: '#ffffff' },
            { type: 'rect', x: 0, y: 0, w: size, h: size, color: '#000000', [RECTANGLES]: runs },
        ],
        width: size,
        height: size,
    };
}
