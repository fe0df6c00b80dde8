// The generator's own mask search for QR codes must pick what the encoder's search would.

import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';
import { bestMask, qrEncoder } from '../lib/qr.mjs';
import { WIZ_PDF_DIR } from './helpers.mjs';

const fromWizPdf = createRequire(path.join(WIZ_PDF_DIR, 'package.json'));

/** Bytes of a repeatable pseudo-random text: the same cases on every run. */
function sampleText(length, seed) {
    let x = seed;
    let s = '';
    for (let i = 0; i < length; i++) {
        x = (x * 1103515245 + 12345) % 2147483648;
        s += String.fromCharCode(32 + (x % 95));
    }
    return s;
}

test('the mask search picks what the encoder picks and leaves the symbol as the encoder does, in every size and level', () => {
    const masks = fromWizPdf('qrcode/lib/core/mask-pattern.js');
    const encodersOwn = masks.getBestMask;
    assert.notEqual(encodersOwn, bestMask, 'the encoder was set up before its own search could be kept');
    const encoder = qrEncoder();
    const picked = new Set();
    const versions = new Set();
    let compared = 0;
    masks.getBestMask = (matrix, setupFormat) => {
        const ours = bestMask(matrix, setupFormat);
        const afterOurs = Uint8Array.from(matrix.data);
        const theirs = encodersOwn(matrix, setupFormat);
        assert.equal(ours, theirs, `mask for a ${matrix.size}×${matrix.size} symbol`);
        assert.deepEqual(afterOurs, matrix.data);
        picked.add(ours);
        compared++;
        return theirs;
    };
    try {
        const link = 'https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA';
        const lengths = [1, 7, 20, 45, 90, 160, 260, 400, 580, 800, 1050, 1270, 1650, 2100, 2900];
        for (const level of ['L', 'M', 'Q', 'H']) {
            for (const [k, length] of lengths.entries()) {
                for (const text of [sampleText(length, 7 * k + level.charCodeAt(0)), link.repeat(Math.ceil(length / link.length)).slice(0, length)]) {
                    let symbol;
                    try {
                        symbol = encoder.create([{ data: text, mode: 'byte' }], { errorCorrectionLevel: level });
                    } catch (err) {
                        assert.match(err.message, /too big|amount of data/i);
                        continue;
                    }
                    versions.add(symbol.version);
                }
            }
        }
    } finally {
        masks.getBestMask = bestMask;
    }
    assert.ok(compared >= 100, `${compared} symbols compared`);
    assert.ok(versions.has(1) && versions.has(40), `versions ${[...versions].sort((a, b) => a - b)}`);
    assert.equal(picked.size, 8, `masks picked: ${[...picked]}`);
});
