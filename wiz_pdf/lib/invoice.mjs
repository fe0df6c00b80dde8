// Layout of an FA(3) / FA(2) invoice, section by section in the order of the official KSeF
// visualisation: header, corrected invoice, parties, details, lines, order, tax summary,
// annotations, additional information, settlement, payment, transaction terms, footer data,
// verification QR codes (KOD I, and KOD II of an invoice issued offline) and the attachment.

import { countryName } from './countries.mjs';
import {
    AUTHORISED_ROLES,
    BANK_OWN_ACCOUNT,
    CARGO_KINDS,
    COLLECTIVE_CORRECTION,
    CORRECTION_TYPES,
    INVOICE_KINDS,
    MARGIN_SCHEMES,
    PAYMENT_FORMS,
    TAXPAYER_STATUS,
    TAX_SUMMARY_ROWS,
    THIRD_PARTY_ROLES,
    TRANSPORT_KINDS,
    knownWord,
    wordFor,
} from './dictionaries.mjs';
import {
    addDecimals,
    formatAccount,
    formatAmount,
    formatDate,
    formatDateTime,
    formatMoney,
    formatQuantity,
    formatRate,
    isZeroOrEmpty,
    multiLine,
    oneLine,
} from './format.mjs';
import {
    COLORS,
    compact,
    dataTable,
    field,
    line,
    pageFooter,
    pairs,
    recordTable,
    rule,
    section,
    subTitle,
    twoColumns,
    usedColumns,
} from './pdf.mjs';
import { textWidth } from './engine.mjs';
import { encodeNonAscii, qrCanvas } from './qr.mjs';
import { exists, isSet, leafText, node, nodes, raw, text } from './xml.mjs';

const PAGE_MARGIN = 36;
const CONTENT_WIDTH = 595.28 - 2 * PAGE_MARGIN;
const COLUMN_GAP = 18;
const HALF_WIDTH = (CONTENT_WIDTH - COLUMN_GAP) / 2;
const QR_SIZE = 150;
const QR_GAP = 14;
// The smallest size at which the verification link is printed on one line.
const MIN_LINK_FONT = 6;

export const TOTAL_LABEL = 'Kwota należności ogółem';
export const OFFLINE_LABEL = 'OFFLINE';
export const CERTIFICATE_LABEL = 'CERTYFIKAT';
export const SERIAL_LABEL = 'Numer seryjny:';

/**
 * pdfmake document definition of an invoice. `extra` holds the optional nrKSeF and qrCode (KOD I), and for an
 * invoice issued offline qrCodeCert (KOD II) with certSerial, the serial number of the certificate that signed it.
 */
export function invoiceDocument(parsed, extra = {}) {
    const inv = parsed.root;
    const fa = node(inv, 'Fa');
    const ctx = {
        fa,
        code: parsed.code,
        kind: text(fa, 'RodzajFaktury'),
        currency: text(fa, 'KodWaluty'),
        lines: nodes(fa, 'FaWiersz'),
        orderLines: nodes(node(fa, 'Zamowienie'), 'ZamowienieWiersz'),
    };
    ctx.commonRate = commonExchangeRate(ctx.lines);
    const number = text(fa, 'P_2');
    const content = compact([
        header(ctx, number, extra.nrKSeF),
        correctedInvoice(ctx),
        parties(inv),
        details(ctx),
        lineItems(ctx),
        order(ctx),
        totalDue(ctx),
        taxSummary(ctx),
        annotations(fa),
        additionalInfo(fa),
        settlement(ctx),
        payment(ctx),
        transactionTerms(fa),
        footerData(inv),
        verification(extra),
        producedBy(inv),
        attachment(inv),
    ]);
    return {
        info: { title: `Faktura ${number}`, subject: kindWords(ctx), creator: 'Kovrel', producer: 'Kovrel' },
        language: 'pl-PL',
        pageMargins: [PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN, 48],
        footer: pageFooter(`Faktura ${number}`, PAGE_MARGIN),
        content,
    };
}

function kindWords(ctx) {
    if (ctx.kind === 'KOR' && exists(ctx.fa, 'OkresFaKorygowanej')) {
        return COLLECTIVE_CORRECTION;
    }
    return knownWord(INVOICE_KINDS, ctx.kind) || `Faktura (rodzaj ${ctx.kind || 'nieznany'})`;
}

function header(ctx, number, nrKSeF) {
    return [
        {
            columns: [
                {
                    width: '*',
                    stack: [
                        {
                            text: [
                                { text: 'Krajowy System ' },
                                { text: 'e', color: COLORS.accent, bold: true },
                                { text: '-Faktur', bold: true },
                            ],
                            style: 'brand',
                        },
                        { text: `Struktura logiczna ${ctx.code}`, style: 'small', margin: [0, 2, 0, 0] },
                    ],
                },
                {
                    // Fixed, so that an unusually long number wraps instead of crowding out the left side.
                    width: 290,
                    stack: compact([
                        { text: 'Numer faktury', style: 'docLabel', alignment: 'right' },
                        { text: number, style: 'docNumber', alignment: 'right' },
                        { text: kindWords(ctx), style: 'docKind', alignment: 'right', margin: [0, 1, 0, 0] },
                        nrKSeF
                            ? {
                                  text: [{ text: 'Numer KSeF: ', style: 'label' }, { text: nrKSeF, bold: true }],
                                  alignment: 'right',
                                  margin: [0, 2, 0, 0],
                              }
                            : null,
                    ]),
                },
            ],
            columnGap: 12,
        },
        { ...rule(CONTENT_WIDTH, COLORS.text, 1), margin: [0, 6, 0, 0] },
    ];
}

// ---------------------------------------------------------------- corrected invoice

