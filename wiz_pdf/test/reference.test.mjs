// Every official example renders to the same PDF content as the reference renderings (see
// reference.mjs): the engine and its set-up may change how quickly a PDF is made, not what it
// shows.

import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { DIGESTS_FILE, referenceCases, renderDigests } from './reference.mjs';

describe('reference renderings', () => {
    const cases = referenceCases();
    let work;
    let digests;
    before(async () => {
        work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-reference-'));
        digests = await renderDigests(cases, work);
    });
    after(() => rmSync(work, { recursive: true, force: true }));

    test('every example and both variants have a reference', () => {
        assert.ok(existsSync(DIGESTS_FILE), `${DIGESTS_FILE} missing`);
        const expected = JSON.parse(readFileSync(DIGESTS_FILE, 'utf8'));
        assert.ok(cases.length >= 100, `${cases.length} cases: are the KSeF examples there?`);
        assert.deepEqual(cases.map((c) => c.name).filter((n) => !(n in expected)), []);
    });

    test('each renders to its reference content', () => {
        const expected = JSON.parse(readFileSync(DIGESTS_FILE, 'utf8'));
        const differing = cases.map((c) => c.name).filter((n) => n in expected && digests[n] !== expected[n]);
        assert.deepEqual(differing, [], 'these PDFs differ from their references (node test/reference.mjs --write after a deliberate change)');
    });
});
