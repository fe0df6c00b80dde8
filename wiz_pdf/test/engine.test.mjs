// The engine defers what the documents never use; whatever it defers must still work when asked for.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { pdfEngine, withDeferredCipherTables } from '../lib/engine.mjs';
import { WIZ_PDF_DIR } from './helpers.mjs';

const run = promisify(execFile);

function pdfkitSource() {
    const fromWizPdf = createRequire(path.join(WIZ_PDF_DIR, 'package.json'));
    const printer = createRequire(fromWizPdf.resolve('pdfmake')).resolve('./Printer.js');
    return readFileSync(createRequire(printer).resolve('pdfkit'), 'utf8');
}

let work;
before(() => {
    work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-engine-'));
});
after(() => rmSync(work, { recursive: true, force: true }));

test('the installed pdfkit gets its cipher tables deferred, every line staying where it was', () => {
    const source = pdfkitSource();
    const deferred = withDeferredCipherTables(source);
    assert.notEqual(deferred, source, 'pdfkit no longer has the lines this expects: its tables are built at load again');
    const before = source.split('\n');
    const afterwards = deferred.split('\n');
    const changed = before.filter((line, i) => line !== afterwards[i]);
    assert.equal(changed.length, 3, `changed lines: ${changed.join(' | ')}`);
    assert.ok(changed.every((line) => /^const (tableEncoding|tableDecoding|cmac) = /.test(line)));
});

test('a source without those lines, or with them in another order, stays as it is', () => {
    const encoding = 'const tableEncoding = genTtable(sbox, f);';
    const decoding = 'const tableDecoding = genTtable(invSbox, g);';
    const cmac = 'const cmac = wrapMacConstructor(16, key => new _CMAC(key));';
    for (const source of ['', `${encoding}\n${decoding}\n`, `${decoding}\n${encoding}\n${cmac}\n`, `${encoding}\n${cmac}\n${decoding}\n`]) {
        assert.equal(withDeferredCipherTables(source), source);
    }
    assert.notEqual(withDeferredCipherTables(`${encoding}\n${decoding}\n${cmac}\n`), `${encoding}\n${decoding}\n${cmac}\n`);
});

test('encrypted documents still open with their password, and only with it', async () => {
    // 1.6 encrypts with AES-128 and 1.7ext3 with AES-256, both through the deferred tables.
    for (const version of ['1.6', '1.7ext3']) {
        const doc = pdfEngine().createPdf({
            version,
            userPassword: 'haslo-1234',
            ownerPassword: 'wlasciciel-5678',
            content: ['Tekst zaszyfrowany: zażółć gęślą jaźń'],
            defaultStyle: { font: 'Roboto' },
        });
        const pdf = path.join(work, `zaszyfrowany-${version}.pdf`);
        writeFileSync(pdf, await doc.getBuffer());
        const { stdout } = await run('pdftotext', ['-enc', 'UTF-8', '-upw', 'haslo-1234', pdf, '-'], { encoding: 'utf8' });
        assert.match(stdout, /Tekst zaszyfrowany: zażółć gęślą jaźń/, version);
        await assert.rejects(run('pdftotext', ['-upw', 'zle-haslo', pdf, '-']), version);
    }
});
