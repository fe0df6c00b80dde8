#include "ToSendTab.h"
#include "BatchReport.h"
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "app/Clock.h"
#include "app/Helpers.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "certificates/CertificateLookup.h"
#include "checks/DuplicateCheck.h"
#include "checks/InvoiceCheckBatch.h"
#include "checks/SendScreening.h"
#include "controls/DataGrid.h"
#include "data/CertificateStore.h"
#include "data/DataModule.h"
#include "documents/OfflineCodes.h"
#include "documents/PdfBatch.h"
#include "documents/PdfGenerator.h"
#include "hostlink/HostRunner.h"
#include "hostlink/OutgoingSend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QThread>
#include <QTimer>

namespace kovrel {

namespace {
const InvoiceListTab::Names kNazwy{S("kartaDoWyslania"),
                                   S("panelDoWyslania"),
                                   S("dbgDoWysylu"),
                                   S("Faktury do wysłania"),
                                   S("rozdzielaczDoWyslania"),
                                   S("podgladDoWyslania"),
                                   S("Podgląd XML faktury do wysłania")};

const QString kPoleKontroli = QStringLiteral("kontrola");
// A long first finding is cut in the column; "Błędy" shows it whole.
constexpr int kNajszerszaKontrola = 420;

const QString kTytulStatusu = QStringLiteral("Status");
const QColor kKolorOdrzuconej(255, 0, 0);

bool kolumnaStatusu(const GridColumn& k)
{
    return k.tytul == kTytulStatusu && k.pole.compare(QLatin1String("opis"), Qt::CaseInsensitive) == 0;
}

} // namespace

ToSendTab::ToSendTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent)
    : RegisterListTab(S("Do wysłania"), kNazwy, dm.rejestr().listaDoWysylania(), kolumnyDoWysylania(),
                      sesja().folderPrzekazane, S("cbPodglXml"), parent),
      m_dm(dm), m_host(host), m_pdf(pdf)
{
    m_przekazWszystkie = przycisk(S("Przekaż wszystkie do KSeF"), S("bbPrzekazAllDoKsef"), panel());
    m_przekazZaznaczone = przycisk(S("Przekaż zaznaczone do KSeF"), S("bbPrzekazDoKsef"), panel());
    m_podgladPdf = przycisk(S("Podgląd "), S("bbPodgDolWysylu"), panel());
    m_wydrukOffline = przycisk(S("Wydruk offline"), S("bbWydrukOffline"), panel());
    m_wydrukOffline->setToolTip(S("Faktura z kodami QR faktury wystawionej w trybie offline: KOD I (OFFLINE) i KOD II "
                                  "podpisany certyfikatem weryfikacyjnym"));
    m_bledy = przycisk(S("Błędy"), S("bbBledy"), panel());
    m_bledy->setToolTip(S("Wszystkie uwagi kontroli bieżącej faktury (także dwuklik na liście)"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_przekazWszystkie, m_przekazZaznaczone, m_podgladPdf, m_wydrukOffline})
        dodajAkcje(w);
    rzadPanelu()->addWidget(m_bledy);
    dodajPoleXml();
    DataGrid* grid = lista();
    grid->tekstKomorki = [this](const GridColumn& k, int w, const QString& t) { return tekstKomorki(k, w, t); };
    grid->ustawPolaTekstuKomorki({S("ModulFaktury"), S("opis"), kPoleKontroli});
    // An invoice KSeF refused reads so in red, whatever else the row shows; the host's whole reason is the
    // tooltip of its status and of its description. A row that will not pass the checks shows its first finding in
    // red too (a warning in brown); the text says the same for those who do not see the colour.
    grid->podpowiedzKomorki = [this](const GridColumn& k, int w) {
        if (k.rodzaj == GridColumn::Wyliczana) {
            const InvoiceCheck* c = kontrolaWiersza(w);
            const CheckProblem* p = c ? c->pierwszyProblem() : nullptr;
            return p ? tekstPodpowiedzi(p->opis()) : QString();
        }
        if (k.pole.compare(QLatin1String("opis"), Qt::CaseInsensitive) != 0)
            return QString();
        return tekstPodpowiedzi(lista()->wiersze().text(w, S("opis")));
    };
    grid->rysowanieKomorki = [this, grid](QPainter*, QStyleOptionViewItem& o, const GridColumn& k, int w,
                                          const std::function<void()>& domyslne) {
        if (!(o.state & QStyle::State_Selected)) {
            if (kolumnaStatusu(k) && !grid->wiersze().text(w, S("opis")).isEmpty()) {
                o.palette.setColor(QPalette::Text, kKolorOdrzuconej);
            } else if (k.rodzaj == GridColumn::Wyliczana) {
                if (const InvoiceCheck* c = kontrolaWiersza(w)) {
                    if (!c->przechodzi())
                        o.palette.setColor(QPalette::Text, QColor(200, 0, 0));
                    else if (!c->problemy.isEmpty())
                        o.palette.setColor(QPalette::Text, QColor(150, 80, 0));
                }
            }
        }
        domyslne();
    };
    m_odswiezenie = new QTimer(this);
    m_odswiezenie->setSingleShot(true);
    m_odswiezenie->setInterval(100);
    connect(m_odswiezenie, &QTimer::timeout, this, &ToSendTab::odswiezKolumneKontroli);
    connect(m_przekazWszystkie, &QPushButton::clicked, this, &ToSendTab::przekazWszystkie);
    connect(m_przekazZaznaczone, &QPushButton::clicked, this, &ToSendTab::przekazZaznaczone);
    connect(m_podgladPdf, &QPushButton::clicked, this, &ToSendTab::podgladPdf);
    connect(m_wydrukOffline, &QPushButton::clicked, this, &ToSendTab::wydrukOffline);
    connect(m_bledy, &QPushButton::clicked, this, &ToSendTab::pokazBledy);
    connect(grid, &DataGrid::podwojneKlikniecie, this, &ToSendTab::pokazBledy);
}

