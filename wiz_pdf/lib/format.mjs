// Number, date and text formatting in the Polish style used throughout the PDF.
// Amounts are formatted from their XML text, never through binary floating point, so that
// 0.1 + 0.2 style errors cannot reach a printed invoice.

// A no-break space keeps "1 234,56" on one line inside narrow table cells.
export const GROUP_SEPARATOR = '\u00a0';

const DECIMAL_RE = /^([+-]?)(\d*)(?:\.(\d*))?$/;

/** Splits a decimal text into sign, integer digits and fraction digits; null when it is not a decimal. */
export function parseDecimal(value) {
    const m = DECIMAL_RE.exec(String(value ?? '').trim());
    if (!m || (m[2] === '' && (m[3] ?? '') === '')) {
        return null;
    }
    const intDigits = m[2].replace(/^0+(?=\d)/, '') || '0';
    return { negative: m[1] === '-', intDigits, fraction: m[3] ?? '' };
}

function groupThousands(digits) {
    let out = '';
    for (let i = 0; i < digits.length; i++) {
        if (i > 0 && (digits.length - i) % 3 === 0) {
            out += GROUP_SEPARATOR;
        }
        out += digits[i];
    }
    return out;
}

/**
 * Formats a decimal text with at least `minFraction` fraction digits; further digits are kept
 * only when they are significant (a unit price of 0.12345 stays exact). Text that is not a
 * decimal is returned as it is, so a malformed value is still visible rather than lost.
 */
export function formatDecimal(value, minFraction = 2) {
    const text = String(value ?? '').trim();
    if (text === '') {
        return '';
    }
    const d = parseDecimal(text);
    if (!d) {
        return text;
    }
    let fraction = d.fraction.replace(/0+$/, '');
    if (fraction.length < minFraction) {
        fraction = fraction.padEnd(minFraction, '0');
    }
    const isZero = /^0*$/.test(d.intDigits + fraction);
    const sign = d.negative && !isZero ? '-' : '';
    return sign + groupThousands(d.intDigits) + (fraction ? ',' + fraction : '');
}

/** Money: two decimals (more only when the document carries significant ones). */
export function formatAmount(value) {
    return formatDecimal(value, 2);
}

/** Quantities and exchange rates: exactly the significant digits. */
export function formatQuantity(value) {
    return formatDecimal(value, 0);
}

/** Amount followed by its currency code, e.g. "2 051,00 PLN". */
export function formatMoney(value, currency) {
    const amount = formatAmount(value);
    return amount && currency ? `${amount} ${currency}` : amount;
}

/** Adds two decimal texts exactly; null when either is not a decimal. */
export function addDecimals(a, b) {
    const x = parseDecimal(a);
    const y = parseDecimal(b);
    if (!x || !y) {
        return null;
    }
    const scale = Math.max(x.fraction.length, y.fraction.length);
    const toBig = (d) => {
        const n = BigInt(d.intDigits + d.fraction.padEnd(scale, '0'));
        return d.negative ? -n : n;
    };
    const sum = toBig(x) + toBig(y);
    const negative = sum < 0n;
    const digits = (negative ? -sum : sum).toString().padStart(scale + 1, '0');
    const intPart = digits.slice(0, digits.length - scale);
    const fracPart = digits.slice(digits.length - scale);
    return (negative ? '-' : '') + intPart + (scale ? '.' + fracPart : '');
}

/** True when the text is a decimal equal to zero (or empty). */
export function isZeroOrEmpty(value) {
    const text = String(value ?? '').trim();
    if (text === '') {
        return true;
    }
    const d = parseDecimal(text);
    return d !== null && /^0*$/.test(d.intDigits + d.fraction);
}

/** Dates stay in the XML's YYYY-MM-DD form. */
export function formatDate(value) {
    return String(value ?? '').trim();
}

/**
 * Date-time values ("2025-09-16T11:02:41.584+02:00") as "2025-09-16 11:02:41 (UTC+02:00)";
 * fractions of a second are dropped. Text of another shape is returned unchanged.
 */
export function formatDateTime(value) {
    const text = String(value ?? '').trim();
    const m = /^(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}(?::\d{2})?)(?:\.\d+)?(Z|[+-]\d{2}:\d{2})?$/.exec(text);
    if (!m) {
        return text;
    }
    const zone = m[3] === undefined ? '' : m[3] === 'Z' ? ' (UTC)' : ` (UTC${m[3]})`;
    return `${m[1]} ${m[2]}${zone}`;
}

/** Collapses runs of white space (including line breaks) into single spaces. */
export function oneLine(value) {
    return String(value ?? '').replace(/\s+/g, ' ').trim();
}

/** Keeps line breaks but tidies each line; tabs become spaces. */
export function multiLine(value) {
    const lines = String(value ?? '')
        .replace(/\r\n?/g, '\n')
        .split('\n')
        .map((line) => line.replace(/[\t ]+/g, ' ').trim());
    while (lines.length && lines[0] === '') lines.shift();
    while (lines.length && lines[lines.length - 1] === '') lines.pop();
    return lines.join('\n');
}

/**
 * Account numbers in their usual groups: a Polish 26-digit number as "61 1090 1014 0000 0712
 * 1981 2874", an IBAN as "DE89 3704 0044 0532 0130 00"; anything else as given.
 */
export function formatAccount(value) {
    const text = oneLine(value);
    const compact = text.replace(/\s/g, '');
    if (/^\d{26}$/.test(compact)) {
        return compact.slice(0, 2) + ' ' + compact.slice(2).replace(/(\d{4})(?=\d)/g, '$1 ');
    }
    if (/^[A-Z]{2}\d{2}[A-Z0-9]{8,30}$/.test(compact)) {
        return compact.replace(/(.{4})(?=.)/g, '$1 ');
    }
    return text;
}

/** Tax rate code of a line: numbers get "%", the other codes are printed as they are. */
export function formatRate(code) {
    const text = oneLine(code);
    if (/^\d+(\.\d+)?$/.test(text)) {
        return `${formatQuantity(text)}%`;
    }
    const zero = /^0 (KR|WDT|EX)$/.exec(text);
    return zero ? `0% ${zero[1]}` : text;
}
