#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace kovrel {

// Keeps the user's input away from the program while it waits for a child process: installed on the application
// for one round of pending events, it drops keys, mouse buttons, the wheel, touch and the closing of a window
// that came from the user, and lets painting and timers through. A modal window that opens during the wait (and
// was not open when it began) still gets its input.
class InputBlocker : public QObject
{
public:
    InputBlocker();

    // Handles what is pending; the user's input in it is dropped.
    void przetworzZdarzenia();

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    // The modal window that was open when the wait began (it waits as well).
    QPointer<QWidget> m_modalnyNaPoczatku;
};

} // namespace kovrel