ToSendTab::~ToSendTab()
{
    zatrzymajKontrole();
}

QString ToSendTab::folderSchematow() const
{
    return sesja().folderSchematow + InvoiceSchemas::kFolderFormularzy;
}

InvoiceChecker::Context ToSendTab::kontekstKontroli() const
{
    return {sesja().srodowisko, zegar().today(), sesja().nipPolecenia};
}

void ToSendTab::zatrzymajKontrole()
{
    m_przerwij = true;
    if (m_watek.joinable())
        m_watek.join();
    m_przerwij = false;
    m_trwa = false;
}

void ToSendTab::rozpocznijKontrole()
{
    zatrzymajKontrole();
    const int pokolenie = ++m_pokolenie;
    const db::Rows& wiersze = lista()->wiersze();
    QStringList pliki;
    if (wiersze.hasColumn(S("InvoiceFN")))
        for (int w = 0; w < wiersze.rowCount(); ++w)
            pliki << sesja().folderPrzekazane + wiersze.text(w, S("InvoiceFN"));
    // Results of files no longer listed go; those still listed show until their new result is in.
    QSet<QString> nazwy;
    for (const QString& p : std::as_const(pliki))
        nazwy.insert(QFileInfo(p).fileName());
    m_kontrola.removeIf(
        [&nazwy](const QHash<QString, InvoiceCheck>::iterator& it) { return !nazwy.contains(it.key()); });
    // The register is read here, on its connection's thread; the files are read off it.
    DuplicateCheck duplikaty(DuplicateCheck::wyslane(m_dm.rejestr()), sesja().folderWyslane, sesja().folderPrzekazane,
                             sesja().nipPolecenia);
    const InvoiceChecker::Context kontekst = kontekstKontroli();
    const QString folder = folderSchematow();
    // One core stays free for the window; past four threads the checks get no quicker (the parser's allocations
    // meet).
    const int watki = qBound(1, QThread::idealThreadCount() - 1, 4);
    m_trwa = true;
    odswiezKolumneKontroli();
    m_watek = std::thread([this, pliki, duplikaty = std::move(duplikaty), kontekst, folder, pokolenie, watki] {
        const InvoiceChecker sprawdzacz = InvoiceChecker::dlaFolderu(folder);
        QList<InvoiceCheck> wyniki = InvoiceCheckBatch::sprawdz(
            sprawdzacz, pliki, kontekst,
            [this, pokolenie](int, const InvoiceCheck& w) {
                QMetaObject::invokeMethod(
                    this, [this, pokolenie, w] { przyjmijWynik(pokolenie, w); }, Qt::QueuedConnection);
            },
            &m_przerwij, watki);
        if (m_przerwij)
            return;
        duplikaty.oznacz(wyniki);
        QMetaObject::invokeMethod(
            this, [this, pokolenie, wyniki = std::move(wyniki)] { przyjmijWszystkie(pokolenie, wyniki); },
            Qt::QueuedConnection);
    });
}

