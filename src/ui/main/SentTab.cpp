/*
 * Runs the host's jobs for sent invoices and reports what came of them, and previews invoices and
 * their UPO from files on the disk. The two host actions follow one course: take from the rows
 * what the report will need, disable the buttons, run, enable them, read the list again, report.
 * The order matters because the reading brings new rows, so a row number taken before it may point
 * to another invoice afterwards. The previews work on the current row alone and find their files
 * through OutgoingRegister, from the file name and the KSeF number together.
 */
#include "SentTab.h"
#include "BatchReport.h"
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
#include "hostlink/OutgoingSend.h"
#include "protocol/HostProtocol.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

#include <optional>

namespace kovrel {

namespace {
const InvoiceListTab::Names kNazwy{S("kartaWyslane"),
                                   S("panelWyslane"),
                                   S("dbgWyslane"),
                                   S("Faktury wysłane"),
                                   S("rozdzielaczWyslane"),
                                   S("podgladWyslane"),
                                   S("Podgląd XML faktury wysłanej")};

} // namespace

// The base is built before the members, so its arguments must come from the parameter dm: m_dm is
// not bound yet at that point. The base also keeps its own copy of the folder, while the methods
// below ask sesja() for it at each call.
SentTab::SentTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent)
    : RegisterListTab(S("Wysłane"), kNazwy, dm.rejestr().listaWyslanych(), kolumnyWyslanych(), sesja().folderWyslane,
                      S("cbWyslanePodglXml"), parent),
      m_dm(dm), m_host(host), m_pdf(pdf)
{
    m_pobierzNumery = przycisk(S("Pobierz numery KSeF"), S("bbPobierzNrKsef"), panel());
    m_pobierzUpo = przyciskPanelu(S("Pobierz UPO dla zaznaczonych"), S("pPobierzUPOwyslanych"), panel());
    m_podgladUpo = przycisk(S("Podgląd UPO"), S("bbPodgladUpo"), panel());
    m_podgladFaktury = przycisk(S("Podgląd faktury"), S("bbPodglWyslane"), panel());
    // The order here is the order of the buttons in the panel. A button left out of dodajAkcje
    // would stay enabled during a host run, because wstrzymajAkcje reaches only the widgets
    // registered there.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pobierzNumery, m_pobierzUpo, m_podgladUpo, m_podgladFaktury})
        dodajAkcje(w);
    dodajPoleXml();

    lista()->tekstKomorki = [this](const GridColumn& k, int, const QString& t) { return tekstKomorki(k, t); };
    lista()->ustawPolaTekstuKomorki({S("jestupo"), S("ModulFaktury")});
    // The host's answer when a number could not be fetched is long: whole in the tooltip.
    lista()->podpowiedzKomorki = [this](const GridColumn& k, int w) {
        if (k.pole.compare(QLatin1String("opis"), Qt::CaseInsensitive) != 0)
            return QString();
        return tekstPodpowiedzi(lista()->wiersze().text(w, S("opis")));
    };
    connect(m_pobierzNumery, &QPushButton::clicked, this, &SentTab::pobierzNumeryKsef);
    connect(m_pobierzUpo, &QPushButton::clicked, this, &SentTab::pobierzUpoZaznaczonych);
    connect(m_podgladUpo, &QPushButton::clicked, this, &SentTab::podgladUpo);
    connect(m_podgladFaktury, &QPushButton::clicked, this, &SentTab::podgladFaktury);
}

