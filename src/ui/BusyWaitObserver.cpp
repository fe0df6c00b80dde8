#include "BusyWaitObserver.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QWidget>

namespace kovrel {

BusyWaitObserver::~BusyWaitObserver()
{
    while (m_glebokosc > 0)
        zakonczono();
}

void BusyWaitObserver::rozpoczeto(const QString& opis)
{
    if (m_glebokosc++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pokazWskaznik(opis);
    } else if (m_wskaznik && !opis.isEmpty()) {
        m_wskaznik->setText(opis);
        m_wskaznik->adjustSize();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BusyWaitObserver::czekam()
{
    // Painting and timers go on; clicks and keys wait in the queue until the process has ended.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BusyWaitObserver::zakonczono()
{
    if (m_glebokosc == 0)
        return;
    if (--m_glebokosc == 0) {
        usunWskaznik();
        QApplication::restoreOverrideCursor();
    }
}

void BusyWaitObserver::pokazWskaznik(const QString& opis)
{
    QWidget* okno = QApplication::activeWindow();
    if (!okno)
        return;
    auto* etykieta = new QLabel(opis.isEmpty() ? kTrwaOperacja : opis, okno,
                                Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    etykieta->setAttribute(Qt::WA_ShowWithoutActivating);
    etykieta->setAttribute(Qt::WA_DeleteOnClose);
    etykieta->setAlignment(Qt::AlignCenter);
    etykieta->setMargin(14);
    etykieta->setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; border: 1px solid #b0a060; }"));
    etykieta->adjustSize();
    const QRect obszar = okno->frameGeometry();
    etykieta->move(obszar.center() - etykieta->rect().center());
    etykieta->show();
    m_wskaznik = etykieta;
}

void BusyWaitObserver::usunWskaznik()
{
    if (m_wskaznik)
        m_wskaznik->close();
    m_wskaznik = nullptr;
}

} // namespace kovrel