void ToSendTab::przyjmijWynik(int pokolenie, const InvoiceCheck& wynik)
{
    if (pokolenie != m_pokolenie)
        return;
    m_kontrola.insert(QFileInfo(wynik.plik).fileName(), wynik);
    if (!m_odswiezenie->isActive())
        m_odswiezenie->start();
}

void ToSendTab::przyjmijWszystkie(int pokolenie, const QList<InvoiceCheck>& wyniki)
{
    if (pokolenie != m_pokolenie)
        return;
    if (m_watek.joinable())
        m_watek.join();
    m_trwa = false;
    for (const InvoiceCheck& w : wyniki)
        m_kontrola.insert(QFileInfo(w.plik).fileName(), w);
    m_odswiezenie->stop();
    odswiezKolumneKontroli();
    emit sprawdzono();
}

void ToSendTab::odswiezKolumneKontroli()
{
    const int kolumna = lista()->indeksKolumny(kPoleKontroli);
    if (kolumna < 0)
        return;
    lista()->model()->zmienionoTeksty(kolumna);
    // The column grows with its texts, up to a width that leaves room for the rest of the row.
    int szerokosc = QFontMetrics(lista()->font()).horizontalAdvance(kSprawdzanie) + 10;
    for (int w = 0; w < lista()->wiersze().rowCount(); ++w)
        szerokosc = qMax(szerokosc,
                         QFontMetrics(lista()->font()).horizontalAdvance(lista()->tekstWyswietlany(w, kolumna)) + 10);
    lista()->ustawSzerokosc(kolumna, qMin(szerokosc, kNajszerszaKontrola));
}

const InvoiceCheck* ToSendTab::kontrolaWiersza(int wiersz) const
{
    const db::Rows& wiersze = lista()->wiersze();
    if (wiersz < 0 || wiersz >= wiersze.rowCount() || !wiersze.hasColumn(S("InvoiceFN")))
        return nullptr;
    auto it = m_kontrola.constFind(wiersze.text(wiersz, S("InvoiceFN")));
    return it == m_kontrola.constEnd() ? nullptr : &*it;
}

