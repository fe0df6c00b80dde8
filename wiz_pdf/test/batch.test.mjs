// Batch mode: one answer line per request, in order; a bad request is answered and the batch goes
// on; the PDFs are those of the single call apart from the creation time.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { EXAMPLES_DIR, generator, WRAPPER } from './helpers.mjs';

let work;
before(() => {
    work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-batch-'));
});
after(() => rmSync(work, { recursive: true, force: true }));

/** Runs one batch with these request lines; answers { code, answers, stderr }. */
function batch(lines) {
    return new Promise((resolve, reject) => {
        const child = execFile(process.execPath, [WRAPPER, '--batch'], { encoding: 'utf8' }, (err, stdout, stderr) => {
            if (err && typeof err.code !== 'number') {
                reject(err);
                return;
            }
            const answers = stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
            resolve({ code: err ? err.code : 0, answers, stderr });
        });
        child.stdin.end(lines.map((l) => `${l}\n`).join(''));
    });
}

/** The PDF without its creation time and the file identifier derived from it. */
function withoutTimestamps(file) {
    return readFileSync(file, 'latin1').replace(/\(D:\d{14}Z\)/g, '').replace(/\/ID \[<[0-9a-f]+> <[0-9a-f]+>\]/, '');
}

const INVOICE = path.join(EXAMPLES_DIR, 'FA3', 'FA_3_Przyklad_01.xml');
const UPO = path.join(EXAMPLES_DIR, 'UPO', 'v4-3', 'upo-faktura-kontekst-id-nip.xml');
const NR = '5265877635-20250916-010040741B3E-46';
const LINK = 'https://qr-test.ksef.mf.gov.pl/invoice/5265877635/16-09-2025/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA';

test('the same PDFs as the single call, whatever came before in the batch', async () => {
    const dir = path.join(work, 'same ą');
    mkdirSync(dir);
    const jobs = [
        { kind: 'upo', input: UPO, output: path.join(dir, 'upo.pdf'), nrKSeF: NR, qrCode: LINK },
        { kind: 'invoice', input: INVOICE, output: path.join(dir, 'faktura.pdf'), nrKSeF: NR, qrCode: LINK },
        { kind: 'invoice', input: path.join(EXAMPLES_DIR, 'FA2', 'FA_2_Przyklad_04.xml'), output: path.join(dir, 'fa2.pdf') },
        { kind: 'invoice', input: INVOICE, output: path.join(dir, 'tylko numer.pdf'), nrKSeF: NR },
    ];
    const result = await batch(jobs.map((j) => JSON.stringify(j)));
    assert.equal(result.code, 0, result.stderr);
    assert.deepEqual(result.answers, jobs.map(() => ({ ok: true })));
    for (const j of jobs) {
        const single = `${j.output}.single.pdf`;
        const extra = j.nrKSeF || j.qrCode ? [JSON.stringify({ nrKSeF: j.nrKSeF, qrCode: j.qrCode })] : [];
        const r = await generator([j.kind, j.input, single, ...extra]);
        assert.equal(r.code, 0, r.stderr);
        assert.ok(withoutTimestamps(single) === withoutTimestamps(j.output), `${path.basename(j.output)} differs`);
    }
});

test('a bad request gets its error and the batch goes on; no file is left behind', async () => {
    const dir = path.join(work, 'bad');
    mkdirSync(dir);
    const notXml = path.join(dir, 'nie-xml.xml');
    writeFileSync(notXml, 'to nie jest XML');
    const out = (name) => path.join(dir, name);
    const cases = [
        { line: '{"kind": "invoice", ', error: /JSON/ },
        { line: '["invoice"]', error: /obiektem/ },
        { line: JSON.stringify({ kind: 'invoice', input: INVOICE }), error: /"output"/ },
        { line: JSON.stringify({ kind: 'invoice', input: 12, output: out('a.pdf') }), error: /"input"/ },
        { line: JSON.stringify({ kind: 'faktura', input: INVOICE, output: out('b.pdf') }), error: /faktura/ },
        { line: JSON.stringify({ kind: 'invoice', input: INVOICE, output: out('c.pdf'), qrCode: 5 }), error: /qrCode/ },
        { line: JSON.stringify({ kind: 'invoice', input: notXml, output: out('d.pdf') }), error: /XML/ },
        { line: JSON.stringify({ kind: 'invoice', input: out('brak.xml'), output: out('e.pdf') }), error: /nie istnieje/ },
        { line: JSON.stringify({ kind: 'invoice', input: INVOICE, output: out('brak/f.pdf') }), error: /zapisać/ },
        { line: JSON.stringify({ kind: 'invoice', input: INVOICE, output: out('dobra.pdf'), nrKSeF: NR }), error: null },
    ];
    // Blank lines are no requests and get no answer.
    const result = await batch(cases.flatMap((c) => [c.line, '']));
    assert.equal(result.code, 0, result.stderr);
    assert.equal(result.answers.length, cases.length);
    cases.forEach((c, i) => {
        if (c.error === null) {
            assert.deepEqual(result.answers[i], { ok: true });
        } else {
            assert.equal(result.answers[i].ok, false, c.line);
            assert.match(result.answers[i].error, c.error);
        }
    });
    assert.deepEqual(readdirSync(dir).sort(), ['dobra.pdf', 'nie-xml.xml']);
});