function correctedInvoice(ctx) {
    const { fa, kind } = ctx;
    const refs = nodes(fa, 'DaneFaKorygowanej');
    const isCorrection = kind.startsWith('KOR') || refs.length > 0;
    if (!isCorrection) {
        return [];
    }
    const refTable = recordTable(
        [
            { title: 'Data wystawienia', value: (r) => formatDate(raw(r, 'DataWystFaKorygowanej')), always: true },
            { title: 'Numer faktury korygowanej', width: '*', value: (r) => text(r, 'NrFaKorygowanej') },
            {
                title: 'Numer KSeF faktury korygowanej',
                width: '*',
                value: (r) => text(r, 'NrKSeFFaKorygowanej') || (isSet(r, 'NrKSeFN') ? 'faktura wystawiona poza KSeF' : ''),
            },
        ],
        refs,
    );
    const before = raw(fa, 'P_15ZK');
    const beforeLabel = kind === 'KOR_ROZ' ? 'Kwota pozostała do zapłaty przed korektą' : 'Kwota zapłaty przed korektą';
    const corrected = [];
    if (exists(fa, 'Podmiot1K')) {
        corrected.push(partyBlock('Sprzedawca na fakturze korygowanej', node(fa, 'Podmiot1K'), { seller: true, small: true }));
    }
    for (const p of nodes(fa, 'Podmiot2K')) {
        corrected.push(partyBlock('Nabywca na fakturze korygowanej', p, { small: true }));
    }
    return section(
        'Dane faktury korygowanej',
        [
            field('Przyczyna korekty', multiLine(raw(fa, 'PrzyczynaKorekty'))),
            field('Typ skutku korekty', wordFor(CORRECTION_TYPES, raw(fa, 'TypKorekty'))),
            field('Okres, którego dotyczy rabat', text(fa, 'OkresFaKorygowanej')),
            field('Poprawny numer faktury korygowanej', text(fa, 'NrFaKorygowany')),
            before ? field(beforeLabel, formatMoney(before, ctx.currency)) : null,
            field('Kurs waluty przed korektą', formatQuantity(raw(fa, 'KursWalutyZK'))),
            refTable,
            pairs(corrected, COLUMN_GAP),
        ],
        CONTENT_WIDTH,
    );
}

// ---------------------------------------------------------------- parties

function identityLines(ident, prefix) {
    const out = [];
    const nip = text(ident, 'NIP');
    if (nip) {
        out.push(field('NIP', nip));
    }
    if (prefix) {
        out.push(field('Prefiks VAT UE', prefix));
    }
    const vatUe = text(ident, 'NrVatUE');
    if (vatUe) {
        out.push(field('Numer VAT UE', `${text(ident, 'KodUE')}${vatUe}`));
    }
    const internal = text(ident, 'IDWew');
    if (internal) {
        out.push(field('Identyfikator wewnętrzny', internal));
    }
    const other = text(ident, 'NrID');
    if (other) {
        const country = text(ident, 'KodKraju');
        out.push(field('Identyfikator podatkowy', country ? `${other} (${countryName(country)})` : other));
    }
    if (isSet(ident, 'BrakID')) {
        out.push(line('Brak identyfikatora podatkowego'));
    }
    return out;
}

function addressLines(address) {
    if (!address) {
        return [];
    }
    const country = text(address, 'KodKraju');
    return compact([
        line(text(address, 'AdresL1')),
        line(text(address, 'AdresL2')),
        country && country !== 'PL' ? line(countryName(country)) : null,
        field('GLN', text(address, 'GLN')),
    ]);
}

function contactLines(p, emailTag = 'Email', phoneTag = 'Telefon') {
    const out = [];
    for (const c of nodes(p, 'DaneKontaktowe')) {
        out.push(field('E-mail', text(c, emailTag)));
        out.push(field('Tel.', text(c, phoneTag)));
    }
    return out;
}

/** One party: name, identifiers, address, contacts and the role-specific marks. */
function partyBlock(title, p, opts = {}) {
    const ident = node(p, 'DaneIdentyfikacyjne');
    const correspondence = node(p, 'AdresKoresp');
    const body = compact([
        line(text(ident, 'Nazwa'), { bold: true }),
        identityLines(ident, opts.seller ? text(p, 'PrefiksPodatnika') : ''),
        addressLines(node(p, 'Adres')),
        correspondence ? [{ text: 'Adres do korespondencji:', style: 'label' }, addressLines(correspondence)] : [],
        contactLines(p, opts.emailTag, opts.phoneTag),
        field('Numer EORI', text(p, 'NrEORI')),
        field('Status podatnika', raw(p, 'StatusInfoPodatnika') ? wordFor(TAXPAYER_STATUS, raw(p, 'StatusInfoPodatnika')) : ''),
        field('Numer klienta', text(p, 'NrKlienta')),
        field('Identyfikator nabywcy', text(p, 'IDNabywcy')),
        field('Udział', raw(p, 'Udzial') ? `${formatQuantity(raw(p, 'Udzial'))}%` : ''),
        isSet(p, 'JST') ? line('Faktura dotyczy jednostki podrzędnej JST') : null,
        isSet(p, 'GV') ? line('Faktura dotyczy członka grupy VAT') : null,
    ]);
    const heading = opts.small
        ? [subTitle(title)]
        : [{ text: title, style: 'sectionTitle' }, { ...rule(HALF_WIDTH), margin: [0, 0, 0, 4] }];
    return { stack: [...heading, ...body], unbreakable: true };
}

function thirdPartyTitle(p) {
    const role = raw(p, 'Rola');
    if (role) {
        return `Podmiot trzeci: ${wordFor(THIRD_PARTY_ROLES, role)}`;
    }
    const described = text(p, 'OpisRoli');
    return described ? `Podmiot trzeci: ${described}` : 'Podmiot trzeci: inny podmiot';
}