void SentTab::pobierzNumeryKsef()
{
    using namespace protocol;
    // The invoices still without a number, by file, and how the summary names them.
    QList<std::pair<QString, QString>> bezNumeru;
    {
        // Files and names are stored as text because odswiezPoAkcji comes before the report: by
        // then a row may have moved, and the file name is what finds it again.
        const db::Rows& wiersze = lista()->wiersze();
        for (int w = 0; w < wiersze.rowCount(); ++w)
            if (wiersze.text(w, S("KsefNumber")).isEmpty())
                bezNumeru.append({wiersze.text(w, S("InvoiceFN")), nazwaFaktury(w)});
    }
    // The run goes ahead even when bezNumeru is empty; that case only changes the message at the
    // end.
    wstrzymajAkcje(true);
    m_host.ustawOpis(OutgoingSend::kOpisNumerow);
    // What came of it shows in the list: the numbers, or the host's reason in "opis". The request stays in the
    // host's table until the next one replaces it.
    const bool uruchomiono = m_host.wykonajAkcje({{klucz::zrob, zrob::pobierznryksefwysl}});
    const bool awaria = m_host.awaria();
    m_host.ustawOpis(QString());
    wstrzymajAkcje(false);
    // A request the host's database would not take (the user has been told) changed nothing to show.
    if (!uruchomiono && m_host.bladBazy())
        return;
    odswiezPoAkcji();
    // A host that did not run at all has said why (the runner's warning): there is nothing more to tell.
    if (!uruchomiono)
        return;
    if (bezNumeru.isEmpty()) {
        BatchReport(kWszystkieZNumerami).pokaz();
        return;
    }
    const db::Rows& wiersze = lista()->wiersze();
    QList<BatchReport::Entry> nadal;
    for (const auto& [plik, nazwa] : std::as_const(bezNumeru)) {
        // The default reason stands when the row has left the list or has neither a number nor an
        // "opis". Otherwise the first that applies decides: a number clears the reason, then a
        // host failure, then the row's own "opis". An empty reason therefore means that the number
        // has arrived.
        QString powod = OutgoingSend::kNumerNieNadany;
        for (int w = 0; w < wiersze.rowCount(); ++w) {
            if (wiersze.text(w, S("InvoiceFN")) != plik)
                continue;
            if (!wiersze.text(w, S("KsefNumber")).isEmpty())
                powod.clear();
            else if (awaria)
                powod = kPowodAwaria;
            else if (!wiersze.text(w, S("opis")).isEmpty())
                powod = wiersze.text(w, S("opis"));
            break;
        }
        if (!powod.isEmpty())
            nadal.append({nazwa, powod});
    }
    // Counts only the invoices that lacked a number before the run: with 5 of them and 2 still in
    // nadal, the report says 3 of 5, however long the list is.
    const int n = int(bezNumeru.size());
    BatchReport raport(BatchReport::zliczenie(S("Numery KSeF pobrano dla %1 z %2 %3."), n - int(nadal.size()), n));
    raport.dodajGrupe(S("Bez numeru KSeF:"), nadal, awaria);
    raport.pokaz();
}

void SentTab::pobierzUpoZaznaczonych()
{
    const db::Rows& wiersze = lista()->wiersze();
    // This counts ticks before any filter is considered, and tells an empty list from one with
    // nothing ticked. zaznaczoneWKolejnosci then narrows the ticks to the rows to work on and may
    // stop the action.
    if (lista()->liczbaZaznaczonych() == 0) {
        ostrzezenie(wiersze.rowCount() == 0 ? kPustaLista : kNicNieZaznaczono);
        return;
    }
    // Only what the user sees ticked.
    const std::optional<QList<int>> zaznaczone = zaznaczoneWKolejnosci();
    if (!zaznaczone)
        return;
    QList<SentInvoice> faktury;
    QStringList nazwy;
    QList<BatchReport::Entry> pominiete;
    // Read from the rows, so the cursor stays where it is; a receipt fetched before is not fetched again.
    for (int w : *zaznaczone) {
        if (wiersze.value(w, S("jestupo")).toInt() == 1) {
            pominiete.append({nazwaWPodsumowaniu(w), QString()});
            continue;
        }
        // faktury and nazwy grow together, so that index i means the same invoice in both. The
        // reasons in the summary are matched to names by that index below; adding to one list
        // without the other would put a reason beside the wrong invoice.
        faktury.append({wiersze.text(w, S("InvoiceFN")), wiersze.text(w, S("KsefNumber")),
                        wiersze.text(w, S("SessionReferenceNumber")), wiersze.text(w, S("InvoiceLinkWer"))});
        nazwy << nazwaWPodsumowaniu(w);
    }
    if (faktury.isEmpty()) {
        ostrzezenie(pominiete.size() == 1 ? kMaUpo : kMajaUpo);
        // All the rows to work on have their UPO already, so the ticks have nothing left to ask
        // for.
        lista()->wyczyscZaznaczenie();
        return;
    }
    wstrzymajAkcje(true);
    // The result is kept outside the block so that it outlives the UpoFetch, which is gone before
    // the buttons are enabled. The optional is filled by then; the test of *wynik below asks
    // whether the Result inside it holds a summary.
    std::optional<Result<UpoFetch::Summary>> wynik;
    {
        UpoFetch upo(m_host, m_dm.opcjeWlasne(), m_pdf);
        wynik.emplace(upo.pobierz(faktury));
    }
    wstrzymajAkcje(false);
    // Stopped before the first run (the user has been told why): the list is as it was, ticks included.
    if (!*wynik)
        return;
    odswiezPoAkcji();
    const UpoFetch::Summary& p = wynik->value();
    // Skipped invoices stay out of the total: of 5 ticked, with 2 fetched earlier and 1 failing
    // now, the report says 2 of 3 and lists the 2 in their own group.
    BatchReport raport(BatchReport::zliczenie(S("Pobrano UPO dla %1 z %2 %3."), p.pobrane(), int(faktury.size())));
    QList<BatchReport::Entry> bledy;
    for (qsizetype i = 0; i < p.powody.size(); ++i)
        if (!p.powody[i].isEmpty())
            bledy.append({nazwy[i], p.powody[i]});
    raport.dodajGrupe(S("Nie pobrano UPO:"), bledy);
    raport.dodajGrupe(S("Pominięto (UPO pobrane wcześniej):"), pominiete, false);
    raport.pokaz();
}

