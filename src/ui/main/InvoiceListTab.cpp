/*
 * Builds what the invoice tabs have in common: an empty button panel, a filterable list, an XML
 * view beside it and the export menu. A move in the list starts a timer, and its timeout calls
 * podgladZaBiezacym if the view is open. Reading the list again goes through czytajPonownie, which
 * carries ticks over by key, as row numbers may change. Both exports start from folderEksportu and
 * store the chosen folder through m_folderEksportu, a string that other tabs may share. For the
 * file export to copy anything, a derived tab has to override plikiWiersza.
 */
#include "InvoiceListTab.h"
#include "BatchReport.h"
#include "ListBehaviour.h"
#include "MainWindowParts.h"
#include "app/Clock.h"
#include "app/Helpers.h"
#include "controls/DataGrid.h"
#include "controls/FilterBar.h"
#include "controls/ListExport.h"
#include "data/ListLayoutStore.h"
#include "data/Query.h"
#include "ui/documents/XmlView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace kovrel {

namespace {
constexpr int kSzerokoscPodgladu = 500;
}

InvoiceListTab::InvoiceListTab(const QString& tytul, const Names& nazwy, QWidget* parent)
    : QWidget(parent), m_tytul(tytul)
{
    setObjectName(nazwy.karta);
    setAccessibleName(tytul);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(nazwy.panel);
    m_rzad = new QHBoxLayout(m_panel);
    v->addWidget(m_panel);

    m_lista = new DataGrid(this);
    m_lista->setObjectName(nazwy.lista);
    m_lista->setAccessibleName(nazwy.opisListy);
    m_lista->pokazFiltrIStopke(true);
    podlaczListe(m_lista);
    m_podglad = new XmlView(this);
    m_podglad->setObjectName(nazwy.podglad);
    m_podglad->setAccessibleName(nazwy.opisPodgladu);
    m_rozdzielacz = new QSplitter(Qt::Horizontal, this);
    m_rozdzielacz->setObjectName(nazwy.rozdzielacz);
    // Dragging the handle cannot squeeze the view to nothing, so hidden or not is the one sign of
    // its being closed, which podgladOtwarty relies on.
    m_rozdzielacz->setChildrenCollapsible(false);
    m_rozdzielacz->addWidget(m_lista);
    m_rozdzielacz->addWidget(m_podglad);
    // When the window grows the list takes the extra width and the view keeps its own.
    m_rozdzielacz->setStretchFactor(0, 1);
    m_rozdzielacz->setStretchFactor(1, 0);
    m_podglad->hide();
    v->addWidget(m_rozdzielacz, 1);

    // "Eksport" at the end of the filter's bar: it writes out what the filter shows.
    m_eksport = new QPushButton(S("Eksport"), m_lista->pasekFiltru());
    m_eksport->setObjectName(S("bbEksport"));
    m_eksport->setAccessibleName(m_eksport->text());
    auto* menu = new QMenu(m_eksport);
    QAction* csv = menu->addAction(S("Lista do pliku CSV…"));
    csv->setObjectName(S("akcjaEksportCsv"));
    QAction* pliki = menu->addAction(S("Pliki faktur do folderu…"));
    pliki->setObjectName(S("akcjaEksportPlikow"));
    m_eksport->setMenu(menu);
    m_lista->pasekFiltru()->uklad()->addWidget(m_eksport);
    connect(csv, &QAction::triggered, this, &InvoiceListTab::eksportCsv);
    connect(pliki, &QAction::triggered, this, &InvoiceListTab::eksportPlikow);

    connect(m_lista, &DataGrid::kolkoMyszy, this, &InvoiceListTab::kolkoNadLista);
    // A held arrow key moves the cursor many times a second: only where it rests is loaded.
    m_podazanie = new QTimer(this);
    m_podazanie->setSingleShot(true);
    m_podazanie->setInterval(0);
    // The view is checked at the timeout, since it may have been closed after the timer was
    // started.
    connect(m_podazanie, &QTimer::timeout, this, [this] {
        if (podgladOtwarty())
            podgladZaBiezacym();
    });
    // Starting a running timer restarts it, so several moves within one turn of the event loop end
    // in one timeout.
    connect(m_lista, &DataGrid::poPrzewinieciu, m_podazanie, qOverload<>(&QTimer::start));

    m_lista->wyborKolumn = true;
    connect(m_lista, &DataGrid::wybranoKolumny, this, [this] {
        if (!m_uklady)
            return;
        // The list shows the choice either way; only the next start would not.
        if (auto s = m_uklady->zapisz(m_lista->objectName(), m_lista->stanKolumn()); !s)
            prompter().blad(kNieZapisanoKolumn.arg(s.error()));
    });
}