function parties(inv) {
    const seller = partyBlock('Sprzedawca', node(inv, 'Podmiot1'), { seller: true });
    const buyer = partyBlock('Nabywca', node(inv, 'Podmiot2'));
    const others = nodes(inv, 'Podmiot3').map((p) => partyBlock(thirdPartyTitle(p), p));
    const authorised = node(inv, 'PodmiotUpowazniony');
    if (authorised) {
        others.push(
            partyBlock(`Podmiot upoważniony: ${wordFor(AUTHORISED_ROLES, raw(authorised, 'RolaPU'))}`, authorised, {
                emailTag: 'EmailPU',
                phoneTag: 'TelefonPU',
            }),
        );
    }
    return [
        { columns: [{ width: '*', stack: [seller] }, { width: '*', stack: [buyer] }], columnGap: COLUMN_GAP, margin: [0, 0, 0, 4] },
        pairs(others, COLUMN_GAP),
    ];
}

// ---------------------------------------------------------------- details

/** The exchange rate when every line carries the same one (printed once instead of per line). */
function commonExchangeRate(lines) {
    const rates = lines.map((l) => raw(l, 'KursWaluty'));
    if (!rates.length || rates.some((r) => r === '')) {
        return '';
    }
    return rates.every((r) => r === rates[0]) ? rates[0] : '';
}

function details(ctx) {
    const { fa, kind } = ctx;
    const advance = kind === 'ZAL' || kind === 'KOR_ZAL';
    const period = node(fa, 'OkresFa');
    const rate = raw(fa, 'KursWalutyZ') || ctx.commonRate;
    const usesOss = ctx.lines.some((l) => raw(l, 'P_12_XII')) || ctx.orderLines.some((l) => raw(l, 'P_12Z_XII'));
    const left = [
        field('Data wystawienia', formatDate(raw(fa, 'P_1')), { bold: true }),
        field('Miejsce wystawienia', text(fa, 'P_1M')),
        field('Kod waluty', ctx.currency),
        rate ? field('Kurs waluty', formatQuantity(rate)) : null,
    ];
    const right = [
        field(
            advance ? 'Data otrzymania zapłaty' : 'Data dokonania lub zakończenia dostawy towarów lub wykonania usługi',
            formatDate(raw(fa, 'P_6')),
        ),
        period
            ? field('Okres, którego dotyczy faktura', `od ${formatDate(raw(period, 'P_6_Od'))} do ${formatDate(raw(period, 'P_6_Do'))}`)
            : null,
        usesOss ? line('Procedura szczególna One Stop Shop (OSS)') : null,
    ];
    const partial = recordTable(
        [
            { title: 'Data otrzymania płatności', value: (z) => formatDate(raw(z, 'P_6Z')) },
            { title: 'Kwota płatności', align: 'right', value: (z) => formatAmount(raw(z, 'P_15Z')) },
            { title: 'Kurs waluty', align: 'right', value: (z) => formatQuantity(raw(z, 'KursWalutyZW')) },
        ],
        nodes(fa, 'ZaliczkaCzesciowa'),
    );
    const advances = nodes(fa, 'FakturaZaliczkowa').map((z) => {
        const ksef = text(z, 'NrKSeFFaZaliczkowej');
        if (ksef) {
            return `${ksef} (numer KSeF)`;
        }
        const own = text(z, 'NrFaZaliczkowej');
        return own ? `${own} (wystawiona poza KSeF)` : 'faktura zaliczkowa wystawiona poza KSeF';
    });
    return section(
        'Szczegóły',
        [
            twoColumns(left, right, COLUMN_GAP),
            partial ? { stack: [subTitle('Płatności częściowe otrzymane przed wystawieniem faktury'), partial], unbreakable: true } : null,
            advances.length ? [subTitle('Numery wcześniejszych faktur zaliczkowych'), advances.map((a) => line(a))] : null,
        ],
        CONTENT_WIDTH,
    );
}

// ---------------------------------------------------------------- lines and order

const INVOICE_LINE = {
    nr: 'NrWierszaFa',
    name: 'P_7',
    date: 'P_6A',
    netPrice: 'P_9A',
    grossPrice: 'P_9B',
    qty: 'P_8B',
    unit: 'P_8A',
    discount: 'P_10',
    rate: 'P_12',
    rateOss: 'P_12_XII',
    annex15: 'P_12_Zal_15',
    net: 'P_11',
    gross: 'P_11A',
    vat: 'P_11Vat',
    fx: 'KursWaluty',
    before: 'StanPrzed',
    index: 'Indeks',
    gtin: 'GTIN',
    pkwiu: 'PKWiU',
    cn: 'CN',
    pkob: 'PKOB',
    gtu: 'GTU',
    procedure: 'Procedura',
    excise: 'KwotaAkcyzy',
};

const ORDER_LINE = {
    nr: 'NrWierszaZam',
    name: 'P_7Z',
    netPrice: 'P_9AZ',
    qty: 'P_8BZ',
    unit: 'P_8AZ',
    rate: 'P_12Z',
    rateOss: 'P_12Z_XII',
    annex15: 'P_12Z_Zal_15',
    net: 'P_11NettoZ',
    vat: 'P_11VatZ',
    before: 'StanPrzedZ',
    index: 'IndeksZ',
    gtin: 'GTINZ',
    pkwiu: 'PKWiUZ',
    cn: 'CNZ',
    pkob: 'PKOBZ',
    gtu: 'GTUZ',
    procedure: 'ProceduraZ',
    excise: 'KwotaAkcyzyZ',
};

function lineRate(l, f) {
    const oss = f.rateOss ? raw(l, f.rateOss) : '';
    if (oss) {
        return `${formatQuantity(oss)}% (OSS)`;
    }
    return formatRate(raw(l, f.rate));
}

