// What the sections of the PDF say: codes in words, exact sums, the section order of the
// official visualisation, page orientation.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { EXAMPLES_DIR, generator, normalized, pdfText, pdfWords } from './helpers.mjs';

const run = promisify(execFile);
const FIXTURES = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');
// A schema-valid FA(3) invoice that fills nearly every optional part of the structure.
const FULL_INVOICE = path.join(FIXTURES, 'pelna_faktura_FA3.xml');
const LINK = 'https://qr-test.ksef.mf.gov.pl/invoice/9999999999/01-03-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA';

let work;
before(() => {
    work = mkdtempSync(path.join(tmpdir(), 'wiz-pdf-layout-'));
});
after(() => rmSync(work, { recursive: true, force: true }));

async function render(kind, input, json) {
    const pdf = path.join(work, `${path.basename(input)}.${Math.random().toString(36).slice(2)}.pdf`);
    const result = await generator([kind, input, pdf, ...(json ? [JSON.stringify(json)] : [])]);
    assert.equal(result.code, 0, result.stderr);
    const { stdout: info } = await run('pdfinfo', [pdf], { encoding: 'utf8' });
    return { text: normalized(await pdfText(pdf)), rows: normalized(await pdfText(pdf, true)), info };
}

function assertInOrder(text, phrases) {
    let from = 0;
    for (const phrase of phrases) {
        const at = text.indexOf(phrase, from);
        assert.ok(at >= 0, `"${phrase}" missing or out of order`);
        from = at + phrase.length;
    }
}

describe('full invoice', { concurrency: 1 }, () => {
    let text;
    let rows;
    before(async () => {
        ({ text, rows } = await render('invoice', FULL_INVOICE, { nrKSeF: '9999999999-20260301-0100001AF629-AF', qrCode: LINK }));
    });

    test('sections follow the official order', () => {
        assertInOrder(text, [
            'FV/2026/03/0001/ŻÓŁĆ',
            'Numer KSeF: 9999999999-20260301-0100001AF629-AF',
            'Sprzedawca',
            'Nabywca',
            'Podmiot trzeci: Magazyn wydający towar',
            'Podmiot upoważniony: Przedstawiciel podatkowy',
            'Szczegóły',
            'Pozycje',
            'Kody i oznaczenia pozycji',
            'Kwota należności ogółem: 23 170,34 EUR',
            'Podsumowanie stawek podatku',
            'Adnotacje',
            'Dodatkowe informacje',
            'Rozliczenie',
            'Płatność',
            'Warunki transakcji',
            'Pozostałe informacje',
            'Sprawdź, czy faktura znajduje się w KSeF',
            'Załącznik do faktury',
        ]);
    });

    test('codes are printed in words', () => {
        const phrases = [
            'Przedsiębiorstwo Handlowo-Usługowe "Żółw & Spółka" sp. z o.o.',
            'Status podatnika: Podatnik w trakcie postępowania restrukturyzacyjnego',
            'Numer VAT UE: DE123456789',
            'NIEMCY',
            'Podmiot trzeci: Faktor',
            'Identyfikator wewnętrzny: 9999999999-00001',
            'Okres, którego dotyczy faktura: od 2026-02-01 do 2026-02-28',
            'Procedura szczególna One Stop Shop (OSS)',
            '19% (OSS)',
            '0% WDT',
            'Metoda kasowa',
            'Samofakturowanie',
            'Odwrotne obciążenie',
            'Mechanizm podzielonej płatności',
            'Podstawa zwolnienia – przepis dyrektywy 2006/112/WE: art. 132 ust. 1 lit. i dyrektywy 2006/112/WE',
            'Wewnątrzwspólnotowa dostawa nowych środków transportu',
            'marka: Škoda',
            'Procedura marży – dzieła sztuki',
            'Faktura, o której mowa w art. 109 ust. 3d ustawy',
            'Numery dokumentów magazynowych WZ: WZ/1/2026, WZ/2/2026',
            'Kwota do zapłaty: 23 095,34 EUR',
            'Informacja o płatności: Zapłacono w części',
            'Inna: kompensata',
            'Forma płatności: Przelew',
            '30 dni od zdarzenia: doręczenie faktury',
            'PL61 1090 1014 0000 0712 1981 2874',
            'Rachunek bankowy faktora',
            'Rodzaj transportu: Inny: kurier rowerowy',
            'Rozpoczęcie transportu: 2026-02-27 08:00:00 (UTC+01:00)',
            'Wysyłka przez: Hauptstraße 1, 01067 Dresden, NIEMCY',
            'Kapitał zakładowy: 50 000 zł',
            'Sąd Rejonowy dla m.st. Warszawy',
            'Wytworzona w: Kovrel – próba pełnej faktury',
        ];
        for (const phrase of phrases) {
            assert.ok(text.includes(phrase), `"${phrase}" missing`);
        }
    });

    test('the tax summary adds up exactly, with the PLN tax column', () => {
        assertInOrder(rows, [
            'Kwota podatku w PLN',
            '23% 12 345,67 2 839,50 15 185,17 12 120,11',
            '4% lub 3% (ryczałt dla taksówek) 100,00 4,00 104,00 17,08',
            'oo – odwrotne obciążenie 600,00 600,00',
            'Razem 20 205,67 2 943,00 23 148,67 12 521,40',
        ]);
    });
});

