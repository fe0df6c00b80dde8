// Hostile inputs, made by the test: each ends with a clear error or a correct PDF, within a time
// limit and a heap limit, and a refused one leaves no file behind.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { EXAMPLES_DIR, normalized, pdfText, WRAPPER } from './helpers.mjs';

// Far above what any case takes or uses, even on a busy machine: reaching either is a run that
// does not end or grows without bound, and fails the case.
const TIME_LIMIT_MS = 120000;
const HEAP_LIMIT_MB = 400;

const INVOICE = readFileSync(path.join(EXAMPLES_DIR, 'FA3', 'FA_3_Przyklad_01.xml'), 'utf8');
const SELLER = 'ABC AGD sp. z o. o.';
const LINES = /<FaWiersz>[\s\S]*<\/FaWiersz>/;

function withLines(count) {
    const lines = Array.from(
        { length: count },
        (_, i) =>
            `<FaWiersz><NrWierszaFa>${i + 1}</NrWierszaFa><P_7>towar ${i + 1}</P_7><P_8A>szt.</P_8A>` +
            `<P_8B>1</P_8B><P_9A>10.00</P_9A><P_11>10.00</P_11><P_12>23</P_12></FaWiersz>`,
    );
    return INVOICE.replace(LINES, lines.join('\n'));
}

/** An invoice with `n` nested entities, each ten times the one before: 10^n characters in the end. */
function entityExpansion(n) {
    const entities = ['<!ENTITY e0 "0123456789">'];
    for (let i = 1; i <= n; i++) {
        entities.push(`<!ENTITY e${i} "${`&e${i - 1};`.repeat(10)}">`);
    }
    return INVOICE.replace(/^<\?xml[^>]*\?>/, `<?xml version="1.0"?><!DOCTYPE Faktura [${entities.join('')}]>`).replace(SELLER, `&e${n};`);
}

const cases = [
    { name: 'deeply nested elements', xml: () => INVOICE.replace('<P_2>', `<P_2>${'<a>'.repeat(100000)}${'</a>'.repeat(100000)}`), error: /zagnieżdżone głębiej/ },
    { name: 'a 50 MB invoice', xml: () => INVOICE.replace('</Faktura>', `<!--${'x'.repeat(50 * 1024 * 1024)}--></Faktura>`), error: /za duży \(50,0 MB\)/ },
    { name: 'entity expansion', xml: () => entityExpansion(9), error: /DOCTYPE/ },
    { name: 'invalid UTF-8', bytes: () => Buffer.concat([Buffer.from(INVOICE.slice(0, 400)), Buffer.from([0xc3, 0x28, 0xff]), Buffer.from(INVOICE.slice(400))]), error: /UTF-8/ },
    { name: 'a 10,000-line invoice', xml: () => withLines(10000), error: /ponad 20000 elementów/ },
    { name: 'one text of 400 000 characters', xml: () => INVOICE.replace(SELLER, 'słowo '.repeat(70000)), error: /element Nazwa ma tekst dłuższy niż 20000 znaków/ },
    { name: 'a control character in a name', xml: () => INVOICE.replace(SELLER, 'ABC\u0001AGD'), error: /znak niedozwolony w XML: U\+0001 \(wiersz \d+, kolumna \d+\)/ },
    { name: 'a control character as a reference', xml: () => INVOICE.replace(SELLER, 'ABC&#x1b;[31mAGD'), error: /U\+001B/ },
    {
        name: 'control characters that XML allows in a name',
        xml: () => INVOICE.replace(SELLER, 'ABC\u0085AGD\u007f sp.\u009b z o. o.'),
        pdf: (text) => assert.ok(text.includes('ABC AGD sp. z o. o.'), 'the name with blanks for its control characters'),
    },
    {
        name: 'an invoice of 300 lines',
        xml: () => withLines(300),
        pdf: (text) => assert.match(text, /300 towar 300 10,00 1 szt\. 23% 10,00/),
    },
];

let work;
before(() => {
    work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-hostile-'));
});
after(() => rmSync(work, { recursive: true, force: true }));

/** Runs the generator under the limits; never rejects. */
function generate(input, output) {
    const started = Date.now();
    return new Promise((resolve) => {
        execFile(
            process.execPath,
            [`--max-old-space-size=${HEAP_LIMIT_MB}`, WRAPPER, 'invoice', input, output],
            { encoding: 'utf8', timeout: TIME_LIMIT_MS, maxBuffer: 1 << 20 },
            (err, stdout, stderr) => resolve({ code: err ? err.code : 0, signal: err?.signal, stderr, ms: Date.now() - started }),
        );
    });
}

describe('hostile inputs', { concurrency: 2 }, () => {
    for (const c of cases) {
        test(c.name, async () => {
            const dir = mkdtempSync(path.join(work, 'case-'));
            const input = path.join(dir, 'faktura.xml');
            writeFileSync(input, c.bytes ? c.bytes() : c.xml());
            const output = `${input}.pdf`;
            const result = await generate(input, output);
            assert.equal(result.signal ?? null, null, `ended by ${result.signal} after ${result.ms} ms`);
            if (c.error) {
                assert.equal(result.code, 1, `exit code ${result.code}: ${result.stderr}`);
                const lines = result.stderr.split('\n').filter(Boolean);
                assert.equal(lines.length, 1, result.stderr);
                assert.match(lines[0], c.error);
                assert.deepEqual(readdirSync(dir), ['faktura.xml']);
            } else {
                assert.equal(result.code, 0, result.stderr);
                c.pdf(normalized(await pdfText(output, true)));
            }
        });
    }
});
