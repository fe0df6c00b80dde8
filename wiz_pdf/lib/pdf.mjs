// Rendering a document definition, and the building blocks that the invoice and UPO layouts
// share: section titles, label/value lines, tables, page footer.

import { pdfEngine, TEXT_FEATURES } from './engine.mjs';

export const COLORS = {
    text: '#1f2328',
    label: '#59636e',
    rule: '#9aa4ad',
    grid: '#c9d1d9',
    headerFill: '#eef1f4',
    accent: '#d0021b',
};

export const STYLES = {
    brand: { fontSize: 15 },
    docLabel: { fontSize: 9, color: COLORS.label },
    docNumber: { fontSize: 14, bold: true },
    docKind: { fontSize: 10, bold: true },
    sectionTitle: { fontSize: 10.5, bold: true, margin: [0, 10, 0, 2] },
    subTitle: { fontSize: 8.5, bold: true, margin: [0, 5, 0, 2] },
    label: { color: COLORS.label },
    tableHeader: { bold: true, fontSize: 7, color: COLORS.text },
    tableCell: { fontSize: 7.5 },
    small: { fontSize: 7, color: COLORS.label },
    total: { fontSize: 11, bold: true },
};

// A run this long without a break opportunity would set the minimum width of its table
// column or page column and push the layout past the page edge.
const UNBREAKABLE_RUN = /[^\s/\-]{36,}/;

/**
 * Lets texts with very long unbroken runs (a product name or number without blanks) wrap at
 * any character, so that they stay within their cell instead of widening it.
 */
export function allowLongWordBreaks(node) {
    if (Array.isArray(node)) {
        for (let i = 0; i < node.length; i++) {
            if (typeof node[i] === 'string' && UNBREAKABLE_RUN.test(node[i])) {
                node[i] = { text: node[i], wordBreak: 'break-all' };
            } else {
                allowLongWordBreaks(node[i]);
            }
        }
        return node;
    }
    if (node === null || typeof node !== 'object') {
        return node;
    }
    if (typeof node.text === 'string') {
        if (!node.noWrap && UNBREAKABLE_RUN.test(node.text)) {
            node.wordBreak = 'break-all';
        }
        return node;
    }
    for (const key of ['text', 'stack', 'columns', 'content']) {
        if (node[key] !== undefined) {
            allowLongWordBreaks(node[key]);
        }
    }
    if (node.table) {
        allowLongWordBreaks(node.table.body);
    }
    return node;
}

/** Renders a document definition to PDF bytes. */
export async function renderPdf(definition) {
    allowLongWordBreaks(definition.content);
    const doc = pdfEngine().createPdf({
        pageSize: 'A4',
        defaultStyle: { font: 'Roboto', fontSize: 8, color: COLORS.text, lineHeight: 1.1, fontFeatures: TEXT_FEATURES },
        styles: STYLES,
        ...definition,
    });
    return doc.getBuffer();
}

/** "n z N" at the bottom right of every page, with a short document name at the left. */
export function pageFooter(caption, margin) {
    const shown = caption.length > 90 ? `${caption.slice(0, 89)}…` : caption;
    return (currentPage, pageCount) => ({
        columns: [
            { text: shown, style: 'small', width: '*', wordBreak: UNBREAKABLE_RUN.test(shown) ? 'break-all' : 'normal' },
            { text: `${currentPage} z ${pageCount}`, style: 'small', alignment: 'right', width: 'auto' },
        ],
        margin: [margin, 14, margin, 0],
    });
}

/** A horizontal rule across the given width. */
export function rule(width, color = COLORS.rule, lineWidth = 0.6) {
    return { canvas: [{ type: 'line', x1: 0, y1: 0, x2: width, y2: 0, lineWidth, lineColor: color }] };
}

/** A "Label: value" line; null when there is no value, so callers can list fields freely. */
export function field(label, value, options = {}) {
    if (value === undefined || value === null || value === '') {
        return null;
    }
    return {
        text: [
            { text: `${label}: `, style: 'label' },
            { text: String(value), bold: options.bold ?? false },
        ],
        margin: [0, 0, 0, 1.5],
    };
}

/** A line of plain text; null when empty. */
export function line(value, options = {}) {
    if (value === undefined || value === null || value === '') {
        return null;
    }
    return { text: String(value), margin: [0, 0, 0, 1.5], ...options };
}

/** Drops empty entries (null, undefined, empty arrays) from a list of content. */
export function compact(items) {
    return items.flat(Infinity).filter((item) => item !== null && item !== undefined && item !== '');
}

// Marks a table whose first row is a lead row.
const LEAD_ROW = 'kovrelLeadRow';

/**
 * Puts `content` above a table's header row, inside the table, so that it repeats with the
 * header on every page and can never stay behind at the foot of a page on its own.
 */
