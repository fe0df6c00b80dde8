#include "ToSendTab.h"
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "app/Clock.h"
#include "app/Helpers.h"
#include "app/Session.h"
#include "controls/DataGrid.h"
#include "data/CertificateStore.h"
#include "data/DataModule.h"
#include "documents/OfflineCodes.h"
#include "documents/PdfGenerator.h"
#include "hostlink/HostRunner.h"
#include "hostlink/OutgoingSend.h"

#include <QDir>
#include <QFile>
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

ToSendTab::ToSendTab(DataModule& dm, HostRunner& host, QWidget* parent)
    : RegisterListTab(S("Do wysłania"), kNazwy, dm.rejestr().listaDoWysylania(), kolumnyDoWysylania(),
                      sesja().folderPrzekazane, S("cbPodglXml"), parent),
      m_dm(dm), m_host(host)
{
    m_przekazWszystkie = przycisk(S("Przekaż wszystkie do KSeF"), S("bbPrzekazAllDoKsef"), panel());
    m_przekazZaznaczone = przycisk(S("Przekaż zaznaczone do KSeF"), S("bbPrzekazDoKsef"), panel());
    m_podgladPdf = przycisk(S("Podgląd "), S("bbPodgDolWysylu"), panel());
    m_wydrukOffline = przycisk(S("Wydruk offline"), S("bbWydrukOffline"), panel());
    m_wydrukOffline->setToolTip(S("Faktura z kodami QR faktury wystawionej w trybie offline: KOD I (OFFLINE) i KOD II "
                                  "podpisany certyfikatem weryfikacyjnym"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_przekazWszystkie, m_przekazZaznaczone, m_podgladPdf, m_wydrukOffline})
        dodajAkcje(w);
    dodajPoleXml();
    lista()->tekstKomorki = [this](const GridColumn& k, int, const QString& t) { return tekstKomorki(k, t); };
    lista()->ustawPolaTekstuKomorki({S("ModulFaktury")});
    connect(m_przekazWszystkie, &QPushButton::clicked, this, &ToSendTab::przekazWszystkie);
    connect(m_przekazZaznaczone, &QPushButton::clicked, this, &ToSendTab::przekazZaznaczone);
    connect(m_podgladPdf, &QPushButton::clicked, this, &ToSendTab::podgladPdf);
    connect(m_wydrukOffline, &QPushButton::clicked, this, &ToSendTab::wydrukOffline);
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
    if (!sprawdzBiezacy() || !lista()->rows().hasColumn(S("InvoiceFN")))
        return;
    const QString nazwa = biezacePole(S("InvoiceFN"));
    const QString xml = sesja().folderPrzekazane + nazwa;
    // The generator reports its own failures.
    if (generujPdf(xml, QString(), QString()))
        pokazPdf(xml + S(".pdf"), S("faktura ") + nazwa);
}

void ToSendTab::wydrukOffline()
{
    if (lista()->biezacyWiersz() < 0 || !lista()->rows().hasColumn(S("InvoiceFN")))
        return;
    const QString nazwa = biezacePole(S("InvoiceFN"));
    const QString xml = sesja().folderPrzekazane + nazwa;
    // The codes are of the bytes the host will send: the file as it lies, read once.
    QFile plik(xml);
    if (!plik.open(QIODevice::ReadOnly)) {
        ostrzezenie(
            S("UWAGA!\rNie można odczytać pliku faktury %1. Działanie przerwane.").arg(QDir::toNativeSeparators(xml)));
        return;
    }
    const QByteArray bajty = plik.readAll();
    plik.close();
    const CertificateOwner& wlasciciel = m_host.sesja().wlasciciel;
    const auto kody =
        OfflineCodes::przygotuj(bajty, m_dm.certyfikaty().znajdzRekord(CertificatePurpose::Weryfikacja, wlasciciel),
                                wlasciciel.srodowisko, wlasciciel.nip, zegar().today());
    if (!kody) {
        ostrzezenie(kody.error());
        return;
    }
    // The PDF beside the file may be the plain preview's: one left from before must never pass for the print with
    // the codes when the generator fails.
    const QString pdf = xml + S(".pdf");
    if (QFile::exists(pdf) && !usunPlik(pdf)) {
        ostrzezenie(S("UWAGA!\rNie można zastąpić pliku %1. Działanie przerwane.").arg(QDir::toNativeSeparators(pdf)));
        return;
    }
    // Once the invoice has its KSeF number, the number stands under KOD I instead of "OFFLINE".
    if (generujPdf(xml, biezacePole(S("KsefNumber")), kody->kodI, {kody->kodII, kody->nrSeryjny}))
        pokazPdf(pdf, S("faktura offline ") + nazwa);
}

QString ToSendTab::tekstKomorki(const GridColumn& kolumna, const QString& tekst) const
{
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

} // namespace kovrel
