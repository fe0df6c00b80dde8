#pragma once

#include <QHash>
#include <QList>
#include <QPdfView>
#include <QPointer>
#include <QRect>
#include <QRectF>

class QPdfSearchModel;

namespace kovrel {

// The pages of the PDF preview. Qt 6.4's view draws the pages only: it neither marks what a search found nor tells
// where it put each page. This view lays the pages out again as QPdfView does (stacked, centred, within the
// document margins, the page spacing between them, scaled by the zoom mode) and marks over them every hit of the
// search on the pages in sight, the current one framed.
class PdfPageView : public QPdfView
{
    Q_OBJECT
public:
    explicit PdfPageView(QWidget* parent = nullptr);

    void ustawWyszukiwanie(QPdfSearchModel* model);
    // The hit framed and brought into sight; -1 for none.
    void ustawBiezacyWynik(int indeks);
    int biezacyWynik() const { return m_biezacy; }

    // Where a page lies in the whole laid-out document (pixels), or an empty rectangle for a page not laid out.
    QRect geometriaStrony(int strona) const;
    // Where a rectangle of a page, in the page's points, is drawn in the viewport.
    QRectF naWidok(int strona, const QRectF& punkty) const;
    // The current hit's rectangles in the viewport; none without a current hit.
    QList<QRectF> obszaryBiezacegoWyniku() const;
    // Scrolls as little as needed for the rectangle of the page (points) to be in sight, with a margin.
    void pokazObszar(int strona, const QRectF& punkty);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QHash<int, QRect> uklad() const;
    QRectF naWidok(const QRect& geometria, int strona, const QRectF& punkty) const;

    QPointer<QPdfSearchModel> m_wyszukiwanie;
    int m_biezacy = -1;
};

} // namespace kovrel
