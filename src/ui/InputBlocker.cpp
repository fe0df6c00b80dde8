/*
 * Runs one round of pending events with an application-wide filter that discards the user's input.
 * An event passes if the program itself produced it, if its type is not listed as input, or if it
 * belongs to a modal window opened since the blocker was constructed.
 */
#include "InputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kovrel {

namespace {

bool wejscieUzytkownika(QEvent::Type typ)
{
    switch (typ) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    // Only a close requested from outside the program arrives as spontaneous, so listing it here
    // does not stop windows closed in code.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// The widget window an event's receiver belongs to.
QWidget* oknoOdbiorcy(QObject* obiekt)
{
    if (auto* w = qobject_cast<QWidget*>(obiekt))
        return w->window();
    // Native input reaches the QWindow before any widget, so it has to be traced back to the
    // top-level widget owning that window; otherwise a new modal window would get none.
    if (auto* okno = qobject_cast<QWindow*>(obiekt))
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == okno)
                return w;
    return nullptr;
}

} // namespace

InputBlocker::InputBlocker() : m_modalnyNaPoczatku(QApplication::activeModalWidget()) {}

void InputBlocker::przetworzZdarzenia()
{
    // The filter is in place only for this round; input handled elsewhere is not touched.
    qApp->installEventFilter(this);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // Only what the user did: the program's own events (a window it closes itself) pass.
    if (!zdarzenie->spontaneous() || !wejscieUzytkownika(zdarzenie->type()))
        return false;
    // Asked for each event, because a modal window may open in the middle of the round.
    QWidget* modalny = QApplication::activeModalWidget();
    if (modalny && modalny != m_modalnyNaPoczatku && oknoOdbiorcy(obiekt) == modalny)
        return false;
    // True ends delivery: the event is lost, not kept for later.
    return true;
}

} // namespace kovrel
