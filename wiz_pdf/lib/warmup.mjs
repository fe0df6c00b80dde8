// A sample invoice made once in memory by a process that makes many documents, while it waits
// for its first request: the first real document then finds the engine's code compiled and its
// fonts read, and is made about as quickly as the ones after it.

import { FA3_CODE, FA3_NAMESPACE, parseDocument } from './xml.mjs';
import { invoiceDocument } from './invoice.mjs';
import { renderPdf } from './pdf.mjs';

const line = (n, name, net, rate) =>
    `<FaWiersz><NrWierszaFa>${n}</NrWierszaFa><P_7>${name}</P_7><P_8A>szt.</P_8A><P_8B>1</P_8B>` +
    `<P_9A>${net}</P_9A><P_11>${net}</P_11><P_12>${rate}</P_12></FaWiersz>`;

const SAMPLE = `<?xml version="1.0" encoding="UTF-8"?>
<Faktura xmlns="${FA3_NAMESPACE}">
<Naglowek><KodFormularza kodSystemowy="${FA3_CODE}" wersjaSchemy="1-0E">FA</KodFormularza>
<WariantFormularza>3</WariantFormularza><DataWytworzeniaFa>2026-01-02T10:00:00Z</DataWytworzeniaFa></Naglowek>
<Podmiot1><DaneIdentyfikacyjne><NIP>9999999999</NIP><Nazwa>Przykładowy Sprzedawca sp. z o.o.</Nazwa></DaneIdentyfikacyjne>
<Adres><KodKraju>PL</KodKraju><AdresL1>ul. Łąkowa 1</AdresL1><AdresL2>00-001 Warszawa</AdresL2></Adres></Podmiot1>
<Podmiot2><DaneIdentyfikacyjne><NIP>1111111111</NIP><Nazwa>Przykładowy Nabywca</Nazwa></DaneIdentyfikacyjne>
<Adres><KodKraju>PL</KodKraju><AdresL1>ul. Źródlana 2</AdresL1><AdresL2>00-002 Kraków</AdresL2></Adres><JST>2</JST><GV>2</GV></Podmiot2>
<Fa><KodWaluty>PLN</KodWaluty><P_1>2026-01-02</P_1><P_1M>Warszawa</P_1M><P_2>FV/1/2026</P_2><P_6>2026-01-02</P_6>
<P_13_1>200.00</P_13_1><P_14_1>46.00</P_14_1><P_15>246.00</P_15>
<Adnotacje><P_16>2</P_16><P_17>2</P_17><P_18>2</P_18><P_18A>2</P_18A><Zwolnienie><P_19N>1</P_19N></Zwolnienie>
<NoweSrodkiTransportu><P_22N>1</P_22N></NoweSrodkiTransportu><P_23>2</P_23><PMarzy><P_PMarzyN>1</P_PMarzyN></PMarzy></Adnotacje>
<RodzajFaktury>VAT</RodzajFaktury>
${line(1, 'usługa przykładowa', '120.00', 23)}${line(2, 'towar przykładowy', '80.00', 23)}
<Platnosc><TerminPlatnosci><Termin>2026-01-16</Termin></TerminPlatnosci><FormaPlatnosci>6</FormaPlatnosci>
<RachunekBankowy><NrRB>11222233334444555566667777</NrRB></RachunekBankowy></Platnosc></Fa>
</Faktura>`;

const IDENTITY = {
    nrKSeF: '9999999999-20260102-0100001AF629-AF',
    qrCode: 'https://qr-test.ksef.mf.gov.pl/invoice/9999999999/02-01-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA',
};

/** Lays out and draws the sample invoice; the PDF is thrown away. */
export async function warmUp() {
    const parsed = parseDocument(SAMPLE, 'przykład');
    await renderPdf(invoiceDocument(parsed, IDENTITY));
}
