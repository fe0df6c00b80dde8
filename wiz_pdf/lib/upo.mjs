// Layout of a UPO (official receipt of KSeF), schema v4-2 / v4-3: a landscape page with the
// receipt's header data and the table of the documents it confirms.

import { knownWord, UPO_CONTEXT_KINDS } from './dictionaries.mjs';
import { formatDate, formatDateTime } from './format.mjs';
import { COLORS, compact, dataTable, field, pageFooter, rule, section, twoColumns } from './pdf.mjs';
import { node, nodes, raw, text } from './xml.mjs';

const PAGE_MARGIN = 32;
const CONTENT_WIDTH = 841.89 - 2 * PAGE_MARGIN;

const HIGHLIGHT = '#fff4c2';

export const UPO_TITLE = 'Urzędowe poświadczenie odbioru dokumentu elektronicznego przesłanego do KSeF';

function contextLines(auth) {
    const ctx = node(auth, 'IdKontekstu');
    const out = [];
    if (ctx && typeof ctx === 'object') {
        for (const key of Object.keys(ctx)) {
            if (key.startsWith('@_') || key === '#text') {
                continue;
            }
            const label = knownWord(UPO_CONTEXT_KINDS, key) || key;
            out.push(field(`Kontekst uwierzytelnienia – ${label}`, text(ctx, key), { bold: true }));
        }
    }
    out.push(field('Skrót dokumentu uwierzytelniającego', text(auth, 'SkrotDokumentuUwierzytelniajacego')));
    out.push(field('Numer referencyjny tokena KSeF', text(auth, 'NumerReferencyjnyTokenaKSeF')));
    return out;
}

/**
 * pdfmake document definition of a UPO. When `extra.nrKSeF` names one of its documents (the
 * invoice whose receipt the user asked for), that row is highlighted.
 */
export function upoDocument(parsed, extra = {}) {
    const upo = parsed.root;
    const auth = node(upo, 'Uwierzytelnienie');
    const desc = node(upo, 'OpisPotwierdzenia');
    const docs = nodes(upo, 'Dokument');
    const session = text(upo, 'NumerReferencyjnySesji');

    const left = [
        field('Nazwa podmiotu przyjmującego', text(upo, 'NazwaPodmiotuPrzyjmujacego'), { bold: true }),
        field('Numer referencyjny sesji', session, { bold: true }),
        ...contextLines(auth),
    ];
    const right = [
        field('Nazwa struktury logicznej', text(upo, 'NazwaStrukturyLogicznej')),
        field('Kod formularza', text(upo, 'KodFormularza')),
        desc ? field('Strona', `${text(desc, 'Strona')} z ${text(desc, 'LiczbaStron')}`) : null,
        desc ? field('Zakres dokumentów', `od ${text(desc, 'ZakresDokumentowOd')} do ${text(desc, 'ZakresDokumentowDo')}`) : null,
        desc ? field('Całkowita liczba dokumentów', text(desc, 'CalkowitaLiczbaDokumentow')) : null,
        field('Liczba dokumentów na tej stronie UPO', String(docs.length)),
        field('Wersja schematu UPO', parsed.version),
    ];

    const withMode = docs.some((d) => raw(d, 'TrybWysylki'));
    const columns = [
        { title: 'Lp.', align: 'right' },
        { title: 'Numer KSeF dokumentu', width: 152 },
        { title: 'Numer faktury', width: '*' },
        { title: 'NIP sprzedawcy', width: 50 },
        { title: 'Data wystawienia faktury', width: 52 },
        { title: 'Data przesłania dokumentu', width: 90 },
        { title: 'Data nadania numeru KSeF', width: 90 },
        { title: 'Skrót dokumentu (SHA-256)', width: 122 },
        ...(withMode ? [{ title: 'Tryb wysyłki' }] : []),
    ];
    const wanted = (extra.nrKSeF ?? '').toUpperCase();
    const rows = docs.map((d, i) => {
        const number = text(d, 'NumerKSeFDokumentu');
        const digest = text(d, 'SkrotDokumentu');
        const row = [
            `${i + 1}.`,
            { text: number, bold: true },
            text(d, 'NumerFaktury'),
            text(d, 'NipSprzedawcy'),
            formatDate(raw(d, 'DataWystawieniaFaktury')),
            formatDateTime(raw(d, 'DataPrzeslaniaDokumentu')),
            formatDateTime(raw(d, 'DataNadaniaNumeruKSeF')),
            // Base64 offers no place to break; the digest is split into two halves instead.
            digest.length > 24 ? `${digest.slice(0, Math.ceil(digest.length / 2))}\n${digest.slice(Math.ceil(digest.length / 2))}` : digest,
            ...(withMode ? [text(d, 'TrybWysylki')] : []),
        ];
        if (!wanted || number.toUpperCase() !== wanted) {
            return row;
        }
        return row.map((cell) => ({ ...(typeof cell === 'object' ? cell : { text: cell }), fillColor: HIGHLIGHT }));
    });

    const content = compact([
        {
            columns: [
                {
                    width: '*',
                    stack: [
                        { text: 'Urzędowe Poświadczenie Odbioru (UPO)', fontSize: 15, bold: true },
                        { text: UPO_TITLE, style: 'docLabel', margin: [0, 2, 0, 0] },
                    ],
                },
                {
                    width: 'auto',
                    stack: [
                        { text: 'Numer referencyjny sesji', style: 'docLabel', alignment: 'right' },
                        { text: session, bold: true, fontSize: 11, alignment: 'right' },
                    ],
                },
            ],
        },
        { ...rule(CONTENT_WIDTH, COLORS.text, 1), margin: [0, 6, 0, 6] },
        twoColumns(left, right),
        section('Dokumenty objęte poświadczeniem', [dataTable(columns, rows) ?? field('Dokumenty', 'brak')], CONTENT_WIDTH),
    ]);
    return {
        info: { title: `UPO ${session}`, subject: UPO_TITLE, creator: 'Kovrel', producer: 'Kovrel' },
        language: 'pl-PL',
        pageOrientation: 'landscape',
        pageMargins: [PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN, 44],
        footer: pageFooter(`UPO – sesja ${session}`, PAGE_MARGIN),
        content,
    };
}