QList<InvoiceCheck> ToSendTab::sprawdzTeraz(const QList<int>& wybrane)
{
    // What runs off the thread is now out of date.
    zatrzymajKontrole();
    ++m_pokolenie;
    const db::Rows& wiersze = lista()->wiersze();
    QStringList pliki;
    QSet<int> sprawdzane;
    for (int w : wybrane) {
        pliki << sesja().folderPrzekazane + wiersze.text(w, S("InvoiceFN"));
        sprawdzane.insert(w);
    }
    // The other listed invoices count for duplicates among the list: as last checked, or checked now.
    QList<QString> pozostale;
    QList<InvoiceCheck> znane;
    for (int w = 0; w < wiersze.rowCount(); ++w) {
        if (sprawdzane.contains(w))
            continue;
        const QString nazwa = wiersze.text(w, S("InvoiceFN"));
        if (const auto it = m_kontrola.constFind(nazwa); it != m_kontrola.constEnd())
            znane << it->bezDuplikatow();
        else
            pozostale << sesja().folderPrzekazane + nazwa;
    }
    const InvoiceChecker sprawdzacz = InvoiceChecker::dlaFolderu(folderSchematow());
    QList<InvoiceCheck> wszystkie = InvoiceCheckBatch::sprawdz(sprawdzacz, pliki + pozostale, kontekstKontroli());
    wszystkie += znane;
    DuplicateCheck(DuplicateCheck::wyslane(m_dm.rejestr()), sesja().folderWyslane, sesja().folderPrzekazane,
                   sesja().nipPolecenia)
        .oznacz(wszystkie);
    for (const InvoiceCheck& w : std::as_const(wszystkie))
        m_kontrola.insert(QFileInfo(w.plik).fileName(), w);
    odswiezKolumneKontroli();
    return wszystkie.mid(0, pliki.size());
}

void ToSendTab::przekazZaznaczone()
{
    // Only what the user sees ticked; nothing ticked at all is told by the send itself.
    if (lista()->liczbaZaznaczonych() == 0) {
        przekaz({}, false);
        return;
    }
    const std::optional<QList<int>> zaznaczone = zaznaczoneWKolejnosci();
    if (!zaznaczone)
        return;
    przekaz(*zaznaczone, false);
}

void ToSendTab::przekazWszystkie()
{
    // Every invoice the list shows, in its order: what a filter hides is not sent.
    QList<int> wiersze;
    for (int w : lista()->wierszePokazane())
        wiersze << w;
    przekaz(wiersze, true);
}

void ToSendTab::przekaz(const QList<int>& wiersze, bool wszystkie)
{
    const db::Rows& rows = lista()->wiersze();
    if (wiersze.isEmpty()) {
        const bool pusta = rows.rowCount() == 0;
        // Nothing to send, but the files of invoices accepted earlier that could not move then (no sent folder)
        // still go now, as after any batch.
        const Result<OutgoingSend::Summary> porzadek =
            OutgoingSend(m_host, m_dm.opcjeHolmo(), m_dm.rejestr()).wyslij({});
        if (porzadek && porzadek->przeniesione > 0) {
            odswiezPoAkcji();
            emit wyslano(false);
        }
        ostrzezenie(pusta ? kPustaListaDoWyslania : kNicNieZaznaczono);
        return;
    }
    // The files may have changed since the list was checked: they are checked again, and only those that pass go.
    SendScreening przeglad(rows.hasColumn(S("InvoiceFN")) ? sprawdzTeraz(wiersze) : QList<InvoiceCheck>());
    if (wszystkie) {
        if (przeglad.liczbaDoWyslania() > 0 && !przeglad.zapytajOWszystkie())
            return;
        // As every invoice goes, every row is ticked; a batch stopped before its first run leaves them so.
        lista()->zaznaczWszystkie();
    }
    przeglad.zapytajODuplikaty();
    // How the summary names each invoice: its number and buyer, as the list shows them.
    QHash<QString, QString> nazwy;
    for (int w : wiersze)
        nazwy.insert(rows.text(w, S("InvoiceFN")), nazwaFaktury(w));
    QList<BatchReport::Entry> wstrzymane;
    for (const SendScreening::Held& h : przeglad.wstrzymane())
        wstrzymane.append({nazwy.value(h.plik, h.plik), h.powod});
    wstrzymajAkcje(true);
    OutgoingSend wysylka(m_host, m_dm.opcjeHolmo(), m_dm.rejestr());
    wysylka.ustawPobieranieNumerow(ustawienia().numeryPoWysylce);
    const QStringList pliki = przeglad.doWyslania();
    const Result<OutgoingSend::Summary> wynik = wysylka.wyslij(pliki);
    wstrzymajAkcje(false);
    // Stopped before anything was sent (the user has been told why): the list is as it was, ticks included, for
    // the next try.
    if (!wynik)
        return;
    zapamietajOdmowy(pliki);
    odswiezPoAkcji();
    // Nothing accepted, nothing to see on "Wysłane": the refused and held-back invoices stay in sight with their
    // reasons.
    emit wyslano(wynik->wyslane() > 0);
    pokazPodsumowanie(wynik.value(), nazwy, wstrzymane, int(wiersze.size()));
}

