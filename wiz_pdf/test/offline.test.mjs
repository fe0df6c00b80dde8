// An invoice issued offline carries two QR codes: KOD I over "OFFLINE" (or its KSeF number once it
// has one) and KOD II over "CERTYFIKAT" and the certificate's serial number. Both are read back
// from the rendered page and must be the links given, whether made by a single call or a batch.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { batchGenerator, EXAMPLES_DIR, generator, KSEF_DIR, normalized, pdfText, qrCodes } from './helpers.mjs';

const run = promisify(execFile);

const INVOICE = path.join(EXAMPLES_DIR, 'FA3', 'FA_3_Przyklad_01.xml');
// The worked examples of the official document on QR codes: KOD I and the signed KOD II.
const KOD_I = 'https://qr-test.ksef.mf.gov.pl/invoice/1111111111/01-02-2026/UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE';
const SERIAL = '01F20A5D352AE590';
const KOD_II =
    'https://qr-test.ksef.mf.gov.pl/certificate/Nip/1111111111/1111111111/01F20A5D352AE590/UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE/' +
    'mSkm_XmM9fq7PgAJwiL32L9ujhyguOEV48cDB0ncemD2r9TMGa3lr0iRoFk588agCi8QPsOuscUY1rZ7ff76STbGquO-gZtQys5_fHdf2HUfDqPqVTnUS6HknBu0zLkyf9ygoW7WbH06Ty_8BgQTlOmJFzNWSt9WZa7tAGuAE9JOooNps-KG2PYkkIP4q4jPMp3FKypAygHVnXtS0RDGgOxhhM7LWtFP7D-dWINbh5yXD8Lr-JVbeOpyQjHa6WmMYavCDQJ3X_Z-iS01LZu2s1B3xuOykl1h0sLObCdADrbxOONsXrvQa61Xt_rxyprVraj2Uf9pANQgR4-12HEcMw';

let work;
before(() => {
    work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-offline-'));
});
after(() => rmSync(work, { recursive: true, force: true }));

async function render(name, extra) {
    const pdf = path.join(work, `${name}.pdf`);
    const result = await generator(['invoice', INVOICE, pdf, JSON.stringify(extra)]);
    assert.equal(result.code, 0, result.stderr);
    return pdf;
}

function withoutTimestamps(file) {
    return readFileSync(file, 'latin1').replace(/\(D:\d{14}Z\)/g, '').replace(/\/ID \[<[0-9a-f]+> <[0-9a-f]+>\]/, '');
}

test('both codes read back as the links, each with its labels', async () => {
    const pdf = await render('offline', { qrCode: KOD_I, qrCodeCert: KOD_II, certSerial: SERIAL });
    assert.deepEqual((await qrCodes(pdf, work)).sort(), [KOD_I, KOD_II].sort());
    const text = normalized(await pdfText(pdf));
    const kodI = text.indexOf('Sprawdź, czy faktura znajduje się w KSeF');
    const kodII = text.indexOf('Sprawdź wystawcę faktury');
    assert.ok(kodI >= 0 && kodII > kodI, 'KOD I comes first, then KOD II');
    assert.ok(text.slice(kodI, kodII).includes('OFFLINE'));
    assert.ok(text.slice(kodII).includes('CERTYFIKAT'));
    assert.ok(text.slice(kodII).includes(`Numer seryjny: ${SERIAL}`));
    assert.ok(text.includes('Faktura wystawiona w trybie offline'));
    // The long signed link is printed whole, wrapped inside the page.
    assert.ok(text.replace(/\s/g, '').includes(KOD_II), 'the KOD II link is printed');
});

test('the codes say what the official pictures of KOD I with OFFLINE and of KOD II say', async () => {
    const official = async (name) => {
        const { stdout } = await run('zbarimg', ['--quiet', '--raw', '-Sdisable', '-Sqrcode.enable', path.join(KSEF_DIR, 'docs', 'qr', name)], {
            encoding: 'utf8',
        });
        return stdout.trim();
    };
    assert.equal(await official('qr-offline.png'), KOD_I);
    assert.equal(await official('qr-cert.png'), KOD_II);
    const pdf = await render('jak-oficjalne', { qrCode: KOD_I, qrCodeCert: KOD_II, certSerial: SERIAL });
    assert.deepEqual((await qrCodes(pdf, work)).sort(), [await official('qr-offline.png'), await official('qr-cert.png')].sort());
});

test('once the invoice has its KSeF number, the number stands under KOD I', async () => {
    const nr = '5265877635-20250826-0100001AF629-AF';
    const pdf = await render('numer', { nrKSeF: nr, qrCode: KOD_I, qrCodeCert: KOD_II, certSerial: SERIAL });
    const text = normalized(await pdfText(pdf));
    const kodII = text.indexOf('Sprawdź wystawcę faktury');
    assert.ok(text.slice(0, kodII).includes(nr));
    assert.ok(!text.includes('OFFLINE'));
});

test('an invoice without KOD II shows no certificate part', async () => {
    const pdf = await render('online', { qrCode: KOD_I });
    assert.deepEqual(await qrCodes(pdf, work), [KOD_I]);
    const text = normalized(await pdfText(pdf));
    assert.ok(!text.includes('CERTYFIKAT') && !text.includes('Sprawdź wystawcę faktury'));
});

test('a batch request with both codes makes the PDF of the single call', async () => {
    const extra = { qrCode: KOD_I, qrCodeCert: KOD_II, certSerial: SERIAL };
    const single = await render('pojedynczo', extra);
    const batch = batchGenerator();
    const output = path.join(work, 'partia.pdf');
    assert.deepEqual(await batch.render({ kind: 'invoice', input: INVOICE, output, ...extra }), { ok: true });
    assert.equal(await batch.close(), 0);
    assert.ok(withoutTimestamps(single) === withoutTimestamps(output), 'the batch PDF differs');
});

test('a KOD II member that is not text is refused', async () => {
    const result = await generator(['invoice', INVOICE, path.join(work, 'zly.pdf'), '{"qrCodeCert":12}']);
    assert.equal(result.code, 1);
    assert.match(result.stderr, /qrCodeCert/);
});
