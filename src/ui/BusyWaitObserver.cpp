/*
 * Shows a wait cursor and a notice while child processes run. A depth counter pairs each
 * rozpoczeto with a zakonczono, and the text is composed from the stored description and batch
 * position, whichever of them changes.
 */
#include "BusyWaitObserver.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QWidget>

namespace kovrel {

// Closes waits still open, so that the override cursor does not outlive the observer.
BusyWaitObserver::~BusyWaitObserver()
{
    while (m_glebokosc > 0)
        zakonczono();
}

void BusyWaitObserver::rozpoczeto(const QString& opis)
{
    // Depth 0 to 1 sets up the cursor and notice; a nested wait, 1 to 2, only replaces the text,
    // and only if it has a description.
    if (m_glebokosc++ == 0) {
        m_opis = opis.isEmpty() ? kTrwaOperacja : opis;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pokazWskaznik(tekstWskaznika());
    } else if (m_wskaznik && !opis.isEmpty()) {
        m_opis = opis;
        m_wskaznik->setText(tekstWskaznika());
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

void BusyWaitObserver::postep(int k, int n)
{
    // Kept even with no notice on screen: a position told before a wait begins appears in the next
    // notice.
    m_pozycja = k;
    m_liczba = n;
    if (m_wskaznik) {
        m_wskaznik->setText(tekstWskaznika());
        m_wskaznik->adjustSize();
    }
}

QString BusyWaitObserver::tekstWskaznika() const
{
    // Item 2 of 5 adds "(2 z 5)" to the description; with n at 0 the description stands alone.
    if (m_liczba <= 0)
        return m_opis;
    return QStringLiteral("%1 (%2 z %3)").arg(m_opis).arg(m_pozycja).arg(m_liczba);
}

void BusyWaitObserver::pokazWskaznik(const QString& opis)
{
    // Without an active window there is no notice, only the cursor.
    QWidget* okno = QApplication::activeWindow();
    if (!okno)
        return;
    auto* etykieta = new QLabel(opis, okno, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    etykieta->setAttribute(Qt::WA_ShowWithoutActivating);
    etykieta->setAttribute(Qt::WA_DeleteOnClose);
    etykieta->setAlignment(Qt::AlignCenter);
    etykieta->setMargin(14);
    etykieta->setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; border: 1px solid #b0a060; }"));
    etykieta->adjustSize();
    const QRect obszar = okno->frameGeometry();
    // The size must be settled first: a 200x40 label over an 800x600 frame at (100, 100) goes to
    // (499, 399) - (99, 19) = (400, 380).
    etykieta->move(obszar.center() - etykieta->rect().center());
    etykieta->show();
    m_wskaznik = etykieta;
}

void BusyWaitObserver::usunWskaznik()
{
    // Closing deletes the label; if its parent window was destroyed first, the QPointer is already
    // null.
    if (m_wskaznik)
        m_wskaznik->close();
    m_wskaznik = nullptr;
}

} // namespace kovrel
