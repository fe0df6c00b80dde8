// QR code of a verification link, drawn as vector squares so that it stays sharp at any zoom
// and print resolution.

import { createRequire } from 'node:module';
import { InputError } from './errors.mjs';

const require = createRequire(import.meta.url);
const QRCode = require('qrcode');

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

/**
 * A pdfmake canvas node `size` points wide holding the QR code of `text` (quiet zone included):
 * a light square, and the dark modules merged into runs along each row, one rectangle a run.
 */
export function qrCanvas(text, size) {
    let symbol;
    try {
        // One byte segment: the link is encoded as it is, without searching for the shortest mix of modes.
        symbol = QRCode.create([{ data: text, mode: 'byte' }], { errorCorrectionLevel: 'M' });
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
            runs.push({ type: 'rect', x: (QUIET_ZONE + start) * cell, y: (QUIET_ZONE + row) * cell, w: (col - start) * cell, h: cell, color: '#000000' });
        }
    }
    return {
        canvas: [{ type: 'rect', x: 0, y: 0, w: size, h: size, color: '#ffffff' }, ...runs],
        width: size,
        height: size,
    };
}