function valueColumns(f, showFx) {
    const get = (key) => (l) => (f[key] ? raw(l, f[key]) : '');
    const amount = (key) => (l) => formatAmount(get(key)(l));
    return [
        { title: 'Lp.', align: 'right', value: get('nr'), always: true },
        { title: 'Nazwa towaru lub usługi', width: '*', value: (l) => (f.name ? text(l, f.name) : ''), always: true },
        { title: 'Data dostawy / wykonania', value: (l) => formatDate(get('date')(l)) },
        { title: 'Cena jedn. netto', align: 'right', value: amount('netPrice') },
        { title: 'Cena jedn. brutto', align: 'right', value: amount('grossPrice') },
        { title: 'Ilość', align: 'right', value: (l) => formatQuantity(get('qty')(l)) },
        { title: 'Miara', value: (l) => (f.unit ? text(l, f.unit) : '') },
        { title: 'Rabat', align: 'right', value: amount('discount') },
        { title: 'Stawka podatku', value: (l) => lineRate(l, f) },
        { title: 'Wartość sprzedaży netto', align: 'right', value: amount('net') },
        { title: 'Wartość sprzedaży brutto', align: 'right', value: amount('gross') },
        { title: 'Kwota podatku', align: 'right', value: amount('vat') },
        ...(showFx ? [{ title: 'Kurs waluty', align: 'right', value: (l) => formatQuantity(get('fx')(l)) }] : []),
    ];
}

function codeColumns(f) {
    const get = (key) => (l) => (f[key] ? text(l, f[key]) : '');
    return [
        { title: 'Lp.', align: 'right', value: get('nr'), always: true },
        { title: 'Indeks', value: get('index') },
        { title: 'GTIN', value: get('gtin') },
        { title: 'PKWiU', value: get('pkwiu') },
        { title: 'CN', value: get('cn') },
        { title: 'PKOB', value: get('pkob') },
        { title: 'GTU', value: get('gtu') },
        { title: 'Procedura', value: get('procedure') },
        { title: 'Kwota akcyzy', align: 'right', value: (l) => formatAmount(f.excise ? raw(l, f.excise) : '') },
        { title: 'Towar z zał. 15', value: (l) => (f.annex15 && isSet(l, f.annex15) ? 'tak' : '') },
    ];
}

/** Tables of one group of lines (all, or those before / after the correction). */
function lineTables(rows, f, showFx, caption) {
    if (!rows.length) {
        return [];
    }
    const cols = usedColumns(valueColumns(f, showFx), rows);
    const values = dataTable(
        cols,
        rows.map((r) => cols.map((c) => c.value(r))),
        caption ? { caption: subTitle(caption) } : {},
    );
    const codeCols = codeColumns(f);
    const coded = rows.filter((r) => codeCols.some((c) => !c.always && c.value(r) !== ''));
    const codes = coded.length
        ? recordTable(codeCols, coded, { caption: { text: 'Kody i oznaczenia pozycji', style: 'small', margin: [0, 2, 0, 1] } })
        : null;
    return compact([values, codes]);
}

function splitByCorrection(rows, f) {
    const before = rows.filter((r) => isSet(r, f.before));
    if (!before.length) {
        return [[rows, '']];
    }
    return [
        [before, 'Stan przed korektą'],
        [rows.filter((r) => !isSet(r, f.before)), 'Stan po korekcie'],
    ];
}

function lineItems(ctx) {
    const { fa, lines } = ctx;
    if (!lines.length) {
        if (ctx.kind === 'KOR' && exists(fa, 'OkresFaKorygowanej')) {
            return section(
                'Pozycje',
                [line(`Rabat dotyczy wszystkich dostaw towarów i usług w okresie: ${text(fa, 'OkresFaKorygowanej')}`)],
                CONTENT_WIDTH,
            );
        }
        return [];
    }
    const gross = !lines.some((l) => raw(l, 'P_11') || raw(l, 'P_9A')) && lines.some((l) => raw(l, 'P_11A') || raw(l, 'P_9B'));
    const showFx = !ctx.commonRate && lines.some((l) => raw(l, 'KursWaluty'));
    const note = `Faktura wystawiona w cenach ${gross ? 'brutto' : 'netto'} w walucie ${ctx.currency}`;
    const groups = splitByCorrection(lines, INVOICE_LINE).map(([rows, caption]) => lineTables(rows, INVOICE_LINE, showFx, caption));
    return section('Pozycje', groups, CONTENT_WIDTH, note);
}

function totalDue(ctx) {
    return {
        text: [
            { text: `${TOTAL_LABEL}: `, style: 'label', fontSize: 10, bold: false },
            { text: formatMoney(raw(ctx.fa, 'P_15'), ctx.currency) },
        ],
        style: 'total',
        alignment: 'right',
        margin: [0, 6, 0, 2],
    };
}

function order(ctx) {
    const o = node(ctx.fa, 'Zamowienie');
    if (!o) {
        return [];
    }
    const groups = splitByCorrection(ctx.orderLines, ORDER_LINE).map(([rows, caption]) =>
        lineTables(rows, ORDER_LINE, false, caption),
    );
    return section(
        'Zamówienie lub umowa',
        [field('Wartość zamówienia lub umowy z uwzględnieniem kwoty podatku', formatMoney(raw(o, 'WartoscZamowienia'), ctx.currency), { bold: true }), ...groups],
        CONTENT_WIDTH,
    );
}

// ---------------------------------------------------------------- tax summary

function rateCaption(def, usedRates) {
    if (def.label) {
        return def.label;
    }
    const used = def.rates.filter((r) => usedRates.has(r));
    const shown = used.length ? used.map((r) => `${r}%`).join(' / ') : def.rates.map((r) => `${r}%`).join(' lub ');
    return shown + (def.suffix ?? '');
}

