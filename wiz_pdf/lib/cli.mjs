// Command line of the generator:
//   node generate-pdf-wrapper.mjs <invoice|upo> <input> <output> [json]
//   node generate-pdf-wrapper.mjs --batch        (many documents, one per line: see batch.mjs)
// The optional JSON object may carry "nrKSeF" (printed in the header and under the QR code),
// "qrCode" (the verification link drawn as the KOD I QR code) and, for an invoice issued offline,
// "qrCodeCert" (the issuer's certificate link drawn as the KOD II QR code) with "certSerial" (the
// certificate's serial number, printed under it).
// On any failure: exit code 1 (bad input) or 2 (internal error), one line on stderr, and no new or
// partial output file.

import { InputError } from './errors.mjs';
import { failureMessage, generate, parseArguments } from './generate.mjs';

export const BATCH_OPTION = '--batch';

/** Makes the one PDF the arguments ask for; answers the process exit code. */
export async function main(args, stderr = process.stderr) {
    try {
        await generate(parseArguments(args));
        return 0;
    } catch (err) {
        stderr.write(`generate-pdf-wrapper: ${failureMessage(err)}\n`);
        return err instanceof InputError ? 1 : 2;
    }
}
