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

const fromPdfmake = createRequire(createRequire(path.join(WIZ_PDF_DIR, 'package.json')).resolve('pdfmake'));
// pdfmake's own style look-up, kept before the engine is set up and replaces it.
const StyleContextStack = fromPdfmake('./StyleContextStack.js').default;
const pdfmakeStyleProperty = StyleContextStack.getStyleProperty;
const pdfmakeGetProperty = StyleContextStack.prototype.getProperty;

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

test('style properties resolve as pdfmake resolves them: named, extended (even in a circle), nested, defaults', () => {
    pdfEngine();
    assert.notEqual(StyleContextStack.getStyleProperty, pdfmakeStyleProperty, 'the engine did not take over the look-up');
    // A small repeatable generator (mulberry32): the same cases on every run.
    let seed = 20261215;
    const pick = (list) => {
        seed = (seed + 0x6d2b79f5) | 0;
        let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return list[((t ^ (t >>> 14)) >>> 0) % list.length];
    };
    const properties = ['fontSize', 'bold', 'color', 'margin', 'unused'];
    const values = [undefined, undefined, null, 0, false, '', 7.5, true, 'red'];
    const names = ['a', 'b', 'c', 'd', 'e', 'missing'];
    const styleObject = () => Object.fromEntries(properties.map((p) => [p, pick(values)]).filter(([, v]) => v !== undefined));
    let compared = 0;
    for (let round = 0; round < 2000; round++) {
        const dictionary = {};
        for (const name of names.slice(0, 5)) {
            const style = styleObject();
            const parents = pick([null, null, 'a', 'e', ['b', 'c'], ['d', 'a', 'missing']]);
            if (parents) style.extends = parents;
            dictionary[name] = style;
        }
        const entry = () => pick([() => pick(names), () => new String(pick(names)), styleObject])();
        const overrides = Array.from({ length: pick([0, 1, 2, 4]) }, entry);
        const defaultStyle = pick([{}, styleObject(), undefined]);
        const make = (getProperty) => {
            const stack = new StyleContextStack(dictionary, defaultStyle);
            stack.styleOverrides = [...overrides];
            stack.getProperty = getProperty;
            return stack;
        };
        const theirs = make(pdfmakeGetProperty);
        const ours = make(StyleContextStack.prototype.getProperty);
        const item = pick([
            () => 'plain text',
            () => ({ text: 'x', ...styleObject() }),
            () => ({ text: 'x', style: pick(names), ...styleObject() }),
            () => ({ text: 'x', style: [pick(names), styleObject(), new String(pick(names))] }),
            () => ({ text: 'x', style: '' }),
            () => ({ section: 1, style: pick(names) }),
        ])();
        for (const property of properties) {
            for (const fallback of [undefined, 'fallback']) {
                const expected = pdfmakeStyleProperty(item, theirs, property, fallback);
                assert.deepEqual(StyleContextStack.getStyleProperty(item, ours, property, fallback), expected, `round ${round}, ${property}`);
                assert.deepEqual(StyleContextStack.getStyleProperty(item, null, property, fallback), pdfmakeStyleProperty(item, null, property, fallback));
                compared++;
            }
            assert.deepEqual(ours.getProperty(property), theirs.getProperty(property), `round ${round}, stack ${property}`);
            assert.deepEqual(ours.styleOverrides, theirs.styleOverrides, 'the stack is left as it was');
        }
    }
    assert.equal(compared, 20000);
});
