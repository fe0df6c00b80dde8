/*
 * Draws search hits over the pages of a QPdfView and scrolls the current one into sight. No page
 * positions are stored: uklad works them out from the document, the zoom and the viewport, and
 * naWidok turns a rectangle in page points into viewport pixels by scaling it onto its page and
 * taking off the scroll offsets. Painting and scrolling both rest on that pair, so a change in the
 * mapping moves the marks and the scroll targets together. Without a search model the pages are
 * painted plain.
 */
#include "PdfPageView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace kovrel {

namespace {

// The fourth number is the alpha: both fills are translucent because they are painted over the
// text of the hit.
const QColor kWypelnienieWyniku(255, 200, 0, 80);
const QColor kWypelnienieBiezacego(255, 140, 0, 110);
const QColor kRamkaBiezacego(220, 80, 0);
constexpr int kMarginesWidoku = 40; // pixels kept around a hit brought into sight

} // namespace

PdfPageView::PdfPageView(QWidget* parent) : QPdfView(parent) {}

void PdfPageView::ustawWyszukiwanie(QPdfSearchModel* model)
{
    // The old model may live on; without the disconnect its later signals would go on repainting
    // this view.
    if (m_wyszukiwanie)
        m_wyszukiwanie->disconnect(this);
    m_wyszukiwanie = model;
    // An index means something only within one model's results, so it does not carry over to the
    // next.
    m_biezacy = -1;
    if (model) {
        // Results come page by page in the background: each batch is marked as it comes.
        auto odswiez = [this] { viewport()->update(); };
        connect(model, &QAbstractItemModel::modelReset, this, odswiez);
        connect(model, &QAbstractItemModel::rowsInserted, this, odswiez);
        connect(model, &QAbstractItemModel::rowsRemoved, this, odswiez);
        connect(model, &QAbstractItemModel::dataChanged, this, odswiez);
    }
    viewport()->update();
}

void PdfPageView::ustawBiezacyWynik(int indeks)
{
    m_biezacy = indeks;
    // The index is stored even when it is out of range, so -1 takes the frame away at the next
    // paint; the check keeps the scrolling to hits that exist.
    if (m_wyszukiwanie && indeks >= 0 && indeks < m_wyszukiwanie->rowCount(QModelIndex())) {
        const QPdfLink wynik = m_wyszukiwanie->resultAtIndex(indeks);
        QRectF obszar;
        for (const QRectF& r : wynik.rectangles())
            obszar = obszar.united(r);
        pokazObszar(wynik.page(), obszar);
    }
    viewport()->update();
}

QHash<int, QRect> PdfPageView::uklad() const
{
    // As QPdfView lays its pages out: that is where it draws them.
    QHash<int, QRect> strony;
    const QPdfDocument* d = document();
    if (!d || d->status() != QPdfDocument::Status::Ready)
        return strony;
    const QScreen* ekran = QGuiApplication::primaryScreen();
    // PDF sizes are in points, 72 to the inch. At 96 dpi the factor is 96 / 72 = 1.333, so a 595 x
    // 842 page at zoom 1.0 becomes 793 x 1123 pixels.
    const qreal rozdzielczosc = (ekran ? ekran->logicalDotsPerInch() : 96.0) / 72.0;
    const QMargins m = documentMargins();
    const QSize okno = viewport()->size();
    const bool jedna = pageMode() == PageMode::SinglePage;
    const int pierwsza = jedna ? pageNavigator()->currentPage() : 0;
    const int koniec = jedna ? pierwsza + 1 : d->pageCount();
    int szerokosc = 0;
    for (int s = pierwsza; s < koniec; ++s) {
        const QSizeF punkty = d->pagePointSize(s);
        QSize r;
        switch (zoomMode()) {
        case ZoomMode::Custom:
            r = QSizeF(punkty * rozdzielczosc * zoomFactor()).toSize();
            break;
        case ZoomMode::FitToWidth:
            r = QSizeF(punkty * rozdzielczosc).toSize();
            if (r.width() > 0)
                r *= qreal(okno.width() - m.left() - m.right()) / qreal(r.width());
            break;
        case ZoomMode::FitInView:
            r = QSizeF(punkty * rozdzielczosc)
                    .toSize()
                    .scaled(okno + QSize(-m.left() - m.right(), -pageSpacing()), Qt::KeepAspectRatio);
            break;
        }
        // Centring needs the widest page, which is known once all sizes are; positions are
        // therefore set in a second pass.
        szerokosc = std::max(szerokosc, r.width());
        strony.insert(s, QRect(QPoint(), r));
    }
    szerokosc += m.left() + m.right();
    int y = m.top();
    for (int s = pierwsza; s < koniec; ++s) {
        QRect& r = strony[s];
        // Pages are centred in the wider of the content and the viewport: a lone 793-pixel page in
        // a 1000-pixel viewport starts at (1000 - 793) / 2 = 103.
        r.moveTopLeft(QPoint((std::max(szerokosc, okno.width()) - r.width()) / 2, y));
        y += r.height() + pageSpacing();
    }
    return strony;
}

