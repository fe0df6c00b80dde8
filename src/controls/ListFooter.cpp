#include "ListFooter.h"

#include "app/Helpers.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kovrel {

ListFooter::ListFooter(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("stopkaSiatki"));
    setFrameShape(QFrame::StyledPanel);
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(6, 2, 6, 2);
    uklad->setSpacing(24);
    auto etykieta = [this, uklad](const char* nazwa) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nazwa));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        uklad->addWidget(l);
        return l;
    };
    m_pokazane = etykieta("stopkaPokazane");
    m_zaznaczone = etykieta("stopkaZaznaczone");
    m_sumy = etykieta("stopkaSumy");
    uklad->addStretch();
}

void ListFooter::pokaz(const Contents& c)
{
    m_pokazane->setText(QStringLiteral("Pokazano: %1 z %2").arg(c.pokazane).arg(c.wszystkie));
    QString zaznaczone = QStringLiteral("Zaznaczono: %1 z %2").arg(c.zaznaczonePokazane).arg(c.pokazane);
    if (c.zaznaczoneUkryte > 0)
        zaznaczone += QStringLiteral(" (i %1 %2 przez filtr)")
                          .arg(c.zaznaczoneUkryte)
                          .arg(odmiana(c.zaznaczoneUkryte, QStringLiteral("ukryty"), QStringLiteral("ukryte"),
                                       QStringLiteral("ukrytych")));
    m_zaznaczone->setText(zaznaczone);
    m_sumy->setVisible(!c.sumy.isEmpty());
    if (!c.sumy.isEmpty())
        m_sumy->setText(
            (c.zaznaczonePokazane > 0 ? QStringLiteral("Suma zaznaczonych — ") : QStringLiteral("Suma pokazanych — ")) +
            c.sumy);
}

QString ListFooter::tekstPokazanych() const
{
    return m_pokazane->text();
}

QString ListFooter::tekstZaznaczonych() const
{
    return m_zaznaczone->text();
}

QString ListFooter::tekstSum() const
{
    return m_sumy->isVisibleTo(this) ? m_sumy->text() : QString();
}

} // namespace kovrel
