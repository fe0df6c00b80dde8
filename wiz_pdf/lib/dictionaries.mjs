// Code lists of the KSeF invoice and UPO schemas turned into the words printed on the PDF.

export const INVOICE_KINDS = {
    VAT: 'Faktura podstawowa',
    KOR: 'Faktura korygująca',
    ZAL: 'Faktura zaliczkowa',
    ROZ: 'Faktura rozliczeniowa',
    UPR: 'Faktura uproszczona',
    KOR_ZAL: 'Faktura korygująca fakturę zaliczkową',
    KOR_ROZ: 'Faktura korygująca fakturę rozliczeniową',
};

// A correction that names a period instead of invoices is a collective discount (art. 106j ust. 3).
export const COLLECTIVE_CORRECTION = 'Faktura korygująca zbiorcza (rabat)';

export const PAYMENT_FORMS = {
    1: 'Gotówka',
    2: 'Karta',
    3: 'Bon',
    4: 'Czek',
    5: 'Kredyt',
    6: 'Przelew',
    7: 'Mobilna',
};

export const THIRD_PARTY_ROLES = {
    1: 'Faktor',
    2: 'Odbiorca',
    3: 'Podmiot pierwotny',
    4: 'Dodatkowy nabywca',
    5: 'Wystawca faktury',
    6: 'Dokonujący płatności',
    7: 'Jednostka samorządu terytorialnego – wystawca',
    8: 'Jednostka samorządu terytorialnego – odbiorca',
    9: 'Członek grupy VAT – wystawca',
    10: 'Członek grupy VAT – odbiorca',
    11: 'Pracownik',
};

export const AUTHORISED_ROLES = {
    1: 'Organ egzekucyjny',
    2: 'Komornik sądowy',
    3: 'Przedstawiciel podatkowy',
};

export const TAXPAYER_STATUS = {
    1: 'Podatnik w stanie likwidacji',
    2: 'Podatnik w trakcie postępowania restrukturyzacyjnego',
    3: 'Podatnik w stanie upadłości',
    4: 'Przedsiębiorstwo w spadku',
};

export const CORRECTION_TYPES = {
    1: 'Korekta skutkująca w dacie ujęcia faktury pierwotnej',
    2: 'Korekta skutkująca w dacie wystawienia faktury korygującej',
    3: 'Korekta skutkująca w dacie innej',
};

export const TRANSPORT_KINDS = {
    1: 'Transport morski',
    2: 'Transport kolejowy',
    3: 'Transport drogowy',
    4: 'Transport lotniczy',
    5: 'Przesyłka pocztowa',
    7: 'Stałe instalacje przesyłowe',
    8: 'Żegluga śródlądowa',
};

export const CARGO_KINDS = {
    1: 'Bańka',
    2: 'Beczka',
    3: 'Butla',
    4: 'Karton',
    5: 'Kanister',
    6: 'Klatka',
    7: 'Kontener',
    8: 'Kosz/koszyk',
    9: 'Łubianka',
    10: 'Opakowanie zbiorcze',
    11: 'Paczka',
    12: 'Pakiet',
    13: 'Paleta',
    14: 'Pojemnik',
    15: 'Pojemnik do ładunków masowych stałych',
    16: 'Pojemnik do ładunków masowych w postaci płynnej',
    17: 'Pudełko',
    18: 'Puszka',
    19: 'Skrzynia',
    20: 'Worek',
};

export const BANK_OWN_ACCOUNT = {
    1: 'Rachunek banku lub SKOK służący do rozliczeń z tytułu nabywanych wierzytelności',
    2: 'Rachunek banku lub SKOK wykorzystywany do pobrania należności od nabywcy',
    3: 'Rachunek banku lub SKOK prowadzony w ramach gospodarki własnej',
};

// Rows of the tax summary: the net field, the tax field, its PLN counterpart and the caption.
// Captions of the rates whose value the schema leaves open (23 or 22, 8 or 7, 4 or 3) are
// decided from the rates that the lines actually use.
export const TAX_SUMMARY_ROWS = [
    { net: 'P_13_1', tax: 'P_14_1', taxPln: 'P_14_1W', rates: ['23', '22'] },
    { net: 'P_13_2', tax: 'P_14_2', taxPln: 'P_14_2W', rates: ['8', '7'] },
    { net: 'P_13_3', tax: 'P_14_3', taxPln: 'P_14_3W', rates: ['5'] },
    { net: 'P_13_4', tax: 'P_14_4', taxPln: 'P_14_4W', rates: ['4', '3'], suffix: ' (ryczałt dla taksówek)' },
    { net: 'P_13_5', tax: 'P_14_5', label: 'Procedura szczególna OSS (dział XII rozdz. 6a ustawy)' },
    { net: 'P_13_6_1', label: '0% – sprzedaż krajowa' },
    { net: 'P_13_6_2', label: '0% – wewnątrzwspólnotowa dostawa towarów' },
    { net: 'P_13_6_3', label: '0% – eksport towarów' },
    { net: 'P_13_7', label: 'zw – sprzedaż zwolniona od podatku' },
    { net: 'P_13_8', label: 'np – dostawa towarów lub usługi poza terytorium kraju' },
    { net: 'P_13_9', label: 'np – usługi z art. 100 ust. 1 pkt 4 ustawy' },
    { net: 'P_13_10', label: 'oo – odwrotne obciążenie' },
    { net: 'P_13_11', label: 'Procedura marży' },
];

export const MARGIN_SCHEMES = {
    P_PMarzy_2: 'Procedura marży dla biur podróży',
    P_PMarzy_3_1: 'Procedura marży – towary używane',
    P_PMarzy_3_2: 'Procedura marży – dzieła sztuki',
    P_PMarzy_3_3: 'Procedura marży – przedmioty kolekcjonerskie i antyki',
};

export const UPO_CONTEXT_KINDS = {
    Nip: 'NIP',
    IdWewnetrzny: 'Identyfikator wewnętrzny',
    IdZlozonyVatUE: 'Identyfikator złożony (NIP i numer VAT UE)',
    IdDostawcyUslugPeppol: 'Identyfikator dostawcy usług Peppol',
};

/** Word for a code, or the code itself (marked) when the list does not know it. */
export function wordFor(table, code) {
    const key = String(code ?? '').trim();
    if (key === '') {
        return '';
    }
    return Object.hasOwn(table, key) ? table[key] : `kod ${key}`;
}

/** Word for a code, or '' when the list does not know it. */
export function knownWord(table, code) {
    const key = String(code ?? '').trim();
    return Object.hasOwn(table, key) ? table[key] : '';
}
