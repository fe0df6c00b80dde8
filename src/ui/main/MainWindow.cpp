#include "MainWindow.h"
#include "HeaderPanel.h"
#include "MainWindowParts.h"
#include "PurchaseTab.h"
#include "SalesTab.h"
#include "SentTab.h"
#include "ToSendTab.h"
#include "app/Configuration.h"
#include "app/Helpers.h"
#include "app/Session.h"
#include "data/DataModule.h"
#include "hostlink/ProcessWait.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kovrel {

namespace {
const QString kTytulOkna = QStringLiteral("Kovrel - komunikator KSeF");
}

MainWindow::MainWindow(DataModule& dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_host(dm.certyfikaty(), dm.opcjeHolmo())
{
    setWindowTitle(kTytulOkna);
    setAccessibleName(kTytulOkna);
    setFont(czcionkaPikseli(12));
    resize(1429, 756);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    m_naglowek = new HeaderPanel(dm, m_host, this);
    uklad->addWidget(m_naglowek);

    m_karty = new QTabWidget(this);
    m_karty->setObjectName(S("karty"));
    m_karty->setAccessibleName(S("Listy faktur"));
    m_karty->setStyleSheet(QStringLiteral("QTabBar::tab { width: 200px; height: 50px; }"));
    uklad->addWidget(m_karty, 1);
    m_zakupy = new PurchaseTab(dm, m_host, m_pdf);
    m_sprzedaz = new SalesTab(dm.sprzedaz());
    m_doWysylania = new ToSendTab(dm, m_host, m_pdf);
    m_wyslane = new SentTab(dm, m_host, m_pdf);
    m_karty->addTab(m_zakupy, m_zakupy->tytul());
    m_karty->addTab(m_sprzedaz, m_sprzedaz->tytul());
    m_karty->addTab(m_doWysylania, m_doWysylania->tytul());
    m_karty->addTab(m_wyslane, m_wyslane->tytul());
    // The purchase tab counts the new invoices of the last fetch in its caption.
    connect(m_zakupy, &PurchaseTab::zmienionoTytul, this, [this](const QString& tytul) {
        const int i = m_karty->indexOf(m_zakupy);
        m_karty->setTabText(i, tytul);
        m_karty->setTabToolTip(i, tytul);
    });
    for (InvoiceListTab* karta : std::initializer_list<InvoiceListTab*>{m_zakupy, m_doWysylania, m_wyslane}) {
        karta->ustawUkladyList(&dm.ukladyList());
        karta->ustawFolderEksportu(&m_folderEksportu);
    }

    // After a send the invoices KSeF accepted are on "Wysłane", which the batch ends on when there are any: a batch
    // of refusals stays where the refused invoices show their reasons.
    connect(m_doWysylania, &ToSendTab::wyslano, this, [this](bool przyjeto) {
        m_wyslane->odswiezListe();
        m_wyslane->dopasujKolumny();
        if (przyjeto)
            m_karty->setCurrentWidget(m_wyslane);
    });

    m_zegarOdczytu = new QTimer(this);
    m_zegarOdczytu->setObjectName(S("zegarOdczytu"));
    m_zegarOdczytu->setInterval(500);
    connect(m_zegarOdczytu, &QTimer::timeout, this, &MainWindow::pobieranieStartowe);

    // The view mode hides what its caller does not work with.
    switch (sesja().trybWidoku) {
    case 1:
        pokazKarte(m_sprzedaz, false);
        pokazKarte(m_doWysylania, false);
        pokazKarte(m_wyslane, false);
        m_karty->setCurrentWidget(m_zakupy);
        break;
    case 2:
        pokazKarte(m_zakupy, false);
        pokazKarte(m_sprzedaz, false);
        m_karty->setCurrentWidget(m_doWysylania);
        break;
    default:
        break;
    }
    if (auto* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow()
{
    m_dm.zamknijBaze();
}

void MainWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_pokazano) {
        m_pokazano = true;
        przygotujOkno();
    }
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_pokazano)
        ukladyPodgladow();
}

