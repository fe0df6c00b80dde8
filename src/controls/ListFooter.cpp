#include "ListFooter.h"

#include "app/Helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

namespace kovrel {

namespace {

const QString kOdstep = QStringLiteral("    ");       // between the figures: where a line may break
const QString kMiedzyWalutami = QStringLiteral("; "); // between the currencies of one figure: so may it

// A figure ("Netto: 1 234,56 PLN") stays on one line: its spaces do not break.
QString bezPodzialu(const QString& t)
{
    QString w = t;
    w.replace(u' ', QChar(0x00A0));
    return w;
}

// The sums as shown: each figure whole, the lines breaking between figures and between currencies only.
QString sumyDoWyswietlenia(const QString& sumy)
{
    QStringList liczby;
    for (const QString& liczba : sumy.split(kOdstep, Qt::SkipEmptyParts)) {
        QStringList waluty;
        for (const QString& w : liczba.split(kMiedzyWalutami))
            waluty << bezPodzialu(w);
        liczby << waluty.join(kMiedzyWalutami);
    }
    return liczby.join(kOdstep);
}

} // namespace

ListFooter::ListFooter(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("stopkaSiatki"));
    setFrameShape(QFrame::StyledPanel);
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(6, 2, 6, 2);
    m_tekst = new QLabel(this);
    m_tekst->setObjectName(QStringLiteral("stopkaTekst"));
    m_tekst->setTextFormat(Qt::PlainText);
    m_tekst->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_tekst->setWordWrap(true);
    // Whatever width the list has is the band's: the text wraps to it instead of widening the list (and with it the
    // splitter that shares the tab with the XML view).
    m_tekst->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    uklad->addWidget(m_tekst, 1);
}

void ListFooter::pokaz(const Contents& c)
{
    m_zaznaczone = QStringLiteral("Zaznaczono: %1 z %2").arg(c.zaznaczonePokazane).arg(c.pokazane);
    if (c.zaznaczoneUkryte > 0)
        m_zaznaczone += QStringLiteral(" (i %1 %2 przez filtr)")
                            .arg(c.zaznaczoneUkryte)
                            .arg(odmiana(c.zaznaczoneUkryte, QStringLiteral("ukryty"), QStringLiteral("ukryte"),
                                         QStringLiteral("ukrytych")));
    m_sumy.clear();
    if (!c.sumy.isEmpty())
        m_sumy =
            (c.zaznaczonePokazane > 0 ? QStringLiteral("Suma zaznaczonych — ") : QStringLiteral("Suma pokazanych — ")) +
            c.sumy;

    QString tekst = bezPodzialu(m_zaznaczone);
    QStringList podpowiedz{m_zaznaczone};
    if (!m_sumy.isEmpty()) {
        const QString przedrostek = m_sumy.left(m_sumy.size() - c.sumy.size());
        tekst += kOdstep + przedrostek + sumyDoWyswietlenia(c.sumy);
        podpowiedz << przedrostek.trimmed() + QLatin1Char('\n') + c.sumy.split(kOdstep).join(QLatin1Char('\n'));
    }
    m_tekst->setText(tekst);
    m_tekst->setToolTip(podpowiedz.join(QLatin1Char('\n')));
}

} // namespace kovrel