void ToSendTab::zapamietajOdmowy(const QStringList& pliki)
{
    QHash<QString, QByteArray> odrzucone;
    QStringList pozostale;
    for (const QString& sciezka : pliki) {
        const QString nazwa = QFileInfo(sciezka).fileName();
        const SendState stan = m_dm.rejestr().stanWysylki(nazwa);
        QFile plik(sciezka);
        // The bytes the host was given: it only reads the file.
        if (stan.jest && stan.ReferenceNumber.isEmpty() && !stan.opis.isEmpty() && plik.open(QIODevice::ReadOnly))
            odrzucone.insert(nazwa, RefusedInvoices::skrot(plik.readAll()));
        else
            pozostale << nazwa;
    }
    // Not kept, the reason is only lost at the next start, as it was before.
    (void)m_dm.odrzucone().zapisz(odrzucone, pozostale);
}

void ToSendTab::pokazPodsumowanie(const OutgoingSend::Summary& wynik, const QHash<QString, QString>& nazwy,
                                  const QList<std::pair<QString, QString>>& wstrzymane, int wszystkich) const
{
    BatchReport raport(BatchReport::zliczenie(S("Wysłano %1 z %2 %3."), wynik.wyslane(), wszystkich));
    if (wynik.pobranoNumery)
        raport.dodajLinie(BatchReport::zliczenie(S("Numery KSeF pobrano dla %1 z %2 %3 wysłanych."), wynik.zNumerem(),
                                                 wynik.wyslane()));
    QList<BatchReport::Entry> nieWyslane, bezNumeru;
    for (const OutgoingSend::Outcome& o : wynik.faktury) {
        const QString nazwa = nazwy.value(o.plik, o.plik);
        if (!o.wyslano)
            nieWyslane.append({nazwa, o.powod});
        else if (wynik.pobranoNumery && o.nrKsef.isEmpty())
            bezNumeru.append({nazwa, o.bezNumeru});
    }
    raport.dodajGrupe(kWstrzymane, wstrzymane);
    raport.dodajGrupe(S("Nie wysłano:"), nieWyslane);
    raport.dodajGrupe(S("Bez numeru KSeF:"), bezNumeru, false);
    raport.pokaz();
}

void ToSendTab::podgladPdf()
{
    if (!sprawdzBiezacy() || !lista()->wiersze().hasColumn(S("InvoiceFN")))
        return;
    const QString nazwa = biezacePole(S("InvoiceFN"));
    const QString xml = sesja().folderPrzekazane + nazwa;
    // The file may have changed since its last preview: only a PDF made of it now is shown.
    if (przygotujPodgladPdf(m_pdf, xml, QString(), QString()))
        pokazPdf(xml + S(".pdf"), S("faktura ") + nazwa);
}

