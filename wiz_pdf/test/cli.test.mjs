// The command line: bad input fails with one line on stderr and leaves no PDF behind (an
// existing one untouched); paths with blanks and Polish letters work.

import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { EXAMPLES_DIR, generator, normalized, pdfText } from './helpers.mjs';

const EXAMPLE = path.join(EXAMPLES_DIR, 'FA3', 'FA_3_Przyklad_01.xml');
const UPO_EXAMPLE = path.join(EXAMPLES_DIR, 'UPO', 'v4-3', 'upo-faktura-kontekst-id-nip.xml');

let work;
before(() => {
    work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-cli-'));
});
after(() => rmSync(work, { recursive: true, force: true }));

/** A fresh folder with a blank and Polish letters in its name. */
function folder(name) {
    const dir = path.join(work, `ścieżka z odstępem ${name}`);
    mkdirSync(dir, { recursive: true });
    return dir;
}

describe('bad input', { concurrency: 2 }, () => {
    const fa3 = () => readFileSync(EXAMPLE, 'utf8');
    const cases = [
        { name: 'malformed XML', xml: () => '<?xml version="1.0"?><Faktura><Naglowek></Faktura>', expect: /XML/ },
        {
            name: 'unknown form code',
            xml: () => fa3().replace('kodSystemowy="FA (3)"', 'kodSystemowy="FA (1)"').replace('/2025/06/25/13775/', '/2021/11/29/11089/'),
            expect: /FA \(1\)/,
        },
        { name: 'unknown root element', xml: () => '<?xml version="1.0"?><Zamowienie xmlns="urn:x"/>', expect: /Zamowienie/ },
        { name: 'UPO of an unknown namespace', xml: () => '<Potwierdzenie xmlns="urn:other"/>', expect: /Potwierdzenie/ },
        { name: 'invoice without the Fa part', xml: () => fa3().replace(/<Fa>[\s\S]*<\/Fa>/, ''), expect: /części Fa/ },
        { name: 'not UTF-8', bytes: () => Buffer.from('<Faktura>\xbf\xb3\xf3</Faktura>', 'latin1'), expect: /UTF-8/ },
        { name: 'empty file', xml: () => '', expect: /XML|element/ },
        { name: 'missing input file', missing: true, expect: /nie istnieje/ },
        { name: 'unreadable input (a folder)', folderInput: true, expect: /folder/ },
        { name: 'bad JSON', json: '{"nrKSeF": ', expect: /JSON/ },
        { name: 'JSON that is not an object', json: '["x"]', expect: /JSON/ },
        { name: 'JSON member of the wrong type', json: '{"qrCode": 12}', expect: /qrCode/ },
        { name: 'unknown kind', kind: 'faktura', expect: /faktura/ },
        { name: 'link too long for a QR code', json: JSON.stringify({ qrCode: `https://example.test/${'a'.repeat(3000)}` }), expect: /QR/ },
        { name: 'too few arguments', args: (input) => ['invoice', input], expect: /argument/ },
        { name: 'too many arguments', args: (input, output) => ['invoice', input, output, '{}', 'x'], expect: /argument/ },
        { name: 'output folder missing', output: (dir) => path.join(dir, 'brak', 'out.pdf'), expect: /zapisać/ },
    ];
    for (const c of cases) {
        test(c.name, async () => {
            const dir = folder(c.name.replace(/\W+/g, '_'));
            let input = path.join(dir, 'faktura wejściowa.xml');
            if (c.folderInput) {
                input = path.join(dir, 'katalog.xml');
                mkdirSync(input);
            } else if (!c.missing) {
                writeFileSync(input, c.bytes ? c.bytes() : c.xml ? c.xml() : fa3());
            }
            const output = c.output ? c.output(dir) : `${input}.pdf`;
            const args = c.args ? c.args(input, output) : [c.kind ?? 'invoice', input, output, ...(c.json ? [c.json] : [])];
            const before = readdirSync(dir).sort();
            const result = await generator(args);
            assert.notEqual(result.code, 0);
            const lines = result.stderr.split('\n').filter(Boolean);
            assert.equal(lines.length, 1, `stderr: ${result.stderr}`);
            assert.match(lines[0], c.expect);
            assert.equal(result.stdout, '');
            assert.deepEqual(readdirSync(dir).sort(), before, 'the folder changed (PDF or temporary file left)');
        });
    }

    test('an existing PDF stays untouched when the new one fails', async () => {
        const dir = folder('existing');
        const input = path.join(dir, 'zła faktura.xml');
        writeFileSync(input, '<Faktura><P_2>1</Faktura>');
        writeFileSync(`${input}.pdf`, 'previous PDF');
        const result = await generator(['invoice', input, `${input}.pdf`]);
        assert.notEqual(result.code, 0);
        assert.equal(readFileSync(`${input}.pdf`, 'utf8'), 'previous PDF');
        assert.deepEqual(readdirSync(dir).sort(), ['zła faktura.xml', 'zła faktura.xml.pdf']);
    });
});

