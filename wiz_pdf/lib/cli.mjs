// Command line of the generator:
//   node generate-pdf-wrapper.mjs <invoice|upo> <input> <output> [json]
//   node generate-pdf-wrapper.mjs --batch        (many documents, one per line: see batch.mjs)
// The optional JSON object may carry "nrKSeF" (printed in the header and under the QR code),
// "qrCode" (the verification link drawn as the KOD I QR code) and, for an invoice issued offline,
// "qrCodeCert" (the issuer's certificate link drawn as the KOD II QR code) with "certSerial" (the
// certificate's serial number, printed under it).
// On any failure: exit code 1, one line on stderr, and no new or partial output file.

import { closeSync, openSync, renameSync, statSync, unlinkSync, writeSync } from 'node:fs';
import path from 'node:path';
import { setFlagsFromString } from 'node:v8';
import { InputError } from './errors.mjs';
import { oneLine } from './format.mjs';

export const KINDS = ['invoice', 'upo'];
export const BATCH_OPTION = '--batch';
export const USAGE = 'użycie: generate-pdf-wrapper.mjs <invoice|upo> <plik wejściowy> <plik PDF> [{"nrKSeF":"…","qrCode":"…"}]';

/** Checks the arguments; answers { kind, input, output, nrKSeF, qrCode } or throws InputError. */
export function parseArguments(args) {
    if (args.length < 3 || args.length > 4) {
        throw new InputError(`zła liczba argumentów (${args.length}); ${USAGE}`);
    }
    const [kind, input, output, json] = args;
    if (!KINDS.includes(kind)) {
        throw new InputError(`nieznany rodzaj dokumentu "${kind}" (dozwolone: ${KINDS.join(', ')}); ${USAGE}`);
    }
    if (!input || !output) {
        throw new InputError(`pusta ścieżka pliku; ${USAGE}`);
    }
    if (path.resolve(input) === path.resolve(output)) {
        throw new InputError('plik wynikowy nie może być plikiem wejściowym');
    }
    const extra = { nrKSeF: '', qrCode: '', qrCodeCert: '', certSerial: '' };
    if (json !== undefined) {
        let data;
        try {
            data = JSON.parse(json);
        } catch (err) {
            throw new InputError(`niepoprawny argument JSON: ${oneLine(err.message)}`);
        }
        if (data === null || typeof data !== 'object' || Array.isArray(data)) {
            throw new InputError('argument JSON musi być obiektem');
        }
        for (const key of Object.keys(extra)) {
            if (data[key] === undefined || data[key] === null) {
                continue;
            }
            if (typeof data[key] !== 'string') {
                throw new InputError(`argument JSON: "${key}" musi być tekstem`);
            }
            extra[key] = data[key].trim();
        }
    }
    return { kind, input, output, ...extra };
}

/**
 * Writes the bytes next to the target under a temporary name and renames it into place, so
 * the target is either the complete new file or untouched.
 */
export function writeFileAtomic(target, bytes) {
    const dir = path.dirname(path.resolve(target));
    // Created exclusively, so the name only has to be unlikely to be taken: no need for the cost of
    // loading node's cryptography for a random one.
    const unique = `${process.pid}.${Date.now().toString(36)}.${Math.random().toString(36).slice(2, 10)}`;
    const temp = path.join(dir, `.${path.basename(target)}.${unique}.tmp`);
    let fd;
    try {
        fd = openSync(temp, 'wx');
        let offset = 0;
        while (offset < bytes.length) {
            offset += writeSync(fd, bytes, offset, bytes.length - offset);
        }
        closeSync(fd);
        fd = undefined;
        renameSync(temp, target);
    } catch (err) {
        if (fd !== undefined) {
            try {
                closeSync(fd);
            } catch {
                // already failing; the original error is the one to report
            }
        }
        try {
            unlinkSync(temp);
        } catch {
            // the temporary file may never have been created
        }
        throw new InputError(`nie można zapisać pliku "${target}": ${err.code ?? oneLine(err.message)}`);
    }
}

/** Produces the PDF for already checked arguments. */
export async function generate(options) {
    const { readXmlFile, parseDocument } = await import('./xml.mjs');
    const xml = readXmlFile(options.input);
    const parsed = parseDocument(xml, options.input);
    // The document says what it is; a receipt handed over as "invoice" (or the reverse) is
    // still drawn as what it is rather than refused.
    let definition;
    if (parsed.type === 'upo') {
        const { upoDocument } = await import('./upo.mjs');
        definition = upoDocument(parsed, options);
    } else {
        const { invoiceDocument } = await import('./invoice.mjs');
        definition = invoiceDocument(parsed, options);
    }
    const { renderPdf } = await import('./pdf.mjs');
    const bytes = await renderPdf(definition);
    writeFileAtomic(options.output, bytes);
}

// Up to this size a document is done before optimising compilation of the engine's code pays for
// itself: a single run of a usual invoice is about a third faster without it. Larger documents
// and batches, whose process lives on, keep it.
const QUICK_RUN_BYTES = 256 * 1024;

function preferQuickStart(input) {
    try {
        if (statSync(input).size <= QUICK_RUN_BYTES) {
            setFlagsFromString('--no-turbofan');
        }
    } catch {
        // the reading of the input reports what is wrong with it
    }
}

/** The one line that reports a failure: the message of bad input, or an internal error. */
export function failureMessage(err) {
    return oneLine(err instanceof InputError ? err.message : `błąd wewnętrzny: ${err?.message ?? err}`);
}

/** Runs the command line; answers the process exit code. */
export async function main(args, stderr = process.stderr) {
    if (args.length === 1 && args[0] === BATCH_OPTION) {
        const { runBatch } = await import('./batch.mjs');
        return runBatch();
    }
    try {
        const options = parseArguments(args);
        preferQuickStart(options.input);
        await generate(options);
        return 0;
    } catch (err) {
        stderr.write(`generate-pdf-wrapper: ${failureMessage(err)}\n`);
        return err instanceof InputError ? 1 : 2;
    }
}