function taxSummary(ctx) {
    const { fa } = ctx;
    const usedRates = new Set([...ctx.lines.map((l) => raw(l, 'P_12')), ...ctx.orderLines.map((l) => raw(l, 'P_12Z'))]);
    const rows = [];
    for (const def of TAX_SUMMARY_ROWS) {
        if (!exists(fa, def.net) && !(def.tax && exists(fa, def.tax))) {
            continue;
        }
        const net = raw(fa, def.net) || '0';
        const tax = def.tax ? raw(fa, def.tax) : '';
        const taxPln = def.taxPln ? raw(fa, def.taxPln) : '';
        if (isZeroOrEmpty(net) && isZeroOrEmpty(tax) && isZeroOrEmpty(taxPln)) {
            continue;
        }
        rows.push({ caption: rateCaption(def, usedRates), net, tax, gross: addDecimals(net, tax || '0') ?? '', taxPln });
    }
    if (!rows.length) {
        return [];
    }
    const showPln = rows.some((r) => r.taxPln);
    const columns = [
        { title: 'Stawka podatku', width: '*' },
        { title: 'Wartość sprzedaży netto', align: 'right' },
        { title: 'Kwota podatku', align: 'right' },
        { title: 'Wartość sprzedaży brutto', align: 'right' },
        ...(showPln ? [{ title: 'Kwota podatku w PLN', align: 'right' }] : []),
    ];
    const body = rows.map((r) => [
        r.caption,
        formatAmount(r.net),
        formatAmount(r.tax),
        formatAmount(r.gross),
        ...(showPln ? [formatAmount(r.taxPln)] : []),
    ]);
    const footerRows = [];
    if (rows.length > 1) {
        const sum = (key) => rows.reduce((acc, r) => (acc === null ? null : addDecimals(acc, r[key] || '0')), '0');
        const cells = ['Razem', sum('net'), sum('tax'), sum('gross'), ...(showPln ? [sum('taxPln')] : [])];
        footerRows.push(
            cells.map((c, i) => ({
                text: i === 0 ? c : formatAmount(c ?? ''),
                style: 'tableCell',
                bold: true,
                alignment: i === 0 ? 'left' : 'right',
            })),
        );
    }
    return section('Podsumowanie stawek podatku', [dataTable(columns, body, { footerRows })], CONTENT_WIDTH);
}

// ---------------------------------------------------------------- annotations

function newVehicles(nst) {
    const specs = [
        ['P_22A', 'data dopuszczenia do użytku'],
        ['P_22BMK', 'marka'],
        ['P_22BMD', 'model'],
        ['P_22BK', 'kolor'],
        ['P_22BNR', 'numer rejestracyjny'],
        ['P_22BRP', 'rok produkcji'],
        ['P_22B', 'przebieg'],
        ['P_22B1', 'VIN'],
        ['P_22B2', 'numer nadwozia'],
        ['P_22B3', 'numer podwozia'],
        ['P_22B4', 'numer ramy'],
        ['P_22BT', 'typ'],
        ['P_22C', 'liczba godzin roboczych'],
        ['P_22C1', 'numer kadłuba'],
        ['P_22D', 'liczba godzin lotu'],
        ['P_22D1', 'numer fabryczny'],
    ];
    return nodes(nst, 'NowySrodekTransportu').map((v) => {
        const parts = specs.filter(([tag]) => raw(v, tag)).map(([tag, label]) => `${label}: ${text(v, tag)}`);
        return line(`Pozycja ${text(v, 'P_NrWierszaNST')}: ${parts.join(', ')}`, { margin: [10, 0, 0, 1.5] });
    });
}

function annotations(fa) {
    const a = node(fa, 'Adnotacje');
    if (!a) {
        return [];
    }
    const items = [];
    if (isSet(a, 'P_16')) items.push(line('Metoda kasowa'));
    if (isSet(a, 'P_17')) items.push(line('Samofakturowanie'));
    if (isSet(a, 'P_18')) items.push(line('Odwrotne obciążenie'));
    if (isSet(a, 'P_18A')) items.push(line('Mechanizm podzielonej płatności'));
    const exemption = node(a, 'Zwolnienie');
    if (isSet(exemption, 'P_19')) {
        items.push(line('Dostawa towarów lub świadczenie usług zwolnionych od podatku'));
        items.push(field('Podstawa zwolnienia – przepis ustawy albo aktu wydanego na jej podstawie', text(exemption, 'P_19A')));
        items.push(field('Podstawa zwolnienia – przepis dyrektywy 2006/112/WE', text(exemption, 'P_19B')));
        items.push(field('Podstawa zwolnienia – inna podstawa prawna', text(exemption, 'P_19C')));
    }
    const nst = node(a, 'NoweSrodkiTransportu');
    if (isSet(nst, 'P_22')) {
        items.push(line('Wewnątrzwspólnotowa dostawa nowych środków transportu'));
        if (isSet(nst, 'P_42_5')) {
            items.push(line('Obowiązek, o którym mowa w art. 42 ust. 5 ustawy'));
        }
        items.push(...newVehicles(nst));
    }
    if (isSet(a, 'P_23')) {
        items.push(line('Procedura uproszczona – wewnątrzwspólnotowa transakcja trójstronna (art. 135 ust. 1 pkt 4 lit. b i c ustawy)'));
    }
    const margin = node(a, 'PMarzy');
    if (isSet(margin, 'P_PMarzy')) {
        const scheme = Object.keys(MARGIN_SCHEMES).find((tag) => isSet(margin, tag));
        items.push(line(scheme ? MARGIN_SCHEMES[scheme] : 'Procedura marży'));
    }
    return section('Adnotacje', items, CONTENT_WIDTH);
}

// ---------------------------------------------------------------- additional information

function additionalInfo(fa) {
    const notes = nodes(fa, 'DodatkowyOpis');
    const noteColumns = usedColumns(
        [
            { title: 'Nr wiersza', align: 'right', value: (d) => text(d, 'NrWiersza') },
            { title: 'Rodzaj informacji', width: 150, value: (d) => text(d, 'Klucz'), always: true },
            { title: 'Treść informacji', width: '*', value: (d) => multiLine(raw(d, 'Wartosc')), always: true },
        ],
        notes,
    );
    const notesTable = dataTable(noteColumns, notes.map((d) => noteColumns.map((c) => c.value(d))));
    const wz = nodes(fa, 'WZ').map((w) => oneLine(leafText(w))).filter(Boolean);
    return section(
        'Dodatkowe informacje',
        [
            isSet(fa, 'FP') ? line('Faktura, o której mowa w art. 109 ust. 3d ustawy') : null,
            isSet(fa, 'TP') ? line('Istniejące powiązania między nabywcą a dokonującym dostawy towarów lub usługodawcą') : null,
            isSet(fa, 'ZwrotAkcyzy')
                ? line('Informacja dla rolnika ubiegającego się o zwrot podatku akcyzowego zawartego w cenie oleju napędowego')
                : null,
            wz.length ? field('Numery dokumentów magazynowych WZ', wz.join(', ')) : null,
            notesTable,
        ],
        CONTENT_WIDTH,
    );
}

