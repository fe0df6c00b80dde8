/*
 * Shows a PDF file with a tool bar, a search bar, an outline pane and the page view, and saves,
 * exports and prints it. The parts share one QPdfDocument: wczytaj loads a file into it, then sets
 * the page range, the outline and the window mode from what was loaded. Page and zoom are kept by
 * the view, whose signals update the spin box and the zoom label whichever control caused the
 * change. Search results arrive in the background, and odswiezWyniki follows them to pick the
 * first hit and keep the counter. Saving copies the file itself, while image export and printing
 * render its pages.
 */
#include "PdfPreviewDialog.h"

#include "PdfPageView.h"
#include "app/Helpers.h"
#include "app/Prompter.h"
#include "controls/SearchBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QPrintDialog>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kovrel {

namespace {

const QString kFiltrPdf = QStringLiteral("Pliki PDF (*.pdf)");
const QString kFiltrEksportu = QStringLiteral("Obrazy PNG (*.png);;Pliki PDF (*.pdf)");
const QString kRozszerzeniePdf = QStringLiteral(".pdf");
const QString kNieZapisano = QStringLiteral("Nie udało się zapisać pliku ");
const QString kNieOtwarto = QStringLiteral("Nie udało się otworzyć pliku ");
const QString kBrakSpisu = QStringLiteral("Dokument nie ma spisu treści");

// Zooming in multiplies by this and zooming out divides by it, so one step undoes the other: 100%,
// 125%, 100%.
constexpr double kKrokSkali = 1.25;
constexpr double kSkalaMin = 0.1;
constexpr double kSkalaMaks = 8.0;
constexpr int kDpiEksportu = 150;
constexpr int kDpiDrukuMaks = 300;
// Page widths closer than this count as equal (PDF sizes are given in points, often with fractions).
constexpr double kTolerancjaSzerokosci = 0.01;

// Turns the zero-based index into the number shown: hit 0 of 7 reads "1 z 7".
QString opisWyniku(int wynik, int liczba)
{
    return QStringLiteral("%1 z %2").arg(wynik + 1).arg(liczba);
}

} // namespace

PdfPreviewDialog::WindowMode PdfPreviewDialog::trybOkna(const QPdfDocument& dokument)
{
    for (int i = 1; i < dokument.pageCount(); ++i)
        if (std::abs(dokument.pagePointSize(i).width() - dokument.pagePointSize(i - 1).width()) > kTolerancjaSzerokosci)
            return WindowMode::SzerokoscStrony;
    return WindowMode::Zmaksymalizowane;
}

QString PdfPreviewDialog::tytulOkna(const QString& tytul)
{
    return kNazwaPodgladu + QStringLiteral(" \"") + tytul + QLatin1Char('"');
}

PdfPreviewDialog::PdfPreviewDialog(QWidget* parent) : QDialog(parent)
{
    // A QDialog normally comes without minimise and maximise buttons; ustawTryb may open this one
    // maximised, and the user needs the button to restore it.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(kNazwaPodgladu);

    // The search model, the bookmark model and the view are all tied to this one object, so
    // loading another file into it is enough for them to follow.
    m_dokument = new QPdfDocument(this);
    m_modelSzukania = new QPdfSearchModel(this);
    m_modelSzukania->setDocument(m_dokument);
    m_modelZakladek = new QPdfBookmarkModel(this);
    m_modelZakladek->setDocument(m_dokument);

    m_widok = new PdfPageView(this);
    m_widok->setObjectName(QStringLiteral("widokStron"));
    m_widok->setDocument(m_dokument);
    m_widok->setPageMode(QPdfView::PageMode::MultiPage);
    m_widok->ustawWyszukiwanie(m_modelSzukania);

    m_spis = new QTreeView(this);
    m_spis->setObjectName(QStringLiteral("spisTresci"));
    m_spis->setModel(m_modelZakladek);
    m_spis->setHeaderHidden(true);
    m_spis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hidden to match the outline action, which starts unchecked and from then on drives the
    // pane's visibility.
    m_spis->hide();
    // Where a single click also activates an item both signals arrive; the second jump then has
    // the same target as the first.
    connect(m_spis, &QTreeView::activated, this, &PdfPreviewDialog::skokDoZakladki);
    connect(m_spis, &QTreeView::clicked, this, &PdfPreviewDialog::skokDoZakladki);

    auto* podzial = new QSplitter(Qt::Horizontal, this);
    podzial->addWidget(m_spis);
    podzial->addWidget(m_widok);
    // Extra width goes to the pages, not to the outline. The 220 pixels given to the outline below
    // are the same 220 that dopasujDoEkranu adds for it.
    podzial->setStretchFactor(1, 1);
    podzial->setSizes({220, 800});

    // The view and the outline must exist by now: the tool bar connects to the outline and ends by
    // reading the view's zoom mode.
    zbudujPasek();
    zbudujSzukanie();

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(m_pasek);
    uklad->addWidget(m_pasekSzukania);
    uklad->addWidget(podzial, 1);

    connect(m_widok->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &PdfPreviewDialog::odswiezStrone);
    connect(m_widok, &QPdfView::zoomFactorChanged, this, &PdfPreviewDialog::odswiezSkale);
    connect(m_widok, &QPdfView::zoomModeChanged, this, &PdfPreviewDialog::odswiezSkale);
    // Results are added and removed while a search runs, so the counter and the current hit are
    // brought up to date at each of these signals.
    connect(m_modelSzukania, &QAbstractItemModel::modelReset, this, &PdfPreviewDialog::odswiezWyniki);
    connect(m_modelSzukania, &QAbstractItemModel::rowsInserted, this, &PdfPreviewDialog::odswiezWyniki);
    connect(m_modelSzukania, &QAbstractItemModel::rowsRemoved, this, &PdfPreviewDialog::odswiezWyniki);
}

