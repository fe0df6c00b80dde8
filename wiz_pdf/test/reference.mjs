// The reference renderings: every official KSeF example (and the full invoice of the layout
// tests), each without a JSON argument (an invoice not yet in KSeF) and with a KSeF number and
// a verification link (one in KSeF), all through one generator in batch mode. Their content
// digests (pdfContent) are kept in fixtures/reference-digests.json; the test compares every
// rendering with them, so that a change of the engine or of its set-up that changes any page
// shows.
//
// After a deliberate change of what the PDFs show, write the digests anew and review the PDFs:
//   node test/reference.mjs --write [folder to keep the PDFs in]

import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { batchGenerator, EXAMPLES_DIR, filesBelow, ksefIdentity, pdfContentDigest } from './helpers.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const DIGESTS_FILE = path.join(HERE, 'fixtures', 'reference-digests.json');
const FULL_INVOICE = path.join(HERE, 'fixtures', 'pelna_faktura_FA3.xml');
const UPO_NR = '5265877635-20250916-010040741B3E-46';
const UPO_LINK = 'https://qr-test.ksef.mf.gov.pl/invoice/5265877635/16-09-2025/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA';

/** The cases: { name, request without its output }. */
export function referenceCases() {
    const files = existsSync(EXAMPLES_DIR) ? filesBelow(EXAMPLES_DIR).filter((f) => f.endsWith('.xml')) : [];
    const cases = [];
    for (const file of [...files, FULL_INVOICE]) {
        const xml = readFileSync(file, 'utf8');
        const isUpo = /<(\w+:)?Potwierdzenie[\s>]/.test(xml);
        const kind = isUpo ? 'upo' : 'invoice';
        const name = file === FULL_INVOICE ? 'fixtures/pelna_faktura_FA3.xml' : path.relative(EXAMPLES_DIR, file).split(path.sep).join('/');
        const identity = isUpo ? { nrKSeF: UPO_NR, qrCode: UPO_LINK } : ksefIdentity(file, xml);
        cases.push({ name: `${name} bez numeru`, request: { kind, input: file } });
        cases.push({ name: `${name} z numerem i linkiem`, request: { kind, input: file, ...identity } });
    }
    return cases;
}

/** Renders the cases into `dir` through one batch; answers { name: digest or the error }. */
export async function renderDigests(cases, dir) {
    const batch = batchGenerator();
    const digests = {};
    try {
        await Promise.all(
            cases.map(async (c, i) => {
                const output = path.join(dir, `${String(i).padStart(3, '0')}-${c.name.replace(/[^\w.-]+/g, '_')}.pdf`);
                const reply = await batch.render({ ...c.request, output });
                digests[c.name] = reply.ok ? pdfContentDigest(output) : `błąd: ${reply.error}`;
            }),
        );
    } finally {
        await batch.close();
    }
    return digests;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    if (process.argv[2] !== '--write') {
        console.error('użycie: node test/reference.mjs --write [folder na pliki PDF]');
        process.exit(1);
    }
    const keep = process.argv[3];
    const dir = keep ?? mkdtempSync(path.join(tmpdir(), 'wiz-pdf-reference-'));
    mkdirSync(dir, { recursive: true });
    const cases = referenceCases();
    const digests = await renderDigests(cases, dir);
    const ordered = Object.fromEntries(cases.map((c) => [c.name, digests[c.name]]));
    writeFileSync(DIGESTS_FILE, `${JSON.stringify(ordered, null, 1)}\n`);
    if (!keep) {
        rmSync(dir, { recursive: true, force: true });
    }
    console.log(`${cases.length} renderings, digests in ${DIGESTS_FILE}`);
}