// ---------------------------------------------------------------- settlement

function settlement(ctx) {
    const r = node(ctx.fa, 'Rozliczenie');
    if (!r) {
        return [];
    }
    const money = (v) => formatMoney(v, ctx.currency);
    const table = (items, title) =>
        dataTable(
            [
                { title, width: '*' },
                { title: 'Kwota', align: 'right' },
            ],
            items.map((i) => [text(i, 'Powod'), money(raw(i, 'Kwota'))]),
        );
    return section(
        'Rozliczenie',
        [
            table(nodes(r, 'Obciazenia'), 'Obciążenia – powód'),
            field('Suma obciążeń', money(raw(r, 'SumaObciazen'))),
            table(nodes(r, 'Odliczenia'), 'Odliczenia – powód'),
            field('Suma odliczeń', money(raw(r, 'SumaOdliczen'))),
            field('Kwota do zapłaty', money(raw(r, 'DoZaplaty')), { bold: true }),
            field('Kwota nadpłacona do rozliczenia lub zwrotu', money(raw(r, 'DoRozliczenia')), { bold: true }),
        ],
        CONTENT_WIDTH,
    );
}

// ---------------------------------------------------------------- payment

function paymentForm(n) {
    const form = raw(n, 'FormaPlatnosci');
    if (form) {
        return wordFor(PAYMENT_FORMS, form);
    }
    if (isSet(n, 'PlatnoscInna') || raw(n, 'OpisPlatnosci')) {
        const described = text(n, 'OpisPlatnosci');
        return described ? `Inna: ${described}` : 'Inna';
    }
    return '';
}

function dueDescription(t) {
    const d = node(t, 'TerminOpis');
    if (d && typeof d === 'object' && !('#text' in d)) {
        return oneLine(`${text(d, 'Ilosc')} ${text(d, 'Jednostka')} od zdarzenia: ${text(d, 'ZdarzeniePoczatkowe')}`);
    }
    return text(t, 'TerminOpis');
}

function bankAccount(title, acc) {
    const own = raw(acc, 'RachunekWlasnyBanku');
    return {
        stack: compact([
            subTitle(title),
            field('Numer rachunku', formatAccount(raw(acc, 'NrRB')), { bold: true }),
            field('Kod SWIFT', text(acc, 'SWIFT')),
            field('Nazwa banku', text(acc, 'NazwaBanku')),
            field('Opis rachunku', text(acc, 'OpisRachunku')),
            own ? field('Rachunek własny banku', wordFor(BANK_OWN_ACCOUNT, own)) : null,
        ]),
        unbreakable: true,
    };
}

function payment(ctx) {
    const p = node(ctx.fa, 'Platnosc');
    if (!p) {
        return [];
    }
    const money = (v) => formatMoney(v, ctx.currency);
    const status = [];
    if (isSet(p, 'Zaplacono')) {
        status.push(field('Informacja o płatności', 'Zapłacono', { bold: true }));
        status.push(field('Data zapłaty', formatDate(raw(p, 'DataZaplaty'))));
    }
    const partialMark = raw(p, 'ZnacznikZaplatyCzesciowej');
    if (partialMark === '1') {
        status.push(field('Informacja o płatności', 'Zapłacono w części', { bold: true }));
    } else if (partialMark === '2') {
        status.push(field('Informacja o płatności', 'Zapłacono w całości w częściach', { bold: true }));
    }
    const partial = recordTable(
        [
            { title: 'Data zapłaty częściowej', value: (z) => formatDate(raw(z, 'DataZaplatyCzesciowej')) },
            { title: 'Kwota zapłaty częściowej', align: 'right', value: (z) => money(raw(z, 'KwotaZaplatyCzesciowej')) },
            { title: 'Forma płatności', value: (z) => paymentForm(z) },
        ],
        nodes(p, 'ZaplataCzesciowa'),
    );
    const terms = recordTable(
        [
            { title: 'Termin płatności', value: (t) => formatDate(raw(t, 'Termin')) },
            { title: 'Opis terminu płatności', width: '*', value: (t) => dueDescription(t) },
        ],
        nodes(p, 'TerminPlatnosci'),
    );
    const accounts = [
        ...nodes(p, 'RachunekBankowy').map((a) => bankAccount('Rachunek bankowy', a)),
        ...nodes(p, 'RachunekBankowyFaktora').map((a) => bankAccount('Rachunek bankowy faktora', a)),
    ];
    const discount = node(p, 'Skonto');
    return section(
        'Płatność',
        [
            status,
            partial,
            field('Forma płatności', paymentForm(p)),
            terms,
            pairs(accounts, COLUMN_GAP),
            discount ? [field('Warunki skonta', text(discount, 'WarunkiSkonta')), field('Wysokość skonta', text(discount, 'WysokoscSkonta'))] : null,
            field('Link do płatności', text(p, 'LinkDoPlatnosci')),
            field('Identyfikator płatności KSeF', text(p, 'IPKSeF')),
        ],
        CONTENT_WIDTH,
    );
}

// ---------------------------------------------------------------- transaction terms

function addressText(a) {
    if (!a) {
        return '';
    }
    const country = text(a, 'KodKraju');
    return compact([text(a, 'AdresL1'), text(a, 'AdresL2'), country && country !== 'PL' ? countryName(country) : '']).join(', ');
}