QRect PdfPageView::geometriaStrony(int strona) const
{
    return uklad().value(strona);
}

QRectF PdfPageView::naWidok(int strona, const QRectF& punkty) const
{
    return naWidok(geometriaStrony(strona), strona, punkty);
}

// Takes the page's geometry from the caller, so that paintEvent need not lay the pages out again
// for each hit it fills.
QRectF PdfPageView::naWidok(const QRect& g, int strona, const QRectF& punkty) const
{
    const QSizeF rozmiar = document() ? document()->pagePointSize(strona) : QSizeF();
    // A page that is not laid out, or has no size, gives an empty rectangle; the check also keeps
    // the divisions below from a zero.
    if (g.isEmpty() || rozmiar.isEmpty())
        return {};
    const qreal sx = g.width() / rozmiar.width();
    const qreal sy = g.height() / rozmiar.height();
    return QRectF(g.x() + punkty.x() * sx, g.y() + punkty.y() * sy, punkty.width() * sx, punkty.height() * sy)
        .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

QList<QRectF> PdfPageView::obszaryBiezacegoWyniku() const
{
    QList<QRectF> obszary;
    // Rows can disappear when the search changes, so the stored index is checked again here.
    if (!m_wyszukiwanie || m_biezacy < 0 || m_biezacy >= m_wyszukiwanie->rowCount(QModelIndex()))
        return obszary;
    const QPdfLink wynik = m_wyszukiwanie->resultAtIndex(m_biezacy);
    for (const QRectF& r : wynik.rectangles())
        obszary << naWidok(wynik.page(), r);
    return obszary;
}

void PdfPageView::pokazObszar(int strona, const QRectF& punkty)
{
    const QRectF r = naWidok(strona, punkty);
    if (r.isEmpty())
        return;
    const QRect widoczny = viewport()->rect();
    auto przesun = [](QScrollBar* pasek, qreal od, qreal doKonca, int dlugosc) {
        // Only when the hit is not wholly in sight: the page stays where the user left it otherwise.
        if (od >= kMarginesWidoku && doKonca <= dlugosc - kMarginesWidoku)
            return;
        // Brings the middle of the hit to the middle of the viewport: with a height of 600 and a
        // hit from 700 to 720 the bar moves by 710 - 300 = 410. QScrollBar clamps the value, so
        // near the ends of the document the hit stays off centre.
        const qreal srodek = (od + doKonca) / 2;
        pasek->setValue(pasek->value() + qRound(srodek - dlugosc / 2.0));
    };
    przesun(verticalScrollBar(), r.top(), r.bottom(), widoczny.height());
    przesun(horizontalScrollBar(), r.left(), r.right(), widoczny.width());
}

void PdfPageView::paintEvent(QPaintEvent* e)
{
    // The base class paints the pages first; marks drawn before it would be covered.
    QPdfView::paintEvent(e);
    if (!m_wyszukiwanie || m_wyszukiwanie->rowCount(QModelIndex()) == 0)
        return;
    QPainter malarz(viewport());
    const QRectF widoczny = viewport()->rect();
    const QHash<int, QRect> strony = uklad();
    const QPoint przesuniecie(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (auto it = strony.cbegin(); it != strony.cend(); ++it) {
        if (!it.value().translated(-przesuniecie).intersects(widoczny.toAlignedRect()))
            continue;
        for (const QPdfLink& wynik : m_wyszukiwanie->resultsOnPage(it.key()))
            for (const QRectF& r : wynik.rectangles())
                malarz.fillRect(naWidok(it.value(), it.key(), r), kWypelnienieWyniku);
    }
    // The current hit comes as one rectangle per character or so: one frame goes round them all.
    QRectF razem;
    for (const QRectF& r : obszaryBiezacegoWyniku()) {
        malarz.fillRect(r, kWypelnienieBiezacego);
        razem = razem.united(r);
    }
    if (!razem.isEmpty()) {
        malarz.setPen(QPen(kRamkaBiezacego, 2));
        malarz.setBrush(Qt::NoBrush);
        malarz.drawRect(razem.adjusted(-2, -2, 2, 2));
    }
}

} // namespace kovrel
