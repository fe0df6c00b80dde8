// Shared helpers of the generator's tests: running the command line and reading PDFs back.

import { execFile, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createInterface } from 'node:readline';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';

const run = promisify(execFile);

export const WIZ_PDF_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const WRAPPER = path.join(WIZ_PDF_DIR, 'generate-pdf-wrapper.mjs');
export const KSEF_DIR = process.env.KOVREL_KSEF_DIR || path.resolve(WIZ_PDF_DIR, '..', 'data', 'ksef');
export const EXAMPLES_DIR = path.join(KSEF_DIR, 'examples');

/** Runs the generator; never rejects, answers { code, stdout, stderr }. */
export async function generator(args) {
    try {
        const { stdout, stderr } = await run(process.execPath, [WRAPPER, ...args], { encoding: 'utf8' });
        return { code: 0, stdout, stderr };
    } catch (err) {
        if (typeof err.code !== 'number') {
            throw err;
        }
        return { code: err.code, stdout: err.stdout, stderr: err.stderr };
    }
}

/**
 * One generator process in batch mode. `render(request)` sends a request and answers its reply
 * ({ ok, error }); requests are answered in the order sent. `close()` ends the batch and answers
 * the exit code.
 */
export function batchGenerator() {
    const child = spawn(process.execPath, [WRAPPER, '--batch'], { stdio: ['pipe', 'pipe', 'inherit'] });
    const waiting = [];
    const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    createInterface({ input: child.stdout }).on('line', (line) => waiting.shift()?.resolve(JSON.parse(line)));
    exited.then((code) => {
        for (const w of waiting.splice(0)) w.reject(new Error(`the batch ended (exit code ${code})`));
    });
    return {
        render(request) {
            return new Promise((resolve, reject) => {
                waiting.push({ resolve, reject });
                child.stdin.write(`${JSON.stringify(request)}\n`);
            });
        },
        close() {
            child.stdin.end();
            return exited;
        },
    };
}

/** Words of a PDF with their boxes, as pdftotext -bbox reads them: { page, text, xMin, xMax }. */
export async function pdfWords(pdf) {
    const { stdout } = await run('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8', maxBuffer: 64 << 20 });
    const words = [];
    let page = 0;
    for (const m of stdout.matchAll(/<page |<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)<\/word>/g)) {
        if (m[0] === '<page ') {
            page++;
        } else {
            words.push({ page, text: m[3], xMin: Number(m[1]), xMax: Number(m[2]) });
        }
    }
    return words;
}

/** Text of a PDF as pdftotext reads it; `layout` keeps table rows on one line. */
export async function pdfText(pdf, layout = false) {
    const args = ['-enc', 'UTF-8', ...(layout ? ['-layout'] : []), pdf, '-'];
    const { stdout } = await run('pdftotext', args, { encoding: 'utf8', maxBuffer: 64 << 20 });
    return stdout;
}

/** White space (including no-break spaces) collapsed to single spaces. */
export function normalized(text) {
    return text.replace(/[\s\u00a0]+/g, ' ');
}

/** All white space removed: for values that the layout may wrap inside a narrow cell. */
export function squeezed(text) {
    return text.replace(/[\s\u00a0\u200b]+/g, '');
}

/** Contents of every QR code on the PDF's pages (rendered at 200 dpi). */
export async function qrCodes(pdf, workDir) {
    const prefix = path.join(workDir, `${path.basename(pdf)}-page`);
    await run('pdftoppm', ['-r', '200', '-png', pdf, prefix]);
    const pages = readdirSync(workDir)
        .filter((f) => f.startsWith(path.basename(prefix)) && f.endsWith('.png'))
        .map((f) => path.join(workDir, f));
    const found = [];
    for (const png of pages) {
        try {
            const { stdout } = await run('zbarimg', ['--quiet', '--raw', '-Sdisable', '-Sqrcode.enable', png], { encoding: 'utf8' });
            found.push(...stdout.split('\n').filter(Boolean));
        } catch (err) {
            // zbarimg exits with 4 when a page holds no code
            if (err.code !== 4) {
                throw err;
            }
        }
    }
    return found;
}

/** Every file below a folder, sorted. */
export function filesBelow(dir) {
    const out = [];
    for (const name of readdirSync(dir).sort()) {
        const full = path.join(dir, name);
        if (statSync(full).isDirectory()) {
            out.push(...filesBelow(full));
        } else {
            out.push(full);
        }
    }
    return out;
}

/**
 * What a PDF says, apart from when it was made and how zlib packed it: every object in file
 * order with its streams inflated, without the creation date, the file identifier derived from
 * it, and the stream lengths and cross-reference offsets that follow from the packed sizes. Two
 * PDFs with the same content are the same bytes once made at the same moment by the same zlib.
 */
