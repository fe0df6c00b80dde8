/*
 * Drives a search bar with keys, button clicks and text set from code, and checks the requests it
 * signals and the labels it shows. Each test builds its own Window, a shown dialog with the bar
 * laid out inside, since focus and the Escape key act as they do for a user only within a real
 * window. The signal spies are set up before the first input, so their counts are totals for the
 * whole test, not for the last step.
 */
#include "controls/SearchBar.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kovrel;

class TstSearchBar : public QObject
{
    Q_OBJECT

private:
    struct Window
    {
        QDialog dialog;
        // The dialog is the bar's QObject parent and deletes it, so the pointer holds for the life
        // of the Window.
        SearchBar* pasek = nullptr;

        Window()
        {
            auto* uklad = new QVBoxLayout(&dialog);
            pasek = new SearchBar(&dialog);
            uklad->addWidget(pasek);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            pasek->pole()->setFocus();
        }
        QToolButton* przycisk(const char* nazwa) const { return pasek->findChild<QToolButton*>(QLatin1String(nazwa)); }
        // Texts of the labels a user sees in the bar.
        QStringList widoczneEtykiety() const
        {
            // isVisibleTo looks only at hiding inside the bar, so the list does not depend on the
            // state of the dialog around it.
            QStringList teksty;
            for (const QLabel* e : pasek->findChildren<QLabel*>())
                if (e->isVisibleTo(pasek))
                    teksty << e->text();
            return teksty;
        }
    };

private slots:
    void kazdaDrogaProsiOWlasciweSzukanie()
    {
        Window o;
        QSignalSpy szukaj(o.pasek, &SearchBar::szukaj);
        QTest::keyClicks(o.pasek->pole(), QStringLiteral("ab"));
        QTest::keyClick(o.pasek->pole(), Qt::Key_Return);
        o.przycisk("szukajNastepny")->click();
        o.przycisk("szukajPoprzedni")->click();
        QTest::keyClick(o.pasek->pole(), Qt::Key_F3);
        QTest::keyClick(o.pasek->pole(), Qt::Key_F3, Qt::ShiftModifier);
        o.pasek->pole()->setText(QStringLiteral("nie z klawiatury")); // only the user's edits search

        // The second value is false just for the previous button and Shift+F3. The third is true
        // just for the two typed letters; Return, the buttons and F3 repeat the whole text with
        // false.
        const QList<QVariantList> oczekiwane = {
            {QStringLiteral("a"), true, true},    {QStringLiteral("ab"), true, true},
            {QStringLiteral("ab"), true, false},  {QStringLiteral("ab"), true, false},
            {QStringLiteral("ab"), false, false}, {QStringLiteral("ab"), true, false},
            {QStringLiteral("ab"), false, false},
        };
        // QCOMPARE leaves the function on a mismatch, so the loop never reads past the recorded
        // signals.
        QCOMPARE(szukaj.size(), oczekiwane.size());
        for (int i = 0; i < oczekiwane.size(); ++i)
            QCOMPARE(szukaj.at(i), oczekiwane.at(i));
    }

    void escZamykaPasekANieOkno()
    {
        Window o;
        QSignalSpy zamknij(o.pasek, &SearchBar::zamknij);
        // QDialog rejects itself when an Escape key press reaches it, so an empty spy here shows
        // that the bar kept the key.
        QSignalSpy odrzucone(&o.dialog, &QDialog::rejected);
        QTest::keyClick(o.pasek->pole(), Qt::Key_Escape);
        QCOMPARE(zamknij.size(), 1);
        QCOMPARE(odrzucone.size(), 0);
        QVERIFY(o.dialog.isVisible());
        o.przycisk("szukajZamknij")->click();
        QCOMPARE(zamknij.size(), 2);

        o.pasek->pokazPrzyciskZamknij(false);
        QVERIFY(!o.przycisk("szukajZamknij")->isVisible());
    }

    void nieZnalezionoTylkoPrzyTekscie()
    {
        Window o;
        const QString podpis = SearchBar::kPodpis;
        o.pasek->pokazWynik(false);
        QCOMPARE(o.widoczneEtykiety(), QStringList{podpis}); // nothing searched for, nothing to report
        // setText starts no search but leaves the field non-empty, which is enough for the same
        // pokazWynik(false) to be reported now.
        o.pasek->pole()->setText(QStringLiteral("x"));
        o.pasek->pokazWynik(false);
        QCOMPARE(o.widoczneEtykiety(), (QStringList{podpis, SearchBar::kNieZnaleziono}));
        o.pasek->pokazWynik(true);
        QCOMPARE(o.widoczneEtykiety(), QStringList{podpis});
        o.pasek->pokazOpisWyniku(QStringLiteral("2 z 5"));
        QCOMPARE(o.widoczneEtykiety(), (QStringList{podpis, QStringLiteral("2 z 5")}));
    }
};

QTEST_MAIN(TstSearchBar)
#include "tst_SearchBar.moc"
