// Every official KSeF example renders (all through one generator in batch mode), and the PDF
// carries what a reader checks first: the invoice number, both parties' names and NIPs, the total
// due, the KSeF number and the verification link; UPOs their document numbers. Nothing is
// printed past the page margins.

import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { batchGenerator, EXAMPLES_DIR, filesBelow, generator, ksefIdentity, normalized, pdfText, pdfWords, qrCodes, squeezed } from './helpers.mjs';

const XML_ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function decode(value) {
    return value.replace(/&(amp|lt|gt|quot|apos);/g, (_, e) => XML_ENTITIES[e]);
}

/** First value of an element inside the first block of that name (plain regex reading). */
function valueIn(xml, block, tag) {
    const part = block ? new RegExp(`<${block}>([\\s\\S]*?)</${block}>`).exec(xml)?.[1] ?? '' : xml;
    const m = new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`).exec(part);
    return m ? decode(m[1]).replace(/\s+/g, ' ').trim() : '';
}

function allValues(xml, tag) {
    return [...xml.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))].map((m) => decode(m[1]).trim());
}

/** "2051" → "2 051,00", "-200" → "-200,00": how the PDF prints an amount. */
function polishAmount(value) {
    const [int, frac = ''] = value.replace(/^-/, '').split('.');
    const grouped = int.replace(/^0+(?=\d)/, '').replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
    return (value.startsWith('-') ? '-' : '') + grouped + ',' + frac.padEnd(2, '0');
}

// Page width and side margin in points: A4 portrait for invoices, landscape for UPOs.
const PAGE = { invoice: { width: 595.28, margin: 36 }, upo: { width: 841.89, margin: 32 } };

const files = existsSync(EXAMPLES_DIR) ? filesBelow(EXAMPLES_DIR).filter((f) => f.endsWith('.xml')) : [];

describe('official examples', { concurrency: 2 }, () => {
    let work;
    let batch;
    before(() => {
        work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-examples-'));
        batch = batchGenerator();
    });
    after(async () => {
        assert.equal(await batch.close(), 0);
        rmSync(work, { recursive: true, force: true });
    });

    test('the examples folder is there', () => {
        assert.ok(files.length >= 50, `expected the KSeF examples in ${EXAMPLES_DIR} (set KOVREL_KSEF_DIR)`);
    });

    for (const file of files) {
        const name = path.relative(EXAMPLES_DIR, file);
        test(name, async () => {
            const xml = readFileSync(file, 'utf8');
            const isUpo = /<(\w+:)?Potwierdzenie[\s>]/.test(xml);
            const kind = isUpo ? 'upo' : 'invoice';
            const pdf = path.join(work, name.replace(/[\\/]/g, '_') + '.pdf');
            const identity = isUpo ? {} : ksefIdentity(file, xml);
            assert.deepEqual(await batch.render({ kind, input: file, output: pdf, ...identity }), { ok: true });
            const { width, margin } = PAGE[kind];
            for (const w of await pdfWords(pdf)) {
                assert.ok(w.xMin >= margin - 0.5 && w.xMax <= width - margin + 0.5, `"${w.text}" on page ${w.page} reaches ${w.xMin}–${w.xMax}`);
            }
            const text = await pdfText(pdf);
            const flat = normalized(text);
            const tight = squeezed(text);
            const expectIn = (value, what) => assert.ok(tight.includes(squeezed(value)), `${what} "${value}" missing`);

            if (isUpo) {
                expectIn(valueIn(xml, '', 'NumerReferencyjnySesji'), 'session number');
                for (const tag of ['NumerKSeFDokumentu', 'NumerFaktury', 'NipSprzedawcy']) {
                    for (const v of allValues(xml, tag)) expectIn(v, tag);
                }
                return;
            }
            expectIn(valueIn(xml, 'Fa', 'P_2'), 'invoice number');
            for (const party of ['Podmiot1', 'Podmiot2']) {
                expectIn(valueIn(xml, party, 'Nazwa'), `${party} name`);
                for (const tag of ['NIP', 'NrVatUE', 'NrID']) {
                    const v = valueIn(xml, party, tag);
                    if (v) expectIn(v, `${party} ${tag}`);
                }
            }
            const total = `Kwota należności ogółem: ${polishAmount(valueIn(xml, 'Fa', 'P_15'))} ${valueIn(xml, 'Fa', 'KodWaluty')}`;
            assert.ok(flat.includes(total), `"${total}" missing`);
            assert.ok(flat.includes(`Numer KSeF: ${identity.nrKSeF}`), 'KSeF number missing');
            expectIn(identity.qrCode, 'verification link');
        });
    }
});

describe('verification QR code', { concurrency: 1 }, () => {
    let work;
    before(() => {
        work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-qr-'));
    });
    after(() => rmSync(work, { recursive: true, force: true }));

    const invoice = path.join(EXAMPLES_DIR, 'FA3', 'FA_3_Przyklad_01.xml');
    const link = 'https://qr-test.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA';
    const cases = [
        {
            name: 'link and KSeF number',
            json: { nrKSeF: '9999999999-20260215-0100001AF629-AF', qrCode: link },
            code: link,
            label: '9999999999-20260215-0100001AF629-AF',
        },
        { name: 'link without a number is labelled OFFLINE', json: { qrCode: link }, code: link, label: 'OFFLINE' },
        {
            name: 'non-ASCII characters of the link are percent-encoded',
            json: { qrCode: 'https://example.test/faktura/żółć ą' },
            code: 'https://example.test/faktura/%C5%BC%C3%B3%C5%82%C4%87 %C4%85',
            label: 'OFFLINE',
        },
        { name: 'KSeF number only: header, no code', json: { nrKSeF: '9999999999-20260215-0100001AF629-AF' }, code: null },
        { name: 'no JSON argument: no code', json: null, code: null },
    ];
    for (const c of cases) {
        test(c.name, async () => {
            const pdf = path.join(work, `${c.name.replace(/\W+/g, '_')}.pdf`);
            const args = ['invoice', invoice, pdf, ...(c.json ? [JSON.stringify(c.json)] : [])];
            const result = await generator(args);
            assert.equal(result.code, 0, result.stderr);
            const codes = await qrCodes(pdf, work);
            const flat = normalized(await pdfText(pdf));
            if (c.code === null) {
                assert.deepEqual(codes, []);
            } else {
                assert.deepEqual(codes, [c.code]);
                assert.ok(flat.includes(c.label), `label "${c.label}" missing`);
                assert.ok(squeezed(flat).includes(squeezed(c.code)), 'link text missing');
            }
            if (c.json?.nrKSeF) {
                assert.ok(flat.includes(`Numer KSeF: ${c.json.nrKSeF}`));
            } else {
                assert.ok(!flat.includes('Numer KSeF:'), 'KSeF number printed although none was given');
            }
        });
    }
});