describe('invoice kinds', { concurrency: 2 }, () => {
    const cases = [
        {
            file: 'FA3/FA_3_Przyklad_02.xml',
            phrases: ['Faktura korygująca', 'Dane faktury korygowanej', 'Przyczyna korekty: obniżka ceny', 'FV2026/02/150', 'Sprzedawca', 'Stan przed korektą', 'Stan po korekcie'],
        },
        {
            file: 'FA3/FA_3_Przyklad_06.xml',
            phrases: ['Faktura korygująca zbiorcza (rabat)', 'Okres, którego dotyczy rabat: pierwsze półrocze 2026', 'Kwota należności ogółem: -50 000,00 PLN'],
        },
        {
            file: 'FA3/FA_3_Przyklad_10.xml',
            phrases: ['Faktura zaliczkowa', 'Data otrzymania zapłaty: 2026-02-15', 'Zamówienie lub umowa', '375 150,00 PLN', 'Kwota należności ogółem: 20 000,00 PLN'],
        },
        { file: 'FA3/FA_3_Przyklad_14.xml', phrases: ['Faktura rozliczeniowa', 'Podmiot trzeci: Podmiot pierwotny', 'Numery wcześniejszych faktur zaliczkowych'] },
        { file: 'FA3/FA_3_Przyklad_15.xml', phrases: ['Faktura uproszczona'] },
        { file: 'FA3/FA_3_Przyklad_18.xml', phrases: ['Faktura korygująca fakturę rozliczeniową'] },
        { file: 'FA3/FA_3_Przyklad_11.xml', phrases: ['Faktura korygująca fakturę zaliczkową', 'Kwota zapłaty przed korektą: 20 000,00 PLN'] },
        { file: 'FA3/FA_3_Przyklad_19.xml', phrases: ['Procedura marży dla biur podróży'] },
        { file: 'FA3/FA_3_Przyklad_09.xml', phrases: ['Podmiot trzeci: Jednostka samorządu terytorialnego – odbiorca', 'zw – sprzedaż zwolniona od podatku'] },
        { file: 'FA2/FA_2_Przyklad_04.xml', phrases: ['Struktura logiczna FA (2)', 'Podmiot trzeci: Faktor'] },
    ];
    for (const c of cases) {
        test(c.file, async () => {
            const { text, info } = await render('invoice', path.join(EXAMPLES_DIR, c.file));
            assertInOrder(text, c.phrases);
            assert.match(info, /Page size:\s+595\.2\d? x 841\.8\d? pts \(A4\)/);
        });
    }
});

test('a UPO is a landscape page with the receipt data before the document table', async () => {
    const { text, info } = await render('upo', path.join(EXAMPLES_DIR, 'UPO', 'v4-2', 'upo-sesja-internal-id.xml'));
    assert.match(info, /Page size:\s+841\.8\d? x 595\.2\d? pts/);
    assertInOrder(text, [
        'Urzędowe Poświadczenie Odbioru',
        'Nazwa podmiotu przyjmującego: Ministerstwo Finansów',
        'Kontekst uwierzytelnienia – Identyfikator wewnętrzny: 5265877635-12345',
        'Numer referencyjny tokena KSeF:',
        'Dokumenty objęte poświadczeniem',
        'Numer KSeF dokumentu',
    ]);
    assert.ok(!text.includes('Tryb wysyłki'), 'v4-2 has no sending mode');
});

test('very long texts without blanks wrap inside the page', async () => {
    const input = path.join(work, 'dlugie.xml');
    const xml = readFileSync(path.join(EXAMPLES_DIR, 'FA3', 'FA_3_Przyklad_01.xml'), 'utf8')
        .replace('lodówka Zimnotech mk1', 'X'.repeat(250))
        .replace('<P_2>FV2026/02/150</P_2>', `<P_2>FV${'9'.repeat(120)}</P_2>`)
        .replace('<Nazwa>F.H.U. Jan Kowalski</Nazwa>', `<Nazwa>${'Ż'.repeat(200)}</Nazwa>`);
    writeFileSync(input, xml);
    const pdf = `${input}.pdf`;
    const result = await generator(['invoice', input, pdf, JSON.stringify({ qrCode: `https://example.test/${'q'.repeat(600)}` })]);
    assert.equal(result.code, 0, result.stderr);
    const { stdout } = await run('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8', maxBuffer: 64 << 20 });
    const right = Math.max(...[...stdout.matchAll(/xMax="([\d.]+)"/g)].map((m) => Number(m[1])));
    assert.ok(right <= 595.28 - 30, `text reaches x=${right}`);
});

test('a long items table starts where it is and carries its title and header onto the next page', async () => {
    const input = path.join(EXAMPLES_DIR, 'CIRFMF', 'ksef-pdf-generator_assets_invoice_FA3.xml');
    const pdf = path.join(work, 'trzynascie-pozycji.pdf');
    const result = await generator(['invoice', input, pdf]);
    assert.equal(result.code, 0, result.stderr);
    const pages = [];
    for (const w of await pdfWords(pdf)) {
        pages[w.page - 1] = `${pages[w.page - 1] ?? ''} ${w.text}`;
    }
    assertInOrder(pages[0], ['Szczegóły', 'Pozycje', 'Lp.', 'Nazwa towaru lub usługi', '1 Handcrafted Wooden Gloves', '2 Handcrafted']);
    assertInOrder(pages[1], ['Pozycje', 'Lp.', 'Nazwa towaru lub usługi', 'Handcrafted', '13 Handcrafted', 'Kwota należności ogółem']);
});