void InvoiceListTab::przywrocKolumny()
{
    if (m_uklady)
        m_lista->ustawStanKolumn(m_uklady->czytaj(m_lista->objectName()));
}

bool InvoiceListTab::podgladOtwarty() const
{
    // isVisible would also be false for an open view on a tab that is not in front; isHidden looks
    // at the view's own state.
    return !m_podglad->isHidden();
}

int InvoiceListTab::dopasujKolumny()
{
    // The namespace is needed: without it the name finds this method, which takes no argument.
    return kovrel::dopasujKolumny(m_lista);
}

void InvoiceListTab::pokazWiersze(const Query& zapytanie)
{
    m_lista->ustawWiersze(zapytanie.wspoldzieloneWiersze());
}

QString InvoiceListTab::biezacePole(const QString& pole) const
{
    const int w = m_lista->biezacyWiersz();
    if (w < 0)
        return {};
    return m_lista->wiersze().value(w, pole).toString();
}

void InvoiceListTab::czytajPonownie(const std::function<void()>& czytanie, KeptTicks zostaja)
{
    // The keys are gathered before czytanie runs, because the reading clears the ticks and
    // replaces the rows. With rows 2, 5 and 7 ticked and only 2 shown, Ukryte keeps the keys of 5
    // and 7, Wszystkie those of all three. A ticked row with an empty key is left out, or it would
    // tick every row without a key afterwards.
    QSet<QString> klucze;
    {
        // The inner block ends this reference before the rows behind it are replaced.
        const db::Rows& w = m_lista->wiersze();
        const int pole = m_poleKlucza.isEmpty() ? -1 : w.column(m_poleKlucza);
        if (pole >= 0)
            for (int r : m_lista->zaznaczone())
                if (zostaja == KeptTicks::Wszystkie || !m_lista->czyPokazany(r))
                    if (QString k = w.value(r, pole).toString(); !k.isEmpty())
                        klucze.insert(k);
    }
    czytanie();
    // The action's own ticks go even when the rows could not be read anew.
    if (zostaja == KeptTicks::Ukryte)
        m_lista->model()->wyczyscZaznaczenie();
    if (klucze.isEmpty())
        return;
    const db::Rows& w = m_lista->wiersze();
    // The column is looked up again, as the rows read anew need not have it in the same place.
    const int pole = w.column(m_poleKlucza);
    if (pole < 0)
        return;
    // A key that has left the list is dropped silently; a key found on several rows ticks them
    // all.
    std::vector<int> doZaznaczenia;
    for (int r = 0; r < w.rowCount(); ++r)
        if (klucze.contains(w.value(r, pole).toString()))
            doZaznaczenia.push_back(r);
    m_lista->model()->zmienZaznaczenie(doZaznaczenia, RowsModel::TickChange::Zaznacz);
}