export function withLeadRow(block, content) {
    const table = block.table;
    const n = table.widths.length;
    const lead = [
        { stack: [content], colSpan: n, border: [false, false, false, false], margin: [-3, -2, -3, 0] },
        ...Array.from({ length: n - 1 }, () => ({})),
    ];
    const body = [lead, ...table.body];
    return { ...block, table: { ...table, headerRows: table.headerRows + 1, body, [LEAD_ROW]: true } };
}

/**
 * A titled section; an empty one yields nothing at all. The title stays on the page of the
 * section's first block: a block moves with it to the next page when it does not fit, while a
 * table starts where it is, breaks across pages and carries the title in its repeated header.
 * `note` is a short remark printed at the right end of the title line.
 */
export function section(title, content, contentWidth, note = '') {
    const items = compact(content);
    if (!items.length) {
        return [];
    }
    const titleLine = note
        ? {
              columns: [
                  { text: title, style: 'sectionTitle', width: 'auto' },
                  { text: note, style: 'small', alignment: 'right', width: '*', margin: [0, 13, 0, 0] },
              ],
          }
        : { text: title, style: 'sectionTitle' };
    const heading = { stack: [titleLine, rule(contentWidth)], margin: [0, 0, 0, 4] };
    const [first, ...rest] = items;
    if (first.table) {
        // Inside the table the header's top line serves as the title's rule: a full-width
        // drawing there would widen the columns it spans.
        return [withLeadRow(first, titleLine), ...rest];
    }
    return [{ stack: [heading, first], unbreakable: true }, ...rest];
}

/** A smaller heading inside a section. */
export function subTitle(title) {
    return { text: title, style: 'subTitle' };
}

/** Two columns side by side; each side is a list of content (empty sides stay empty). */
export function twoColumns(left, right, gap = 18) {
    const l = compact(left);
    const r = compact(right);
    if (!l.length && !r.length) {
        return null;
    }
    return {
        columns: [
            { width: '*', stack: l },
            { width: '*', stack: r },
        ],
        columnGap: gap,
    };
}

/** Arranges blocks two per row (parties, bank accounts). */
export function pairs(blocks, gap = 18) {
    const list = compact(blocks);
    const rows = [];
    for (let i = 0; i < list.length; i += 2) {
        rows.push({
            columns: [
                { width: '*', stack: [list[i]] },
                { width: '*', stack: i + 1 < list.length ? [list[i + 1]] : [] },
            ],
            columnGap: gap,
            margin: [0, 0, 0, 6],
        });
    }
    return rows;
}

const TABLE_LAYOUT = {
    // pdfmake gives the cells a lead row spans borders of their own: no line above the lead.
    hLineWidth: (i, node) => (i === 0 ? (node.table[LEAD_ROW] ? 0 : 0.6) : i === node.table.body.length ? 0.6 : 0.4),
    vLineWidth: () => 0.4,
    hLineColor: () => COLORS.grid,
    vLineColor: () => COLORS.grid,
    paddingLeft: () => 3,
    paddingRight: () => 3,
    paddingTop: () => 2,
    paddingBottom: () => 2,
};

/**
 * A data table. `columns` are { title, width, align }; `rows` are arrays of cell texts (or
 * pdfmake cells). The header row (with the optional `caption` above it) repeats on every page.
 * Answers null when there are no rows.
 */
export function dataTable(columns, rows, options = {}) {
    if (!rows.length) {
        return null;
    }
    const header = columns.map((c) => ({
        text: c.title,
        style: 'tableHeader',
        fillColor: COLORS.headerFill,
        alignment: c.align === 'right' ? 'right' : 'left',
    }));
    const body = [header];
    for (const row of rows) {
        body.push(
            row.map((cell, i) => {
                const base = { style: 'tableCell', alignment: columns[i]?.align ?? 'left' };
                if (cell !== null && typeof cell === 'object') {
                    return { ...base, ...cell };
                }
                return { ...base, text: cell === undefined || cell === null ? '' : String(cell) };
            }),
        );
    }
    for (const extra of options.footerRows ?? []) {
        body.push(extra);
    }
    const block = {
        table: {
            headerRows: 1,
            keepWithHeaderRows: 1,
            dontBreakRows: true,
            widths: columns.map((c) => c.width ?? 'auto'),
            body,
        },
        layout: TABLE_LAYOUT,
        margin: options.margin ?? [0, 2, 0, 6],
    };
    return options.caption ? withLeadRow(block, options.caption) : block;
}

/** Keeps only the columns that have a value in at least one row (or are marked `always`). */
export function usedColumns(columns, records) {
    return columns.filter((c) => c.always || records.some((r) => {
        const v = c.value(r);
        return v !== '' && v !== null && v !== undefined;
    }));
}

/** Table of records from column definitions { title, width, align, value(record) }. */
export function recordTable(columns, records, options = {}) {
    const used = usedColumns(columns, records);
    if (!records.length || !used.some((c) => !c.always)) {
        return null;
    }
    return dataTable(used, records.map((r) => used.map((c) => c.value(r))), options);
}
