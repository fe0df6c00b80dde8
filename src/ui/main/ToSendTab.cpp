#include "ToSendTab.h"
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "app/Session.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "documents/PdfBatch.h"
#include "documents/PdfGenerator.h"
#include "hostlink/OutgoingSend.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace kovrel {

namespace {
const InvoiceListTab::Names kNazwy{S("kartaDoWyslania"),
                                   S("panelDoWyslania"),
                                   S("dbgDoWysylu"),
                                   S("Faktury do wysłania"),
                                   S("rozdzielaczDoWyslania"),
                                   S("podgladDoWyslania"),
                                   S("Podgląd XML faktury do wysłania")};
}

ToSendTab::ToSendTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent)
    : RegisterListTab(S("Do wysłania"), kNazwy, dm.rejestr().listaDoWysylania(), kolumnyDoWysylania(),
                      sesja().folderPrzekazane, S("cbPodglXml"), parent),
      m_dm(dm), m_host(host), m_pdf(pdf)
{
    m_przekazWszystkie = przycisk(S("Przekaż wszystkie do KSeF"), S("bbPrzekazAllDoKsef"), panel());
    m_przekazZaznaczone = przycisk(S("Przekaż zaznaczone do KSeF"), S("bbPrzekazDoKsef"), panel());
    m_podgladPdf = przycisk(S("Podgląd "), S("bbPodgDolWysylu"), panel());
    for (QWidget* w : std::initializer_list<QWidget*>{m_przekazWszystkie, m_przekazZaznaczone, m_podgladPdf})
        dodajAkcje(w);
    dodajPoleXml();
    lista()->tekstKomorki = [this](const GridColumn& k, int, const QString& t) { return tekstKomorki(k, t); };
    lista()->ustawPolaTekstuKomorki({S("ModulFaktury")});
    connect(m_przekazWszystkie, &QPushButton::clicked, this, &ToSendTab::przekazWszystkie);
    connect(m_przekazZaznaczone, &QPushButton::clicked, this, &ToSendTab::przekazZaznaczone);
    connect(m_podgladPdf, &QPushButton::clicked, this, &ToSendTab::podgladPdf);
}

void ToSendTab::przekazZaznaczone()
{
    const db::Rows& wiersze = lista()->rows();
    QStringList pliki;
    // Read from the rows, so the cursor stays where it is.
    for (int w : zaznaczoneWKolejnosci())
        pliki << sesja().folderPrzekazane + wiersze.text(w, S("InvoiceFN"));
    wstrzymajAkcje(true);
    const Result<int> wynik = OutgoingSend(m_host, m_dm.opcjeHolmo(), m_dm.rejestr()).wyslij(pliki);
    wstrzymajAkcje(false);
    // Stopped before anything was sent (the user has been told why): the list is as it was, ticks included, for
    // the next try.
    if (!wynik)
        return;
    odswiezPoAkcji();
    emit wyslano();
}

void ToSendTab::przekazWszystkie()
{
    lista()->zaznaczWszystkie();
    przekazZaznaczone();
}

void ToSendTab::podgladPdf()
{
    if (lista()->biezacyWiersz() < 0 || !lista()->rows().hasColumn(S("InvoiceFN")))
        return;
    const QString nazwa = biezacePole(S("InvoiceFN"));
    const QString xml = sesja().folderPrzekazane + nazwa;
    // The file may have changed since its last preview: only a PDF made of it now is shown.
    if (m_pdf.generujPdf(xml, QString(), QString()))
        pokazPdf(xml + S(".pdf"), S("faktura ") + nazwa);
}

QString ToSendTab::tekstKomorki(const GridColumn& kolumna, const QString& tekst) const
{
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

} // namespace kovrel
