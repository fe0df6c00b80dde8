#include "SentTab.h"
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "PanelButton.h"
#include "app/Helpers.h"
#include "app/Session.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "documents/PdfBatch.h"
#include "documents/PdfGenerator.h"
#include "documents/UpoFetch.h"
#include "hostlink/HostRunner.h"
#include "protocol/HostProtocol.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace kovrel {

namespace {
const InvoiceListTab::Names kNazwy{S("kartaWyslane"),
                                   S("panelWyslane"),
                                   S("dbgWyslane"),
                                   S("Faktury wysłane"),
                                   S("rozdzielaczWyslane"),
                                   S("podgladWyslane"),
                                   S("Podgląd XML faktury wysłanej")};

// What the wait notice says while the host fetches the KSeF numbers.
const QString kOpisNumerow = QStringLiteral("Pobieranie numerów KSeF");
} // namespace

SentTab::SentTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent)
    : RegisterListTab(S("Wysłane"), kNazwy, dm.rejestr().listaWyslanych(), kolumnyWyslanych(), sesja().folderWyslane,
                      S("cbWyslanePodglXml"), parent),
      m_dm(dm), m_host(host), m_pdf(pdf)
{
    m_pobierzNumery = przycisk(S("Pobierz numery KSeF"), S("bbPobierzNrKsef"), panel());
    m_pobierzUpo = przyciskPanelu(S("Pobierz UPO dla zaznaczonych"), S("pPobierzUPOwyslanych"), panel());
    m_podgladUpo = przycisk(S("Podgląd UPO"), S("bbPodgladUpo"), panel());
    m_podgladFaktury = przycisk(S("Podgląd faktury"), S("bbPodglWyslane"), panel());
    for (QWidget* w : std::initializer_list<QWidget*>{m_pobierzNumery, m_pobierzUpo, m_podgladUpo, m_podgladFaktury})
        dodajAkcje(w);
    dodajPoleXml();

    lista()->tekstKomorki = [this](const GridColumn& k, int, const QString& t) { return tekstKomorki(k, t); };
    lista()->ustawPolaTekstuKomorki({S("jestupo"), S("ModulFaktury")});
    connect(m_pobierzNumery, &QPushButton::clicked, this, &SentTab::pobierzNumeryKsef);
    connect(m_pobierzUpo, &QPushButton::clicked, this, &SentTab::pobierzUpoZaznaczonych);
    connect(m_podgladUpo, &QPushButton::clicked, this, &SentTab::podgladUpo);
    connect(m_podgladFaktury, &QPushButton::clicked, this, &SentTab::podgladFaktury);
}

void SentTab::pobierzNumeryKsef()
{
    using namespace protocol;
    wstrzymajAkcje(true);
    m_host.ustawOpis(kOpisNumerow);
    // What came of it shows in the list: the numbers, or the host's reason in "opis". The request stays in the
    // host's table until the next one replaces it.
    const bool uruchomiono = m_host.wykonajAkcje({{klucz::zrob, zrob::pobierznryksefwysl}});
    m_host.ustawOpis(QString());
    wstrzymajAkcje(false);
    // A request the host's database would not take (the user has been told) changed nothing to show.
    if (uruchomiono || !m_host.bladBazy())
        odswiezPoAkcji();
}

void SentTab::pobierzUpoZaznaczonych()
{
    const db::Rows& wiersze = lista()->rows();
    QList<SentInvoice> faktury;
    // Read from the rows, so the cursor stays where it is; a receipt fetched before is not fetched again.
    for (int w : zaznaczoneWKolejnosci()) {
        if (wiersze.value(w, S("jestupo")).toInt() == 1)
            continue;
        faktury.append({wiersze.text(w, S("InvoiceFN")), wiersze.text(w, S("KsefNumber")),
                        wiersze.text(w, S("SessionReferenceNumber")), wiersze.text(w, S("InvoiceLinkWer"))});
    }
    wstrzymajAkcje(true);
    Result<int> wynik = 0;
    {
        UpoFetch upo(m_host, m_dm.opcjeWlasne(), m_pdf);
        wynik = upo.pobierz(faktury);
    }
    wstrzymajAkcje(false);
    // Stopped before the first run (the user has been told why): the list is as it was, ticks included.
    if (wynik)
        odswiezPoAkcji();
}

void SentTab::podgladUpo()
{
    // Without a current row the receipt's name is empty and the warning below tells so.
    const QString nr = biezacePole(S("KsefNumber"));
    const QString upo = sesja().folderUpo + OutgoingRegister::nazwaPlikuUpo(biezacePole(S("InvoiceFN")), nr);
    if (!QFile::exists(upo)) {
        ostrzezenie(kBrakPliku);
        return;
    }
    const QString pdf = upo + S(".pdf");
    if (!QFile::exists(pdf) && !m_pdf.generujPdf(upo, nr, biezacePole(S("InvoiceLinkWer"))))
        return;
    pokazPdf(pdf, S("UPO faktury ") + nr);
}

QString SentTab::plikBiezacy() const
{
    const QString plik =
        OutgoingRegister::plikWyslany(sesja().folderWyslane, biezacePole(S("InvoiceFN")), biezacePole(S("KsefNumber")));
    return plik.isEmpty() ? RegisterListTab::plikBiezacy() : plik;
}

void SentTab::podgladFaktury()
{
    if (!lista()->rows().hasColumn(S("InvoiceFN")))
        return;
    const QString nr = biezacePole(S("KsefNumber"));
    // A file moved before its KSeF number was known keeps its plain name; it is found under that too.
    const QString xml = OutgoingRegister::plikWyslany(sesja().folderWyslane, biezacePole(S("InvoiceFN")), nr);
    if (xml.isEmpty()) {
        ostrzezenie(kBrakPliku);
        return;
    }
    if (m_pdf.generujPdf(xml, nr, biezacePole(S("InvoiceLinkWer"))))
        pokazPdf(xml + S(".pdf"), S("faktura ") + nr);
}

QString SentTab::tekstKomorki(const GridColumn& kolumna, const QString& tekst) const
{
    if (kolumna.pole.compare(S("jestupo"), Qt::CaseInsensitive) == 0)
        return tekst == u"1" ? S("Tak") : tekst;
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

} // namespace kovrel
