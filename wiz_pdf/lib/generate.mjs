// Making one PDF: the arguments of a request checked, the document read, laid out and drawn, and
// the file put in place whole. The single call (cli.mjs) and the batch (batch.mjs) both use it.

import { closeSync, openSync, renameSync, unlinkSync, writeSync } from 'node:fs';
import path from 'node:path';
import { InputError } from './errors.mjs';
import { oneLine } from './format.mjs';

export const KINDS = ['invoice', 'upo'];
export const USAGE = 'użycie: generate-pdf-wrapper.mjs <invoice|upo> <plik wejściowy> <plik PDF> [{"nrKSeF":"…","qrCode":"…"}]';

/**
 * Checks the arguments; answers { kind, input, output, nrKSeF, qrCode, qrCodeCert, certSerial } or
 * throws InputError.
 */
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

/**
 * Loads the reader, the layouts and the engine at once, for a process that makes many documents:
 * it can do so while it waits for its first request.
 */
export async function loadEverything() {
    await Promise.all([import('./xml.mjs'), import('./upo.mjs'), import('./invoice.mjs'), import('./pdf.mjs')]);
    const { pdfEngine } = await import('./engine.mjs');
    pdfEngine();
}

/** The one line that reports a failure: the message of bad input, or an internal error. */
export function failureMessage(err) {
    return oneLine(err instanceof InputError ? err.message : `błąd wewnętrzny: ${err?.message ?? err}`);
}