function transportBlock(t, index, count) {
    const kind = raw(t, 'RodzajTransportu')
        ? wordFor(TRANSPORT_KINDS, raw(t, 'RodzajTransportu'))
        : isSet(t, 'TransportInny') || raw(t, 'OpisInnegoTransportu')
          ? `Inny: ${text(t, 'OpisInnegoTransportu')}`
          : '';
    const cargo = raw(t, 'OpisLadunku')
        ? wordFor(CARGO_KINDS, raw(t, 'OpisLadunku'))
        : isSet(t, 'LadunekInny') || raw(t, 'OpisInnegoLadunku')
          ? `Inny: ${text(t, 'OpisInnegoLadunku')}`
          : '';
    const carrier = node(t, 'Przewoznik');
    const carrierIdent = node(carrier, 'DaneIdentyfikacyjne');
    const carrierId = carrierIdent
        ? text(carrierIdent, 'NIP')
            ? `NIP ${text(carrierIdent, 'NIP')}`
            : text(carrierIdent, 'NrVatUE')
              ? `VAT UE ${text(carrierIdent, 'KodUE')}${text(carrierIdent, 'NrVatUE')}`
              : text(carrierIdent, 'NrID')
        : '';
    return {
        stack: compact([
            subTitle(count > 1 ? `Transport ${index + 1}` : 'Transport'),
            field('Rodzaj transportu', kind),
            carrier
                ? field('Przewoźnik', compact([text(carrierIdent, 'Nazwa'), carrierId, addressText(node(carrier, 'AdresPrzewoznika'))]).join(', '))
                : null,
            field('Numer zlecenia transportu', text(t, 'NrZleceniaTransportu')),
            field('Rodzaj ładunku', cargo),
            field('Jednostka opakowania', text(t, 'JednostkaOpakowania')),
            field('Rozpoczęcie transportu', formatDateTime(raw(t, 'DataGodzRozpTransportu'))),
            field('Zakończenie transportu', formatDateTime(raw(t, 'DataGodzZakTransportu'))),
            field('Wysyłka z', addressText(node(t, 'WysylkaZ'))),
            ...nodes(t, 'WysylkaPrzez').map((a) => field('Wysyłka przez', addressText(a))),
            field('Wysyłka do', addressText(node(t, 'WysylkaDo'))),
        ]),
        unbreakable: true,
    };
}

function transactionTerms(fa) {
    const w = node(fa, 'WarunkiTransakcji');
    if (!w) {
        return [];
    }
    const contracts = recordTable(
        [
            { title: 'Data umowy', value: (u) => formatDate(raw(u, 'DataUmowy')) },
            { title: 'Numer umowy', width: '*', value: (u) => text(u, 'NrUmowy') },
        ],
        nodes(w, 'Umowy'),
    );
    const orders = recordTable(
        [
            { title: 'Data zamówienia', value: (z) => formatDate(raw(z, 'DataZamowienia')) },
            { title: 'Numer zamówienia', width: '*', value: (z) => text(z, 'NrZamowienia') },
        ],
        nodes(w, 'Zamowienia'),
    );
    const batches = nodes(w, 'NrPartiiTowaru').map((b) => oneLine(leafText(b))).filter(Boolean);
    const transports = nodes(w, 'Transport');
    return section(
        'Warunki transakcji',
        [
            contracts && orders ? twoColumns([contracts], [orders], COLUMN_GAP) : contracts ?? orders,
            batches.length ? field('Numery partii towaru', batches.join(', ')) : null,
            field('Warunki dostawy', text(w, 'WarunkiDostawy')),
            field('Kurs umowny', formatQuantity(raw(w, 'KursUmowny'))),
            field('Waluta umowna', text(w, 'WalutaUmowna')),
            pairs(transports.map((t, i) => transportBlock(t, i, transports.length)), COLUMN_GAP),
            isSet(w, 'PodmiotPosredniczacy') ? line('Dostawa dokonana przez podmiot pośredniczący, o którym mowa w art. 22 ust. 2d ustawy') : null,
        ],
        CONTENT_WIDTH,
    );
}

// ---------------------------------------------------------------- footer data, QR, attachment

function footerData(inv) {
    const s = node(inv, 'Stopka');
    if (!s) {
        return [];
    }
    const infos = nodes(s, 'Informacje').map((i) => multiLine(raw(i, 'StopkaFaktury'))).filter(Boolean);
    const registers = recordTable(
        [
            { title: 'Pełna nazwa', width: '*', value: (r) => text(r, 'PelnaNazwa') },
            { title: 'KRS', value: (r) => text(r, 'KRS') },
            { title: 'REGON', value: (r) => text(r, 'REGON') },
            { title: 'BDO', value: (r) => text(r, 'BDO') },
        ],
        nodes(s, 'Rejestry'),
    );
    return section(
        'Pozostałe informacje',
        [infos.map((i) => line(i)), registers ? { stack: [subTitle('Rejestry'), registers], unbreakable: true } : null],
        CONTENT_WIDTH,
    );
}

function verification(extra) {
    const codes = compact([
        extra.qrCode
            ? verificationCode({
                  title: 'Sprawdź, czy faktura znajduje się w KSeF',
                  note: 'Zeskanuj kod QR lub otwórz link weryfikacyjny, aby sprawdzić fakturę w Krajowym Systemie e-Faktur:',
                  link: extra.qrCode,
                  labels: [extra.nrKSeF || OFFLINE_LABEL],
              })
            : null,
        // KOD II of an invoice issued offline: the issuer's KSeF certificate, named by its serial number.
        extra.qrCodeCert
            ? verificationCode({
                  title: 'Sprawdź wystawcę faktury',
                  note: 'Faktura wystawiona w trybie offline. Zeskanuj kod QR lub otwórz link, aby potwierdzić w Krajowym Systemie e-Faktur certyfikat KSeF wystawcy:',
                  link: extra.qrCodeCert,
                  labels: compact([CERTIFICATE_LABEL, extra.certSerial ? `${SERIAL_LABEL} ${extra.certSerial}` : null]),
              })
            : null,
    ]);
    return codes.length > 1 ? codes.map((code, i) => (i ? { ...code, margin: [0, 10, 0, 0] } : code)) : codes[0] ?? [];
}