void MainWindow::przygotujOkno()
{
    // Any failure is reported in the standard error dialog and the rest of the set-up is skipped; the window
    // stays usable with what was set up so far.
    auto przerwij = [this](const QString& tresc) {
        prompter().blad(tresc);
        zakonczUstawianie();
    };
    // 1. The configuration; every host run from now on carries its values.
    if (auto s = czytajKonfiguracje(); !s)
        return przerwij(s.error());
    const Configuration& k = konfiguracja();
    m_host.ustawSesje(HostSession::zUstawien());
    // 2. The header.
    m_naglowek->pokazSesje(k, sesja().nipPolecenia);
    // 3. The own database.
    if (auto s = m_dm.otworzBaze(); !s)
        return przerwij(s.error());
    // The certificate records are in it: the header says which of them expire soon.
    m_naglowek->pokazWaznoscCertyfikatow();
    // 4. The download range.
    m_zakupy->ustawZakresPobrania();
    // 5. The host's database, with the purchase and sales lists of the company; the purchase list, which can be
    // long, comes in off this thread and shows itself when it is in.
    if (auto s = m_dm.otworzBazeHolmo(sesja().nip, true); !s)
        return przerwij(s.error());
    m_zakupy->pokazListe();
    m_sprzedaz->pokazListe();
    // 6. The tabs of the calling module.
    pokazKartyModulu(k.ksefModul);
    // 7. The sales side, in the view modes that show it.
    const int tryb = sesja().trybWidoku;
    if (tryb == 0 || tryb == 2)
        if (auto s = ustawStroneSprzedazy(k.kseffv); !s)
            return przerwij(s.error());
    // 8. The columns the user chose to see, then the widths.
    for (InvoiceListTab* karta : std::initializer_list<InvoiceListTab*>{m_zakupy, m_doWysylania, m_wyslane})
        karta->przywrocKolumny();
    m_zakupy->dopasujKolumny();
    m_sprzedaz->dopasujKolumny();
    m_doWysylania->dopasujKolumny();
    m_wyslane->dopasujKolumny();
    // 9. The previews of the register's lists.
    ukladyPodgladow();
    // 10. The sales tab stays hidden.
    pokazKarte(m_sprzedaz, false);
    // 11. The start page; the purchase download starts by itself when no invoice was handed over.
    if (k.ksefModul == 18 || k.ksefModul == 29) {
        pokazKarte(m_zakupy, true);
        pokazKarte(m_sprzedaz, false);
        if (!k.kseffv.isEmpty()) {
            m_karty->setCurrentWidget(m_doWysylania);
        } else {
            m_karty->setCurrentWidget(m_zakupy);
            m_zegarOdczytu->start();
        }
    }
    pokazWidocznaKarte();
    zakonczUstawianie();
}

void MainWindow::pokazKartyModulu(int modul)
{
    if (modul == 44) {
        pokazKarte(m_zakupy, true);
        pokazKarte(m_sprzedaz, false);
        pokazKarte(m_doWysylania, false);
        pokazKarte(m_wyslane, false);
        m_zakupy->nazwijAkceptacjeDlaModulu44();
    } else if (modul != 18 && modul != 29) {
        pokazKarte(m_zakupy, false);
    } else {
        pokazKarte(m_zakupy, true);
        pokazKarte(m_sprzedaz, false);
    }
}

Status MainWindow::ustawStroneSprzedazy(const QString& kseffv)
{
    OutgoingRegister& rejestr = m_dm.rejestr();
    // A row whose file is gone and could not be deleted stays listed; the next start tries again.
    (void)rejestr.usunBrakujace(sesja().folderPrzekazane);
    const auto pominiete =
        rejestr.przyjmijFaktury(kseffv, sesja().folderPrzekazane, sesja().srodowisko, m_dm.odrzucone().czytaj());
    // What is kept of refused files the register no longer holds as refused is of no more use.
    if (const auto odrzucone = rejestr.odrzuconeWRejestrze())
        (void)m_dm.odrzucone().zostaw(odrzucone.value());
    if (!pominiete) {
        // The lists still show what the register held before; the window stays usable.
        prompter().blad(S("Nie zapisano przekazanych faktur: ") + pominiete.error());
    } else if (!pominiete->isEmpty()) {
        ostrzezenie(S("UWAGA!\rNie przyjęto plików faktur, których nazwa nie ma wymaganej postaci:\r") +
                    pominiete->join(QLatin1Char('\r')));
    }
    if (auto s = rejestr.otworzListy(); !s)
        return s;
    m_doWysylania->pokazListe();
    m_wyslane->pokazListe();
    return {};
}

void MainWindow::zakonczUstawianie()
{
    // Loaded while the user looks at the lists, the generator makes the first preview as quickly as the next.
    m_pdf.uruchomWTle();
    emit ustawionoOkno();
}

void MainWindow::ukladyPodgladow()
{
    m_doWysylania->ukladPodgladu();
    m_wyslane->ukladPodgladu();
}

void MainWindow::pobieranieStartowe()
{
    // While another run is being waited for (the wait lets timers fire), or the list is still coming in, the
    // download waits for the next tick.
    if (trwaOczekiwanie() || m_zakupy->listaWczytywana())
        return;
    m_zegarOdczytu->stop();
    m_zakupy->pobierzZKsef();
}

void MainWindow::pokazKarte(QWidget* karta, bool widoczna)
{
    m_karty->setTabVisible(m_karty->indexOf(karta), widoczna);
}

void MainWindow::pokazWidocznaKarte()
{
    // The page control never stays on a page whose tab is hidden: it moves to a shown one.
    if (m_karty->isTabVisible(m_karty->currentIndex()))
        return;
    for (int i = 0; i < m_karty->count(); ++i)
        if (m_karty->isTabVisible(i)) {
            m_karty->setCurrentIndex(i);
            return;
        }
}

} // namespace kovrel