describe('good input', { concurrency: 2 }, () => {
    test('paths with blanks and Polish letters; an old PDF is replaced', async () => {
        const dir = folder('dobra');
        const input = path.join(dir, 'Faktura źdźbło ąę.xml');
        copyFileSync(EXAMPLE, input);
        writeFileSync(`${input}.pdf`, 'stale');
        const result = await generator(['invoice', input, `${input}.pdf`, '{"nrKSeF":"9999999999-20260215-0100001AF629-AF"}']);
        assert.equal(result.code, 0, result.stderr);
        assert.equal(result.stderr, '');
        assert.equal(readFileSync(`${input}.pdf`).subarray(0, 5).toString(), '%PDF-');
        assert.deepEqual(readdirSync(dir).sort(), ['Faktura źdźbło ąę.xml', 'Faktura źdźbło ąę.xml.pdf']);
        const flat = normalized(await pdfText(`${input}.pdf`));
        assert.match(flat, /Numer KSeF: 9999999999-20260215-0100001AF629-AF/);
        assert.match(flat, /lodówka Zimnotech mk1/);
        // pdftotext may glue the short words of the page footer together
        assert.match(flat, /1 ?z ?2/);
    });

    test('a UPO with an upper-case extension, as Kovrel names them', async () => {
        const dir = folder('upo');
        const input = path.join(dir, 'FA_VAT 1.xml.5265877635-20250916-010040741B3E-46.UPO');
        copyFileSync(UPO_EXAMPLE, input);
        const result = await generator(['upo', input, `${input}.pdf`, '{"nrKSeF":"5265877635-20250916-010040741B3E-46"}']);
        assert.equal(result.code, 0, result.stderr);
        const flat = normalized(await pdfText(`${input}.pdf`));
        assert.match(flat, /Urzędowe Poświadczenie Odbioru/);
        assert.match(flat, /Ministerstwo Finansów/);
    });

    test('entities and character references in the XML are decoded', async () => {
        const dir = folder('encje');
        const input = path.join(dir, 'encje.xml');
        const xml = readFileSync(EXAMPLE, 'utf8').replace('<Nazwa>ABC AGD sp. z o. o.</Nazwa>', '<Nazwa>A&amp;B &#379;&#x105;bka &lt;x&gt;</Nazwa>');
        writeFileSync(input, xml);
        const result = await generator(['invoice', input, `${input}.pdf`]);
        assert.equal(result.code, 0, result.stderr);
        assert.match(normalized(await pdfText(`${input}.pdf`)), /A&B Żąbka <x>/);
    });

    test('an invoice handed over as "upo" is still drawn as the invoice it is', async () => {
        const dir = folder('rodzaj');
        const input = path.join(dir, 'faktura.upo');
        copyFileSync(EXAMPLE, input);
        const result = await generator(['upo', input, `${input}.pdf`]);
        assert.equal(result.code, 0, result.stderr);
        assert.match(normalized(await pdfText(`${input}.pdf`)), /FV2026\/02\/150/);
    });
});