export function pdfContent(bytes) {
    const text = bytes.toString('latin1');
    const parts = [];
    const header = /(\d+) (\d+) obj\n/g;
    let match;
    let end = 0;
    while ((match = header.exec(text)) !== null) {
        const start = match.index + match[0].length;
        const streamAt = text.indexOf('\nstream\n', start);
        const objEnd = text.indexOf('\nendobj', start);
        if (objEnd < 0) {
            throw new Error(`object ${match[1]} does not end`);
        }
        if (streamAt < 0 || streamAt > objEnd) {
            parts.push(Buffer.from(`${match[1]} ${match[2]} obj\n${text.slice(start, objEnd).replace(/\(D:\d{14}Z\)/g, '(D:)')}\n`, 'latin1'));
            end = objEnd + '\nendobj'.length;
            header.lastIndex = end;
            continue;
        }
        const dictionary = text.slice(start, streamAt);
        const length = Number(/\/Length (\d+)/.exec(dictionary)?.[1]);
        if (!Number.isInteger(length)) {
            throw new Error(`stream of object ${match[1]} without a length`);
        }
        const from = streamAt + '\nstream\n'.length;
        const packed = bytes.subarray(from, from + length);
        const content = /\/Filter \/FlateDecode/.test(dictionary) ? inflateSync(packed) : packed;
        parts.push(Buffer.from(`${match[1]} ${match[2]} obj\n${dictionary.replace(/\/Length \d+\n?/, '')}\nstream\n`, 'latin1'), content, Buffer.from('\nendstream\n'));
        end = text.indexOf('\nendobj', from + length) + '\nendobj'.length;
        header.lastIndex = end;
    }
    const trailer = /trailer\n([\s\S]*?)\nstartxref/.exec(text.slice(end));
    if (!trailer) {
        throw new Error('no trailer');
    }
    parts.push(Buffer.from(`trailer\n${trailer[1].replace(/\/ID \[<[0-9a-f]+> <[0-9a-f]+>\]\n?/, '')}`, 'latin1'));
    return Buffer.concat(parts);
}

const NUMBER = '-?[\\d.]+';
const RECTANGLE = `${NUMBER} ${NUMBER} ${NUMBER} ${NUMBER} re`;
// Dark rectangles filled in one go (one path, one fill) or one by one, each with its own line
// and colour settings: the same picture, written two ways.
const DARK_IN_ONE_FILL = new RegExp(`((?:${RECTANGLE}\\n)+)/DeviceRGB cs\\n0 0 0 scn\\nf\\n`, 'g');
const DARK_ONE_BY_ONE = new RegExp(`(?:1 w\\n\\[\\] 0 d\\n0 j\\n0 J\\n${RECTANGLE}\\n/DeviceRGB cs\\n0 0 0 scn\\n/Gs\\d+ gs\\nf\\n)+`, 'g');
const RECTANGLE_LINE = new RegExp(RECTANGLE, 'g');

/**
 * The content with every series of dark rectangles (the modules of a QR code) written as the
 * list of its rectangles, however the page fills them.
 */
export function withDarkRectanglesListed(content) {
    const listed = (rectangles) => `dark rectangles\n${rectangles.join('\n')}\n`;
    const text = content
        .toString('latin1')
        .replace(DARK_IN_ONE_FILL, (_, lines) => listed(lines.trimEnd().split('\n')))
        .replace(DARK_ONE_BY_ONE, (block) => listed(block.match(RECTANGLE_LINE)));
    return Buffer.from(text, 'latin1');
}

/** SHA-256 of what a PDF file shows (pdfContent, dark rectangles listed), in hex. */
export function pdfContentDigest(file) {
    return createHash('sha256').update(withDarkRectanglesListed(pdfContent(readFileSync(file)))).digest('hex');
}

/** The KSeF number and verification link (KOD I) that KSeF would give this invoice file. */
export function ksefIdentity(file, xml) {
    const first = (block, tag) => {
        const part = new RegExp(`<${block}>([\\s\\S]*?)</${block}>`).exec(xml)?.[1] ?? '';
        return new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`).exec(part)?.[1].trim() ?? '';
    };
    const nip = first('Podmiot1', 'NIP');
    const [year, month, day] = first('Fa', 'P_1').split('-');
    const digest = createHash('sha256').update(readFileSync(file)).digest('base64url');
    return {
        nrKSeF: `${nip}-${year}${month}${day}-0100001AF629-AF`,
        qrCode: `https://qr-test.ksef.mf.gov.pl/invoice/${nip}/${day}-${month}-${year}/${digest}`,
    };
}
