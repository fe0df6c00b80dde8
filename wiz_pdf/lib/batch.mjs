// Batch mode: one process renders many documents, so that node and the PDF engine start once.
//   node generate-pdf-wrapper.mjs --batch
// Every line on standard input is one request, a JSON object
//   {"kind":"invoice"|"upo","input":"…","output":"…","nrKSeF":"…","qrCode":"…"}
// ("nrKSeF" and "qrCode" optional, as are "qrCodeCert" and "certSerial" of an invoice issued
// offline), and gets one answer line on standard output, in order:
//   {"ok":true}   or   {"ok":false,"error":"…"}
// A request is handled exactly as the single call with the same arguments: the same PDF, the
// same checks, and on failure no new or partial output file. A failed request does not end the
// batch; the process ends when its input ends. Blank lines are skipped without an answer.

import { createInterface } from 'node:readline';
import { failureMessage, generate, loadEverything, parseArguments } from './generate.mjs';
import { InputError } from './errors.mjs';
import { oneLine } from './format.mjs';

const PATH_MEMBERS = ['kind', 'input', 'output'];
const EXTRA_MEMBERS = ['nrKSeF', 'qrCode', 'qrCodeCert', 'certSerial'];

/** The single call's arguments for one request line; throws InputError for a malformed request. */
export function requestArguments(line) {
    let request;
    try {
        request = JSON.parse(line);
    } catch (err) {
        throw new InputError(`niepoprawne żądanie (JSON): ${oneLine(err.message)}`);
    }
    if (request === null || typeof request !== 'object' || Array.isArray(request)) {
        throw new InputError('żądanie musi być obiektem JSON');
    }
    for (const key of PATH_MEMBERS) {
        if (typeof request[key] !== 'string') {
            throw new InputError(`żądanie: brak tekstu "${key}"`);
        }
    }
    const extra = {};
    for (const key of EXTRA_MEMBERS) {
        if (request[key] !== undefined && request[key] !== null) {
            extra[key] = request[key];
        }
    }
    const args = PATH_MEMBERS.map((key) => request[key]);
    return Object.keys(extra).length ? [...args, JSON.stringify(extra)] : args;
}

/** Handles one request line; never throws. */
export async function answer(line) {
    try {
        await generate(parseArguments(requestArguments(line)));
        return { ok: true };
    } catch (err) {
        return { ok: false, error: failureMessage(err) };
    }
}

/** Answers the requests of `input` on `output` until the input ends; answers the exit code. */
export async function runBatch(input = process.stdin, output = process.stdout) {
    // Standard output carries the answers only: anything a library prints goes to standard error.
    for (const name of ['log', 'info', 'debug']) {
        console[name] = (...items) => console.error(...items);
    }
    // Requests that come meanwhile wait in the input. Should anything fail to load, each request
    // answers why.
    await loadEverything().catch(() => {});
    const lines = createInterface({ input, crlfDelay: Infinity, terminal: false });
    for await (const line of lines) {
        if (line.trim() === '') {
            continue;
        }
        const reply = JSON.stringify(await answer(line));
        if (!output.write(`${reply}\n`)) {
            await new Promise((resolve) => output.once('drain', resolve));
        }
    }
    return 0;
}
