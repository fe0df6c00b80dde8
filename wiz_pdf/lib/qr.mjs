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
 * A pdfmake node `size` points wide holding the QR code of `text` (quiet zone included): a light
 * square and, on it, the dark modules merged into runs along each row, drawn in module units as
 * one shape filled at once. Filled one by one, neighbouring runs would show thin light seams
 * between them at screen resolutions.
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
    const side = n + 2 * QUIET_ZONE;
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
            runs.push(`M${QUIET_ZONE + start} ${QUIET_ZONE + row}h${col - start}v1h${start - col}z`);
        }
    }
    const svg =
        `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 ${side} ${side}">` +
        `<rect width="${side}" height="${side}" fill="#ffffff"/><path fill="#000000" d="${runs.join('')}"/></svg>`;
    return { svg, width: size, height: size };
}