void SentTab::podgladUpo()
{
    if (!sprawdzBiezacy())
        return;
    const QString nr = biezacePole(S("KsefNumber"));
    const QString upo = sesja().folderUpo + OutgoingRegister::nazwaPlikuUpo(biezacePole(S("InvoiceFN")), nr);
    if (!QFile::exists(upo)) {
        ostrzezenie(kBrakPliku);
        return;
    }
    const QString pdf = upo + S(".pdf");
    // A PDF already on the disk is shown as it is, and one is made only when missing. Its name is
    // the whole XML name with ".pdf" added, so "a.xml" gives "a.xml.pdf".
    if (!QFile::exists(pdf) && !przygotujPodgladPdf(m_pdf, upo, nr, biezacePole(S("InvoiceLinkWer"))))
        return;
    pokazPdf(pdf, S("UPO faktury ") + nr);
}

QString SentTab::plikBiezacy() const
{
    const QString plik = OutgoingRegister::plikFakturyWyslanej(
        sesja().folderWyslane, sesja().folderPrzekazane, biezacePole(S("InvoiceFN")), biezacePole(S("KsefNumber")));
    // An empty answer means that no file was found; the base's path, InvoiceFN in the sent folder,
    // then still gives the XML view a file to name.
    return plik.isEmpty() ? RegisterListTab::plikBiezacy() : plik;
}

QStringList SentTab::plikiWiersza(int wiersz) const
{
    const db::Rows& w = lista()->wiersze();
    const QString plik = w.text(wiersz, S("InvoiceFN"));
    const QString nr = w.text(wiersz, S("KsefNumber"));
    QStringList pliki;
    for (const QString& xml :
         {OutgoingRegister::plikFakturyWyslanej(sesja().folderWyslane, sesja().folderPrzekazane, plik, nr),
          QString(sesja().folderUpo + OutgoingRegister::nazwaPlikuUpo(plik, nr))}) {
        // A row without a file name lists nothing, even if a path could be put together from the
        // folder and the number. A PDF is looked for only beside an XML that exists, so a PDF on
        // its own is not listed.
        if (xml.isEmpty() || plik.isEmpty() || !QFile::exists(xml))
            continue;
        pliki << xml;
        if (QFile::exists(xml + S(".pdf")))
            pliki << xml + S(".pdf");
    }
    return pliki;
}

void SentTab::podgladFaktury()
{
    if (!sprawdzBiezacy() || !lista()->wiersze().hasColumn(S("InvoiceFN")))
        return;
    const QString nr = biezacePole(S("KsefNumber"));
    // A file moved before its KSeF number was known keeps its plain name; it is found under that too, and in the
    // handed-over folder when it could not be moved.
    const QString xml = OutgoingRegister::plikFakturyWyslanej(sesja().folderWyslane, sesja().folderPrzekazane,
                                                              biezacePole(S("InvoiceFN")), nr);
    if (xml.isEmpty()) {
        ostrzezenie(kBrakPliku);
        return;
    }
    // Unlike the UPO preview, this makes the PDF at each call, so it carries the number and link
    // the row has now. When that does not succeed, an older PDF is not shown in its place.
    if (przygotujPodgladPdf(m_pdf, xml, nr, biezacePole(S("InvoiceLinkWer"))))
        pokazPdf(xml + S(".pdf"), S("faktura ") + nr);
}

QString SentTab::nazwaWPodsumowaniu(int wiersz) const
{
    const db::Rows& w = lista()->wiersze();
    QString nazwa = nazwaFaktury(wiersz);
    if (const QString data = w.text(wiersz, S("datawyst")); !data.isEmpty())
        nazwa += S(", ") + data;
    const QString nr = w.text(wiersz, S("KsefNumber"));
    // With no issue date, "FV 7" for "ABC" reads "FV 7, ABC, nr KSeF K1", or "FV 7, ABC, plik
    // f7.xml" while the number is empty.
    return nazwa + (nr.isEmpty() ? S(", plik ") + w.text(wiersz, S("InvoiceFN")) : S(", nr KSeF ") + nr);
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
