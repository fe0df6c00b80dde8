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
const RECTANGLE_RE = `(${NUMBER}) (${NUMBER}) (${NUMBER}) (${NUMBER}) re\\n`;
const POINT = `(${NUMBER}) (${NUMBER})`;
// A QR code is a light square with dark rectangles on it, drawn in one of two ways: the dark
// rectangles in page coordinates, filled in one go after the square; or the symbol as a drawing
// of its own, scaled from module units, clipped to the square, the square and the dark
// rectangles one fill each.
const QR_IN_PAGE_UNITS = new RegExp(
    `1 w\\n\\[\\] 0 d\\n0 j\\n0 J\\n${RECTANGLE_RE}/DeviceRGB cs\\n1 1 1 scn\\n/Gs\\d+ gs\\nf\\n` +
        `((?:${NUMBER} ${NUMBER} ${NUMBER} ${NUMBER} re\\n)+)/DeviceRGB cs\\n0 0 0 scn\\nf\\n`,
    'g',
);
const QR_IN_MODULES = new RegExp(
    `q\\n1 0 0 1 ${POINT} cm\\nq\\n0 0 m\\n(${NUMBER}) 0 l\\n[^\\n]+ l\\n[^\\n]+ l\\nh\\nW n\\n` +
        `(${NUMBER}) 0 0 (${NUMBER}) 0 0 cm\\nq\\n/DeviceRGB cs\\n1 1 1 scn\\n/Gs\\d+ gs\\n0 0 m\\n(${NUMBER}) 0 l\\n` +
        `[^\\n]+ l\\n[^\\n]+ l\\nh\\nf\\nQ\\nq\\n/DeviceRGB cs\\n0 0 0 scn\\n/Gs\\d+ gs\\n` +
        `((?:${POINT} m\\n${POINT} l\\n${POINT} l\\n${POINT} l\\nh\\n)+)f\\nQ\\nQ\\nQ\\n`,
    'g',
);
const SUBPATH = new RegExp(`${POINT} m\\n${POINT} l\\n${POINT} l\\n${POINT} l\\nh\\n`, 'g');

const qrText = (x, y, size, modules, rectangles) =>
    `QR code at ${x} ${y}, ${size} points, ${modules} modules a side:\n${rectangles.map((r) => r.join(' ')).join('\n')}\n`;

/**
 * The content with every QR code written as what it shows: its place, its size and its dark
 * rectangles in module units, however the page draws it.
 */
export function withQrCodesDescribed(content) {
    const text = content
        .toString('latin1')
        .replace(QR_IN_PAGE_UNITS, (whole, x, y, size, height, dark) => {
            const rows = [...dark.matchAll(new RegExp(RECTANGLE_RE, 'g'))].map((m) => m.slice(1, 5).map(Number));
            const cell = rows[0][3];
            const modules = (v, origin = 0) => Math.round((v - origin) / cell);
            const rectangles = rows.map(([rx, ry, w, h]) => [modules(rx, Number(x)), modules(ry, Number(y)), modules(w), modules(h)]);
            return size === height ? qrText(x, y, size, modules(Number(size)), rectangles) : whole;
        })
        .replace(QR_IN_MODULES, (whole, x, y, size, scaleX, scaleY, side, dark) => {
            const rectangles = [];
            for (const m of dark.matchAll(SUBPATH)) {
                const [x0, y0, x1, y1, x2, y2, x3, y3] = m.slice(1, 9).map(Number);
                if (y1 !== y0 || x2 !== x1 || x3 !== x0 || y3 !== y2) {
                    return whole;
                }
                rectangles.push([x0, y0, x1 - x0, y2 - y0]);
            }
            return scaleX === scaleY ? qrText(x, y, size, side, rectangles) : whole;
        });
    return Buffer.from(text, 'latin1');
}

/** SHA-256 of what a PDF file shows (pdfContent, QR codes described), in hex. */
export function pdfContentDigest(file) {
    return createHash('sha256').update(withQrCodesDescribed(pdfContent(readFileSync(file)))).digest('hex');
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
