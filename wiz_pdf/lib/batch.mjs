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

/**
 * The lines of `input` as they come, kept until taken: `next()` answers the next one (null once
 * the input has ended), `waiting()` whether one has come and not been taken yet.
 */
function lineQueue(input) {
    const lines = [];
    let ended = false;
    let wake = null;
    const reader = createInterface({ input, crlfDelay: Infinity, terminal: false });
    reader.on('line', (line) => {
        lines.push(line);
        wake?.();
    });
    reader.on('close', () => {
        ended = true;
        wake?.();
    });
    return {
        waiting: () => lines.length > 0,
        async next() {
            while (!lines.length && !ended) {
                await new Promise((resolve) => {
                    wake = resolve;
                });
                wake = null;
            }
            return lines.length ? lines.shift() : null;
        },
    };
}

/** Answers the requests of `input` on `output` until the input ends; answers the exit code. */
export async function runBatch(input = process.stdin, output = process.stdout) {
    // Standard output carries the answers only: anything a library prints goes to standard error.
    for (const name of ['log', 'info', 'debug']) {
        console[name] = (...items) => console.error(...items);
    }
    const requests = lineQueue(input);
    // Should anything fail to load, each request answers why. A request that came meanwhile is
    // not kept waiting for the sample.
    if (await loadEverything().then(() => true, () => false)) {
        // What has come on the input by now is read first.
        await new Promise((resolve) => setImmediate(resolve));
        if (!requests.waiting()) {
            await import('./warmup.mjs').then(({ warmUp }) => warmUp()).catch(() => {});
        }
    }
    for (let line = await requests.next(); line !== null; line = await requests.next()) {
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
