#pragma once

// For widget tests only: steps to run in a modal dialog that the code under test opens and waits for.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace kovrel::test {

// Runs the steps in the modal dialog of type Okno once it is up. Another modal dialog is closed at once, and the
// expected one after ten seconds if the steps left it open, so that the test fails instead of waiting.
template <typename Okno> void wOknieModalnym(QObject* kontekst, std::function<void(Okno*)> kroki)
{
    QTimer::singleShot(0, kontekst, [kroki = std::move(kroki)] {
        QWidget* modalne = QApplication::activeModalWidget();
        auto* okno = qobject_cast<Okno*>(modalne);
        if (!okno) {
            if (auto* inne = qobject_cast<QDialog*>(modalne))
                inne->reject();
            QFAIL("the expected dialog did not open");
        }
        QTimer::singleShot(10000, okno, [okno] { okno->reject(); });
        kroki(okno);
    });
}

} // namespace kovrel::test