void ToSendTab::wydrukOffline()
{
    if (lista()->biezacyWiersz() < 0 || !lista()->wiersze().hasColumn(S("InvoiceFN")))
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
    const auto kody = OfflineCodes::przygotuj(
        bajty, uzywanyRekord(m_dm.certyfikaty(), CertificatePurpose::Weryfikacja, wlasciciel, zegar().today()),
        wlasciciel.srodowisko, wlasciciel.nip, zegar().today());
    if (!kody) {
        ostrzezenie(kody.error());
        return;
    }
    // Only a PDF made now, with the codes, is shown: the session's generator answers whether it made one. Once the
    // invoice has its KSeF number, the number stands under KOD I instead of "OFFLINE".
    if (przygotujPodgladPdf(m_pdf, xml, biezacePole(S("KsefNumber")), kody->kodI, {kody->kodII, kody->nrSeryjny}))
        pokazPdf(xml + S(".pdf"), S("faktura offline ") + nazwa);
}

void ToSendTab::pokazBledy()
{
    const int wiersz = lista()->biezacyWiersz();
    if (wiersz < 0 || !lista()->wiersze().hasColumn(S("InvoiceFN")))
        return;
    InvoiceCheck teraz;
    const InvoiceCheck* kontrola = kontrolaWiersza(wiersz);
    if (!kontrola) {
        // Not reached yet by the checks off the thread: this one file now (without the duplicate check, which
        // needs them all).
        teraz = InvoiceChecker::dlaFolderu(folderSchematow())
                    .sprawdzPlik(sesja().folderPrzekazane + biezacePole(S("InvoiceFN")), kontekstKontroli());
        kontrola = &teraz;
    }
    QString tekst = S("Faktura %1 (plik %2)").arg(biezacePole(S("nrfakt")), biezacePole(S("InvoiceFN")));
    // What a send will do with it, in the words the send-all question counts by.
    tekst += SendScreening::opisLosu(*kontrola);
    int nr = 0;
    for (const CheckProblem& p : kontrola->problemy)
        tekst += S("\r%1. %2: %3").arg(++nr).arg(p.waga == CheckProblem::Blad ? S("Błąd") : S("Uwaga"), p.opis());
    prompter().komunikat(tekst, kTytulBledow);
}

QString ToSendTab::tekstKomorki(const GridColumn& kolumna, int wiersz, const QString& tekst) const
{
    if (kolumna.rodzaj == GridColumn::Wyliczana) {
        const InvoiceCheck* k = kontrolaWiersza(wiersz);
        if (!k)
            return m_trwa ? kSprawdzanie : QString();
        const CheckProblem* p = k->pierwszyProblem();
        if (!p)
            return kOk;
        return (k->przechodzi() ? S("OK, uwaga: ") : S("BŁĄD: ")) + p->tresc;
    }
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    // On this list a reason means KSeF (or the host) did not take the invoice.
    if (kolumnaStatusu(kolumna))
        return tekst.isEmpty() ? tekst : kOdrzucona + S(": ") + krotkiPowod(tekst);
    return tekst;
}

QString ToSendTab::krotkiPowod(const QString& opis)
{
    static const QRegularExpression kKod(QStringLiteral("\\(kod \\d+\\)"));
    constexpr qsizetype kNajdluzszy = 120;
    const QString t = opis.simplified();
    if (const QRegularExpressionMatch m = kKod.match(t); m.hasMatch() && m.capturedEnd() <= kNajdluzszy)
        return t.left(m.capturedEnd());
    qsizetype koniec = t.indexOf(QStringLiteral(". "));
    koniec = koniec < 0 ? t.size() : koniec + 1;
    if (koniec <= kNajdluzszy)
        return t.left(koniec);
    return t.left(kNajdluzszy - 1) + QChar(0x2026);
}

QStringList ToSendTab::plikiWiersza(int wiersz) const
{
    const QString plik = lista()->wiersze().text(wiersz, S("InvoiceFN"));
    const QString xml = sesja().folderPrzekazane + plik;
    if (plik.isEmpty() || !QFile::exists(xml))
        return {};
    QStringList pliki{xml};
    if (QFile::exists(xml + S(".pdf")))
        pliki << xml + S(".pdf");
    return pliki;
}

} // namespace kovrel