// With nothing ticked at all the result is an empty list, not nullopt, so a caller has to deal
// with both. With 5 rows ticked and 2 of them hidden, the user is asked about going on with 3.
std::optional<QList<int>> InvoiceListTab::zaznaczoneDoAkcji()
{
    const QList<int> pokazane = m_lista->zaznaczonePokazane();
    const int ukryte = m_lista->liczbaZaznaczonychUkrytych();
    if (ukryte == 0)
        return pokazane;
    const QString ileUkrytych =
        QString::number(ukryte) + u' ' +
        odmiana(ukryte, S("zaznaczoną fakturę"), S("zaznaczone faktury"), S("zaznaczonych faktur"));
    if (pokazane.isEmpty()) {
        ostrzezenie(S("UWAGA!\rFiltr ukrywa %1, a innych zaznaczonych nie ma.\rDziałanie przerwane.").arg(ileUkrytych));
        return std::nullopt;
    }
    const QString ilePokazanych = QString::number(pokazane.size()) + u' ' +
                                  odmiana(pokazane.size(), S("pokazaną zaznaczoną fakturę"),
                                          S("pokazane zaznaczone faktury"), S("pokazanych zaznaczonych faktur"));
    const QString tresc =
        S("UWAGA!\rFiltr ukrywa %1. Działanie obejmie tylko %2.\rCzy kontynuować?").arg(ileUkrytych, ilePokazanych);
    // Any answer other than PrzyciskTak stops the action.
    if (pytanie(tresc, kTytulPytania, ButtonSet::TakNie) != PrzyciskTak)
        return std::nullopt;
    return pokazane;
}

bool InvoiceListTab::sprawdzBiezacy() const
{
    if (m_lista->biezacyWiersz() >= 0)
        return true;
    // The count is of all rows read, so a list whose rows are merely filtered out is not called
    // empty.
    ostrzezenie(m_lista->wiersze().rowCount() == 0 ? kPustaLista : kNieWskazano);
    return false;
}

QStringList InvoiceListTab::plikiWiersza(int) const
{
    // Without an override the file export copies nothing and names each shown row among the
    // invoices without files.
    return {};
}

QString InvoiceListTab::opisWiersza(int wiersz) const
{
    return m_lista->wiersze().text(wiersz, S("KsefNumber"));
}

QString InvoiceListTab::folderEksportu() const
{
    // A dialog given a folder that is not there starts wherever the process happens to be, often the program
    // folder: a folder chosen before and removed since, or a profile without documents, falls back to the next.
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const QString& folder : {*m_folderEksportu, dokumenty})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

void InvoiceListTab::ustawFolderEksportu(QString* folder)
{
    // The pointer is never null, which lets the exports dereference it unchecked. A string passed
    // in has to outlive its use by this tab.
    m_folderEksportu = folder ? folder : &m_wlasnyFolderEksportu;
}

void InvoiceListTab::eksportCsv()
{
    // m_tytul stays as given to the constructor, so a caption changed later on the tab bar does
    // not get into the file name.
    const QString nazwa = m_tytul + u' ' + zegar().today().toString(Qt::ISODate) + S(".csv");
    const QString sciezka = prompter().wybierzPlikDoZapisu(
        S("Eksport listy do pliku CSV"), QDir(folderEksportu()).filePath(nazwa), S("Pliki CSV|*.csv"));
    // A cancelled dialog leaves the remembered folder alone. Once a file is picked its folder is
    // remembered before the writing, so it holds even if that fails.
    if (sciezka.isEmpty())
        return;
    *m_folderEksportu = QFileInfo(sciezka).absolutePath();
    if (auto s = ListExport::zapiszCsv(*m_lista, sciezka); !s) {
        ostrzezenie(S("UWAGA!\rNie zapisano pliku %1: %2.\rDziałanie przerwane.")
                        .arg(QDir::toNativeSeparators(sciezka), s.error()));
        return;
    }
    const int n = m_lista->liczbaPokazanych();
    prompter().komunikat(
        S("Zapisano %1 %2 listy w pliku:\r%3")
            .arg(n)
            .arg(odmiana(n, S("wiersz"), S("wiersze"), S("wierszy")), QDir::toNativeSeparators(sciezka)),
        BatchReport::kTytulInformacji);
}