PdfPreviewDialog::~PdfPreviewDialog()
{
    // The children outlive this part of the window: the document closing among them makes the view jump to its
    // first page, and by then this object is only a QWidget, whose slots of ours must not be called.
    for (QObject* dziecko : findChildren<QObject*>())
        dziecko->disconnect(this);
}

void PdfPreviewDialog::zbudujPasek()
{
    m_pasek = new QToolBar(this);
    m_pasek->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* styl = style();

    auto* drukuj = m_pasek->addAction(QStringLiteral("Drukuj"), this, &PdfPreviewDialog::drukujZOknem);
    drukuj->setShortcut(QKeySequence::Print);
    m_pasek->addAction(styl->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Otwórz"), this,
                       [this] { otworz(); });
    auto* zapisz = m_pasek->addAction(styl->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Zapisz"), this,
                                      [this] { zapiszJako(); });
    zapisz->setShortcut(QKeySequence::Save);
    m_pasek->addAction(QStringLiteral("Eksport"), this, [this] { eksportuj(); });
    m_pasek->addSeparator();

    m_akcjaPomniejsz =
        m_pasek->addAction(QStringLiteral("−"), this, [this] { ustawSkale(m_widok->zoomFactor() / kKrokSkali); });
    m_akcjaPomniejsz->setToolTip(QStringLiteral("Pomniejsz"));
    m_akcjaPomniejsz->setShortcut(QKeySequence::ZoomOut);
    m_przyciskSkali = new QToolButton(this);
    m_przyciskSkali->setPopupMode(QToolButton::InstantPopup);
    m_przyciskSkali->setToolTip(QStringLiteral("Powiększenie"));
    auto* menu = new QMenu(m_przyciskSkali);
    menu->addAction(QStringLiteral("Szerokość strony"), this,
                    [this] { m_widok->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    menu->addAction(QStringLiteral("Cała strona"), this,
                    [this] { m_widok->setZoomMode(QPdfView::ZoomMode::FitInView); });
    menu->addSeparator();
    for (int procent : {50, 75, 100, 150, 200, 400})
        menu->addAction(QStringLiteral("%1%").arg(procent), this, [this, procent] { ustawSkale(procent / 100.0); });
    m_przyciskSkali->setMenu(menu);
    m_akcjaSkali = m_pasek->addWidget(m_przyciskSkali);
    m_akcjaPowieksz =
        m_pasek->addAction(QStringLiteral("+"), this, [this] { ustawSkale(m_widok->zoomFactor() * kKrokSkali); });
    m_akcjaPowieksz->setToolTip(QStringLiteral("Powiększ"));
    m_akcjaPowieksz->setShortcut(QKeySequence::ZoomIn);
    m_pasek->addSeparator();

    m_akcjaSzukaj = m_pasek->addAction(QStringLiteral("Znajdź"));
    m_akcjaSzukaj->setObjectName(QStringLiteral("akcjaSzukaj"));
    m_akcjaSzukaj->setCheckable(true);
    m_akcjaSzukaj->setShortcut(QKeySequence::Find);
    // The search bar is created after this, in zbudujSzukanie; the lambda reads the member only
    // when the action is toggled. Hiding the bar does not clear the search, so the hits stay
    // marked.
    connect(m_akcjaSzukaj, &QAction::toggled, this, [this](bool wlaczone) {
        m_pasekSzukania->setVisible(wlaczone);
        if (wlaczone) {
            m_pasekSzukania->pole()->setFocus();
            m_pasekSzukania->pole()->selectAll();
        }
    });
    m_akcjaSpis = m_pasek->addAction(QStringLiteral("Spis treści"));
    m_akcjaSpis->setObjectName(QStringLiteral("akcjaSpis"));
    m_akcjaSpis->setCheckable(true);
    connect(m_akcjaSpis, &QAction::toggled, m_spis, &QWidget::setVisible);
    m_pasek->addAction(QStringLiteral("Ustawienia strony"), this, &PdfPreviewDialog::ustawieniaStrony);
    m_pasek->addSeparator();

    auto skok = [this](int krok, bool doKonca) {
        // With no document the page count is 0 and the last index would be -1; the lower bound of
        // 0 keeps the range given to std::clamp valid.
        const int ostatnia = std::max(0, m_dokument->pageCount() - 1);
        // With doKonca only the sign of krok counts: -1 leads to the first page, 1 to the last.
        // Otherwise it is a step, and the clamp below stops it at the ends: on the last of 10
        // pages, 9 + 1 becomes 9 again.
        int cel = doKonca ? (krok < 0 ? 0 : ostatnia) : biezacaStrona() + krok;
        idzDoStrony(std::clamp(cel, 0, ostatnia));
    };
    m_pasek->addAction(styl->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Pierwsza strona"), this,
                       [skok] { skok(-1, true); });
    m_pasek->addAction(styl->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Poprzednia strona"), this,
                       [skok] { skok(-1, false); });
    m_numerStrony = new QSpinBox(this);
    m_numerStrony->setRange(1, 1);
    // Without this each typed digit would count as a new value: on the way to page 12 the view
    // would first jump to page 1.
    m_numerStrony->setKeyboardTracking(false);
    m_pasek->addWidget(m_numerStrony);
    m_liczbaStron = new QLabel(this);
    m_pasek->addWidget(m_liczbaStron);
    // The box counts pages from 1, the document and the navigator from 0.
    connect(m_numerStrony, &QSpinBox::valueChanged, this, [this](int numer) { idzDoStrony(numer - 1); });
    m_pasek->addAction(styl->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Następna strona"), this,
                       [skok] { skok(1, false); });
    m_pasek->addAction(styl->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Ostatnia strona"), this,
                       [skok] { skok(1, true); });
    m_pasek->addSeparator();
    m_pasek->addAction(QStringLiteral("Zamknij"), this, &QDialog::reject);

    // Icons alone are enough where the style has them; the rest keep their text.
    for (QAction* a : m_pasek->actions())
        if (!a->icon().isNull()) {
            // Once the text is gone from the button, the tooltip is what names it.
            a->setToolTip(a->text());
            if (auto* przycisk = qobject_cast<QToolButton*>(m_pasek->widgetForAction(a)))
                przycisk->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    // Gives the zoom button its first text; later ones follow the view's signals.
    odswiezSkale();
}

void PdfPreviewDialog::zbudujSzukanie()
{
    m_pasekSzukania = new SearchBar(this);
    m_pasekSzukania->pokazPrzyciskZamknij(false); // the tool bar's button closes it
    m_pasekSzukania->hide();
    // The odBiezacej flag is tested first because it means a new search for the text, whatever the
    // direction; the other two cases move within the results already there.
    connect(m_pasekSzukania, &SearchBar::szukaj, this, [this](const QString& tekst, bool wPrzod, bool odBiezacej) {
        if (odBiezacej)
            szukaj(tekst);
        else if (wPrzod)
            nastepnyWynik();
        else
            poprzedniWynik();
    });
    // Closing goes through the action, so that its checked state and the bar's visibility stay in
    // step.
    connect(m_pasekSzukania, &SearchBar::zamknij, this, [this] { m_akcjaSzukaj->setChecked(false); });
}

// On failure the document is left closed and false is returned, but the path, the title and the
// page range still belong to the file shown before; otworz relies on that to bring it back.
bool PdfPreviewDialog::wczytaj(const QString& sciezka, const QString& tytul)
{
    // The old search is dropped first, so that its text and current hit are not applied to the new
    // document.
    szukaj(QString());
    if (m_dokument->load(sciezka) != QPdfDocument::Error::None || m_dokument->pageCount() < 1) {
        m_dokument->close();
        return false;
    }
    m_sciezka = sciezka;
    setWindowTitle(tytulOkna(tytul));
    m_numerStrony->setRange(1, m_dokument->pageCount());
    m_liczbaStron->setText(QStringLiteral(" z %1 ").arg(m_dokument->pageCount()));
    m_spis->expandAll();
    // A document without an outline (the generated invoices) has nothing to show in the pane.
    const bool maSpis = m_modelZakladek->rowCount(QModelIndex()) > 0;
    // Unchecking also hides a pane left open by the previous document. It has to happen before
    // ustawTryb, which makes the window wider for a pane that is not hidden.
    if (!maSpis)
        m_akcjaSpis->setChecked(false);
    m_akcjaSpis->setEnabled(maSpis);
    m_akcjaSpis->setToolTip(maSpis ? m_akcjaSpis->text() : kBrakSpisu);
    // The mode is chosen from the page sizes, so the document must be loaded by now.
    ustawTryb(trybOkna(*m_dokument));
    idzDoStrony(0);
    return true;
}

void PdfPreviewDialog::ustawTryb(WindowMode tryb)
{
    m_tryb = tryb;
    const bool jednolity = tryb == WindowMode::Zmaksymalizowane;
    // Pages of different widths, each fitted to the window, have no common percentage, so the zoom
    // controls are shown for uniform documents only.
    m_akcjaSkali->setVisible(jednolity);
    m_akcjaPowieksz->setVisible(jednolity);
    m_akcjaPomniejsz->setVisible(jednolity);
    // The window sizes itself first: without a window manager nothing would honour the maximised state, and the
    // preview would open at whatever size its layout happens to ask for.
    const bool miesciSie = dopasujDoEkranu();
    if (jednolity) {
        // A landscape page (a UPO) on a small screen would open cut off at its right edge.
        m_widok->setZoomMode(miesciSie ? QPdfView::ZoomMode::Custom : QPdfView::ZoomMode::FitToWidth);
        // Set even when the width is fitted, since the zoom buttons start from this factor: the
        // first step then gives 125% or 80%, not a multiple of what an earlier document was left
        // at.
        m_widok->setZoomFactor(1.0);
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        m_widok->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        // Takes off the maximised state that an earlier document in the same window may have set.
        setWindowState(windowState() & ~Qt::WindowMaximized);
    }
    odswiezSkale();
}

// Sizes and centres the window on the available part of its screen, and tells whether the first
// page fits there at its natural width. Without a screen nothing is resized and the answer is
// true.
bool PdfPreviewDialog::dopasujDoEkranu()
{
    const QScreen* ekran = screen();
    if (!ekran)
        return true;
    const QRect obszar = ekran->availableGeometry();
    // A page at its natural size, with room for the outline, the frame and a scroll bar; most of the height.
    const qreal punkty = m_dokument->pageCount() > 0 ? m_dokument->pagePointSize(0).width() : 595.0;
    // At 96 dpi a 595-point page asks for 793 pixels and an 842-point one for 1123, before the
    // frame, the scroll bar, the margins and the spare 40 are added.
    int szerokosc = qRound(punkty * logicalDpiX() / 72.0) + 2 * m_widok->frameWidth() +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * m_widok->documentMargins().left() + 40;
    if (!m_spis->isHidden())
        szerokosc += 220;
    // Before the first show the frame is not known yet: leave it a little room.
    const QSize rozmiar(std::min(szerokosc, obszar.width() - 16), obszar.height() * 90 / 100);
    resize(rozmiar);
    move(obszar.left() + (obszar.width() - rozmiar.width()) / 2,
         obszar.top() + (obszar.height() - rozmiar.height()) / 2);
    // Compares the width wanted with the width given: where 1024 pixels are available at most 1008
    // are used, so a page needing 1123 gives false and ustawTryb fits the width instead.
    return szerokosc <= rozmiar.width();
}

bool PdfPreviewDialog::przyciskSkaliWidoczny() const
{
    // Asks the action, not the button: the button itself would count as invisible until the window
    // is shown.
    return m_akcjaSkali->isVisible();
}

void PdfPreviewDialog::ustawSkale(double skala)
{
    // The factor takes effect in the Custom mode only, so a fit mode must be left first. A step up
    // from 800% asks for 10.0 and is held at 8.0.
    m_widok->setZoomMode(QPdfView::ZoomMode::Custom);
    m_widok->setZoomFactor(std::clamp(skala, kSkalaMin, kSkalaMaks));
}

// Connected to both the mode and the factor signal: leaving a fit mode at an unchanged factor
// announces the mode alone.
void PdfPreviewDialog::odswiezSkale()
{
    switch (m_widok->zoomMode()) {
    case QPdfView::ZoomMode::FitToWidth:
        m_przyciskSkali->setText(QStringLiteral("Szerokość strony"));
        break;
    case QPdfView::ZoomMode::FitInView:
        m_przyciskSkali->setText(QStringLiteral("Cała strona"));
        break;
    case QPdfView::ZoomMode::Custom:
        m_przyciskSkali->setText(QStringLiteral("%1%").arg(qRound(m_widok->zoomFactor() * 100)));
        break;
    }
}

int PdfPreviewDialog::biezacaStrona() const
{
    return m_widok->pageNavigator()->currentPage();
}

// A page outside the document is ignored. Asking for the page already shown makes no jump, so the
// view is not moved within it.
void PdfPreviewDialog::idzDoStrony(int strona)
{
    if (strona < 0 || strona >= m_dokument->pageCount())
        return;
    if (strona != biezacaStrona())
        m_widok->pageNavigator()->jump(strona, QPointF(), m_widok->pageNavigator()->currentZoom());
    // Called here as well because without a jump the navigator announces nothing, and the box
    // could keep a number that is not the current page.
    odswiezStrone();
}

void PdfPreviewDialog::odswiezStrone()
{
    // The box only mirrors the navigator here; unblocked, setValue would call idzDoStrony, which
    // comes back to this method.
    const QSignalBlocker blokada(m_numerStrony);
    m_numerStrony->setValue(biezacaStrona() + 1);
}

void PdfPreviewDialog::skokDoZakladki(const QModelIndex& indeks)
{
    if (!indeks.isValid())
        return;
    const int strona = indeks.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    const QPointF miejsce = indeks.data(int(QPdfBookmarkModel::Role::Location)).toPointF();
    // Passing the current zoom on lets a bookmark change the place without changing the scale.
    m_widok->pageNavigator()->jump(strona, miejsce, m_widok->pageNavigator()->currentZoom());
}

// Searching ------------------------------------------------------------------------------------------------------

void PdfPreviewDialog::szukaj(const QString& tekst)
{
    // The text often comes from this very field; setText would move the cursor to the end and drop
    // the undo history, so it is called only for a different text, such as the empty one from
    // wczytaj.
    if (m_pasekSzukania->pole()->text() != tekst)
        m_pasekSzukania->pole()->setText(tekst);
    // Reset before the model gets the new text: its signals may reach odswiezWyniki during the
    // call, and an old index would then be taken for a hit of the new search.
    m_wynik = -1;
    m_widok->ustawBiezacyWynik(-1);
    m_modelSzukania->setSearchString(tekst);
    // Covers the case in which the model emits nothing because the text is the same as before; the
    // search then starts again from the first hit.
    odswiezWyniki();
}

int PdfPreviewDialog::liczbaWynikow() const
{
    return m_modelSzukania->rowCount(QModelIndex());
}

void PdfPreviewDialog::odswiezWyniki()
{
    const int liczba = liczbaWynikow();
    // The results may have shrunk below the current hit; it is dropped, and the next condition
    // picks the first one if any are left.
    if (m_wynik >= liczba) {
        m_wynik = -1;
        m_widok->ustawBiezacyWynik(-1);
    }
    // The model finds results page by page in the background: the first one found is shown at once.
    if (m_wynik < 0 && liczba > 0) {
        pokazWynik(0);
        return;
    }
    // Reached with a current hit, or with no results at all. While results keep coming the hit
    // stays and only the total grows, from "1 z 3" to "1 z 7"; an empty search shows no text
    // rather than "not found".
    if (m_modelSzukania->searchString().isEmpty())
        m_pasekSzukania->pokazOpisWyniku(QString());
    else if (liczba == 0)
        m_pasekSzukania->pokazOpisWyniku(SearchBar::kNieZnaleziono);
    else
        m_pasekSzukania->pokazOpisWyniku(opisWyniku(m_wynik, liczba));
}

void PdfPreviewDialog::pokazWynik(int indeks)
{
    const int liczba = liczbaWynikow();
    if (liczba == 0)
        return;
    // Wraps round at both ends. With 5 hits index 5 gives 0, and -1 gives (-1 + 5) % 5 = 4; the
    // added count is needed because % keeps the sign of a negative number in C++.
    m_wynik = (indeks % liczba + liczba) % liczba;
    m_widok->pageNavigator()->jump(m_modelSzukania->resultAtIndex(m_wynik));
    // The view goes to the hit's page only; the hit itself is marked and brought into sight.
    m_widok->ustawBiezacyWynik(m_wynik);
    odswiezStrone();
    m_pasekSzukania->pokazOpisWyniku(opisWyniku(m_wynik, liczba));
}

void PdfPreviewDialog::nastepnyWynik()
{
    pokazWynik(m_wynik + 1);
}

void PdfPreviewDialog::poprzedniWynik()
{
    pokazWynik(m_wynik - 1);
}

// Files ----------------------------------------------------------------------------------------------------------

bool PdfPreviewDialog::otworz()
{
    const QString plik =
        prompter().wybierzPlik(QStringLiteral("Otwórz"), QFileInfo(m_sciezka).absolutePath(), kFiltrPdf);
    if (plik.isEmpty())
        return false;
    const QString poprzedni = m_sciezka;
    if (wczytaj(plik, QFileInfo(plik).fileName()))
        return true;
    // The path still names the earlier file here, as wczytaj replaces it only on success. That
    // file is loaded back because the failed attempt closed the document.
    ostrzezenie(kNieOtwarto + plik);
    if (!poprzedni.isEmpty())
        m_dokument->load(poprzedni);
    return false;
}

static bool skopiuj(const QString& zrodlo, const QString& cel)
{
    // Canonical paths are compared so that the document's own file is recognised through a
    // symbolic link or a differently written path too; copying a file onto itself is skipped and
    // counts as success.
    if (QFileInfo(zrodlo).canonicalFilePath() == QFileInfo(cel).canonicalFilePath())
        return true;
    // The save dialog has already asked before an existing file is replaced; it goes only once the copy is whole.
    return kopiujPlik(zrodlo, cel, true);
}

// Copies the file as it is on disk. The window stays on the original: the path and the title are
// not changed to those of the copy. A cancelled dialog gives false without a message.
bool PdfPreviewDialog::zapiszJako()
{
    if (m_sciezka.isEmpty())
        return false;
    const QString cel = prompter().wybierzPlikDoZapisu(QStringLiteral("Zapisz"), m_sciezka, kFiltrPdf);
    if (cel.isEmpty())
        return false;
    if (skopiuj(m_sciezka, cel))
        return true;
    ostrzezenie(kNieZapisano + cel);
    return false;
}

bool PdfPreviewDialog::eksportuj()
{
    if (m_sciezka.isEmpty())
        return false;
    QString propozycja = m_sciezka;
    // Takes the extension off in any letter case, so "faktura.PDF" is offered as "faktura.png".
    if (propozycja.endsWith(kRozszerzeniePdf, Qt::CaseInsensitive))
        propozycja.chop(kRozszerzeniePdf.size());
    const QString cel =
        prompter().wybierzPlikDoZapisu(QStringLiteral("Eksport"), propozycja + QStringLiteral(".png"), kFiltrEksportu);
    if (cel.isEmpty())
        return false;
    // The extension of the chosen name decides, not the filter picked in the dialog: .pdf copies
    // the document, other names are rendered as images.
    const bool ok =
        cel.endsWith(kRozszerzeniePdf, Qt::CaseInsensitive) ? skopiuj(m_sciezka, cel) : eksportujObrazy(cel);
    if (!ok)
        ostrzezenie(kNieZapisano + cel);
    return ok;
}

// One image per page; with more pages than one, the page number goes before the extension.
bool PdfPreviewDialog::eksportujObrazy(const QString& cel)
{
    const int strony = m_dokument->pageCount();
    const QFileInfo info(cel);
    // For three pages and "faktura.png" the stem is "faktura" and the files are faktura_1.png,
    // faktura_2.png and faktura_3.png. Only the last extension is cut, so other dots in the name
    // stay.
    const QString rdzen = info.suffix().isEmpty() ? cel : cel.left(cel.size() - info.suffix().size() - 1);
    const QString rozszerzenie = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
    for (int i = 0; i < strony; ++i) {
        // A 595 x 842 point page at 150 dpi gives an image of 1240 x 1754 pixels.
        const QSize rozmiar = (m_dokument->pagePointSize(i) * kDpiEksportu / 72.0).toSize();
        QImage obraz = m_dokument->render(i, rozmiar);
        if (obraz.isNull())
            return false;
        // Pages are transparent where nothing is drawn; an image shows them on white paper.
        QImage kartka(obraz.size(), QImage::Format_RGB32);
        kartka.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the image is saved.
        QPainter(&kartka).drawImage(0, 0, obraz);
        const QString plik = strony == 1 ? cel : rdzen + QStringLiteral("_%1.").arg(i + 1) + rozszerzenie;
        if (!kartka.save(plik))
            return false;
    }
    return true;
}

// Printing -------------------------------------------------------------------------------------------------------

QPrinter& PdfPreviewDialog::drukarka()
{
    // Created at first use and then kept, so what is set in the page setup dialog still holds when
    // the print dialog opens.
    if (!m_drukarka)
        m_drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_drukarka;
}

void PdfPreviewDialog::ustawieniaStrony()
{
    QPageSetupDialog okno(&drukarka(), this);
    okno.exec();
}

void PdfPreviewDialog::drukujZOknem()
{
    if (m_dokument->pageCount() < 1)
        return;
    QPrintDialog okno(&drukarka(), this);
    // The dialog counts pages from 1; drukuj turns its range back into indexes from 0.
    okno.setMinMax(1, m_dokument->pageCount());
    okno.setOption(QAbstractPrintDialog::PrintPageRange);
    okno.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (okno.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    drukuj(drukarka());
    QApplication::restoreOverrideCursor();
}

// Prints the pages chosen in the printer's range, or the whole document when no usable range is
// set. Gives false as soon as a page cannot be rendered or the printer refuses to start or to
// begin a new page.
bool PdfPreviewDialog::drukuj(QPrinter& cel)
{
    const int strony = m_dokument->pageCount();
    if (strony < 1)
        return false;
    int od = 0, do_ = strony - 1;
    if (cel.printRange() == QPrinter::PageRange && cel.fromPage() > 0) {
        // Of 10 pages, a range from 3 to 5 becomes indexes 2 to 4; with no end page it is page 3
        // alone, and an end of 20 is cut to index 9. The end is clamped from the start upwards, so
        // the range holds at least one page.
        od = std::clamp(cel.fromPage() - 1, 0, strony - 1);
        do_ = std::clamp(cel.toPage() > 0 ? cel.toPage() - 1 : od, od, strony - 1);
    } else if (cel.printRange() == QPrinter::CurrentPage) {
        od = do_ = std::clamp(biezacaStrona(), 0, strony - 1);
    }
    QPainter malarz;
    if (!malarz.begin(&cel))
        return false;
    // Pages go to the printer as images of at most this resolution: sharp on paper, without huge bitmaps.
    const int dpi = std::min(cel.resolution(), kDpiDrukuMaks);
    for (int i = od; i <= do_; ++i) {
        // Beginning to paint already opens the first sheet; a new page before it would leave a
        // blank one.
        if (i > od && !cel.newPage())
            return false;
        const QSizeF punkty = m_dokument->pagePointSize(i);
        // The painter's origin is the corner of the printable area, so only the size of the page
        // rectangle is used, not its offset.
        const QRectF obszar(QPointF(0, 0), cel.pageRect(QPrinter::DevicePixel).size());
        const QSizeF docelowy = punkty.scaled(obszar.size(), Qt::KeepAspectRatio);
        // On a 600 dpi printer the limit of 300 applies, and a 595 x 842 point page becomes 2479 x
        // 3508 pixels; drawImage then stretches it to the target size in device pixels.
        const QImage obraz = m_dokument->render(i, (punkty * dpi / 72.0).toSize());
        if (obraz.isNull())
            return false;
        // The page keeps its proportions, is centred across the sheet and starts at the top, so
        // any spare height is left at the bottom.
        malarz.drawImage(QRectF(QPointF((obszar.width() - docelowy.width()) / 2, 0), docelowy), obraz);
    }
    return malarz.end();
}

} // namespace kovrel
