#include "BusyWaitObserver.h"
#include "InputBlocker.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QWidget>

namespace kovrel {

BusyWaitObserver::BusyWaitObserver() = default;

BusyWaitObserver::~BusyWaitObserver()
{
    while (m_glebokosc > 0)
        zakonczono();
}

void BusyWaitObserver::rozpoczeto(const QString& opis)
{
    if (m_glebokosc++ == 0) {
        m_blokada = std::make_unique<InputBlocker>();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pokazWskaznik(opis);
    }
    m_blokada->przetworzZdarzenia();
}

void BusyWaitObserver::czekam()
{
    // Painting and timers go on; what the user clicks or types meanwhile is dropped.
    if (m_blokada)
        m_blokada->przetworzZdarzenia();
}

void BusyWaitObserver::zakonczono()
{
    if (m_glebokosc == 0)
        return;
    if (--m_glebokosc == 0) {
        usunWskaznik();
        QApplication::restoreOverrideCursor();
        m_blokada.reset();
    }
}

void BusyWaitObserver::zmienionoOpis(const QString& opis)
{
    if (m_glebokosc == 0 || !m_wskaznik)
        return;
    m_wskaznik->setText(opis.isEmpty() ? kTrwaOperacja : opis);
    m_wskaznik->adjustSize();
    m_wskaznik->move(m_wskaznik->parentWidget()->frameGeometry().center() - m_wskaznik->rect().center());
    m_wskaznik->repaint();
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