void InvoiceListTab::eksportPlikow()
{
    const QString folder = prompter().wybierzFolder(S("Kopiowanie plików faktur do folderu"), folderEksportu());
    if (folder.isEmpty())
        return;
    // Tested before the folder is remembered, so one that does not exist never becomes the next
    // starting point.
    if (!QFileInfo(folder).isDir()) {
        ostrzezenie(S("UWAGA!\rNie ma folderu %1.\rDziałanie przerwane.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    *m_folderEksportu = folder;
    const QDir cel(folder);
    // Counts files, not invoices: one with XML, PDF and UPO adds 3, while bezPlikow gets one entry
    // per invoice.
    int skopiowane = 0;
    QList<BatchReport::Entry> istniejace, nieudane, bezPlikow;
    // The filter decides what is copied; ticks play no part.
    for (int w : m_lista->wierszePokazane()) {
        const QStringList pliki = plikiWiersza(w);
        if (pliki.isEmpty())
            bezPlikow.append({opisWiersza(w), QString()});
        for (const QString& plik : pliki) {
            // The program folder's names stay; the copy is named to open with a double click.
            const QString nazwa = nazwaKopiiDoArchiwum(QFileInfo(plik).fileName());
            // The disk is asked anew for each file, so when two files of one run get the same copy
            // name, the second finds the first's copy and is listed as already there. After a
            // failed copy the disk is asked once more, to tell a file that has appeared meanwhile
            // from a failed write.
            const QString docelowy = cel.filePath(nazwa);
            // What the folder holds already stays as it is: the copy never takes the place of a file.
            if (QFileInfo::exists(docelowy))
                istniejace.append({nazwa, QString()});
            else if (kopiujPlik(plik, docelowy, false))
                ++skopiowane;
            else
                nieudane.append({nazwa, QFileInfo::exists(docelowy) ? S("w folderze jest już plik o tej nazwie")
                                                                    : S("nie można zapisać pliku")});
        }
    }
    BatchReport raport(
        S("Skopiowano %1 %2 do folderu %3.")
            .arg(skopiowane)
            .arg(odmiana(skopiowane, S("plik"), S("pliki"), S("plików")), QDir::toNativeSeparators(folder)));
    raport.dodajGrupe(S("Nie skopiowano:"), nieudane);
    raport.dodajGrupe(S("Pominięto, bo w folderze jest już plik o tej nazwie (nie nadpisano go):"), istniejace, false);
    raport.dodajGrupe(S("Faktury bez plików na dysku:"), bezPlikow, false);
    raport.pokaz();
}

void InvoiceListTab::otworzPodglad()
{
    // The view is shown before the sizes are set, because a splitter gives a hidden child no
    // width.
    m_podglad->setVisible(true);
    // With a splitter 1400 wide and a handle of 5, the list gets 895 and the view 500. Below 505
    // the list's share would be negative, hence the qMax. Each call sets these sizes again, so a
    // width the user dragged is lost.
    const int razem = m_rozdzielacz->width() - m_rozdzielacz->handleWidth();
    m_rozdzielacz->setSizes({qMax(0, razem - kSzerokoscPodgladu), kSzerokoscPodgladu});
    // The user goes on from row to row with the keys, and the view follows.
    m_lista->setFocus(Qt::OtherFocusReason);
}

void InvoiceListTab::zamknijPodglad()
{
    m_podglad->setVisible(false);
}

void InvoiceListTab::wczytajPlik(const QString& sciezka)
{
    // The processEvents that follows can run other handlers, the preview timer's among them, so a
    // caller must not assume that the current row is still the same afterwards.
    m_podglad->nawiguj(XmlView::kPrefiksAdresu + QDir::toNativeSeparators(sciezka));
    QCoreApplication::processEvents();
}

} // namespace kovrel