/** One verification QR code with the labels under it, beside its link. */
function verificationCode({ title, note, link: given, labels }) {
    const link = encodeNonAscii(given);
    const clickable = /^https?:\/\//i.test(link);
    // The link is easiest to copy or retype on one line: the font shrinks until it fits beside
    // the code; a link too long for that wraps inside the page.
    const linkWidth = CONTENT_WIDTH - QR_SIZE - QR_GAP;
    const fitting = Math.floor((linkWidth / textWidth(link, 1)) * 100) / 100;
    const linkStyle = fitting >= MIN_LINK_FONT ? { fontSize: Math.min(8, fitting), noWrap: true } : { fontSize: MIN_LINK_FONT, wordBreak: 'break-all' };
    const [first, ...more] = labels;
    return {
        stack: [
            { text: title, style: 'sectionTitle' },
            { ...rule(CONTENT_WIDTH), margin: [0, 0, 0, 6] },
            {
                columns: [
                    {
                        width: QR_SIZE,
                        stack: [
                            qrCanvas(link, QR_SIZE),
                            { text: first, alignment: 'center', bold: true, fontSize: 7, margin: [0, 0, 0, 0] },
                            ...more.map((label) => ({ text: label, alignment: 'center', fontSize: 6.5, margin: [0, 1, 0, 0] })),
                        ],
                    },
                    {
                        width: '*',
                        stack: [
                            { text: note, margin: [0, 40, 0, 4] },
                            { text: link, color: '#0b5cad', ...linkStyle, ...(clickable ? { link } : {}) },
                        ],
                    },
                ],
                columnGap: QR_GAP,
            },
        ],
        unbreakable: true,
        margin: [0, 6, 0, 0],
    };
}

function producedBy(inv) {
    const system = text(inv, 'Naglowek', 'SystemInfo');
    const created = formatDateTime(raw(inv, 'Naglowek', 'DataWytworzeniaFa'));
    const parts = compact([system ? `Wytworzona w: ${system}` : '', created ? `Data wytworzenia: ${created}` : '']);
    return parts.length ? { text: parts.join('   •   '), style: 'small', margin: [0, 12, 0, 0] } : null;
}

function attachmentTable(t) {
    const headerCells = nodes(node(t, 'TNaglowek'), 'Kol');
    const kinds = headerCells.map((k) => (typeof k === 'object' ? String(k['@_Typ'] ?? '') : ''));
    const rows = nodes(t, 'Wiersz').map((w) => nodes(w, 'WKom').map((c) => oneLine(leafText(c))));
    const sums = nodes(node(t, 'Suma'), 'SKom').map((c) => oneLine(leafText(c)));
    const width = Math.max(headerCells.length, ...rows.map((r) => r.length), sums.length, 1);
    const numeric = (i) => kinds[i] === 'dec' || kinds[i] === 'int';
    // Decimal cells keep their digits; only the separator becomes the Polish comma.
    const cellText = (value, i) => (kinds[i] === 'dec' && /^-?\d+\.\d+$/.test(value) ? value.replace('.', ',') : value);
    const fontSize = width > 8 ? 6 : 7;
    const header = Array.from({ length: width }, (_, i) => ({
        text: text(headerCells[i], 'NKom'),
        style: 'tableHeader',
        fontSize,
        fillColor: COLORS.headerFill,
        alignment: numeric(i) ? 'right' : 'left',
    }));
    const bodyRow = (cells, bold) => {
        if (cells.length === 1 && width > 1) {
            // A lone cell heads a group of rows: it spans the whole table.
            return [{ text: cells[0], colSpan: width, bold: true, fontSize, style: 'tableCell' }, ...Array(width - 1).fill({})];
        }
        return Array.from({ length: width }, (_, i) => ({
            text: cellText(cells[i] ?? '', i),
            style: 'tableCell',
            fontSize,
            bold,
            alignment: numeric(i) ? 'right' : 'left',
        }));
    };
    const body = [header, ...rows.map((r) => bodyRow(r, false))];
    if (sums.length) {
        body.push(bodyRow(sums, true));
    }
    const widths = width > 8 ? Array(width).fill('*') : Array.from({ length: width }, (_, i) => (i === 0 ? '*' : 'auto'));
    return compact([
        text(t, 'Opis') ? subTitle(text(t, 'Opis')) : null,
        nodes(t, 'TMetaDane').map((m) => field(text(m, 'TKlucz'), text(m, 'TWartosc'))),
        {
            table: { headerRows: 1, dontBreakRows: true, widths, body },
            layout: {
                hLineWidth: () => 0.4,
                vLineWidth: () => 0.4,
                hLineColor: () => COLORS.grid,
                vLineColor: () => COLORS.grid,
                paddingLeft: () => 2,
                paddingRight: () => 2,
                paddingTop: () => 1.5,
                paddingBottom: () => 1.5,
            },
            margin: [0, 2, 0, 8],
        },
    ]);
}

function attachment(inv) {
    const z = node(inv, 'Zalacznik');
    if (!z) {
        return [];
    }
    const blocks = nodes(z, 'BlokDanych').map((b, i, all) =>
        compact([
            text(b, 'ZNaglowek') ? { text: text(b, 'ZNaglowek'), style: 'subTitle', fontSize: 9.5 } : all.length > 1 ? subTitle(`Blok danych ${i + 1}`) : null,
            nodes(b, 'MetaDane').map((m) => field(text(m, 'ZKlucz'), text(m, 'ZWartosc'))),
            nodes(node(b, 'Tekst'), 'Akapit').map((a) => line(multiLine(leafText(a)), { margin: [0, 2, 0, 3] })),
            nodes(b, 'Tabela').map((t) => attachmentTable(t)),
        ]),
    );
    const content = section('Załącznik do faktury', blocks, CONTENT_WIDTH);
    if (content.length) {
        content[0] = { ...content[0], pageBreak: 'before' };
    }
    return content;
}
