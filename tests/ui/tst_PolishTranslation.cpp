/*
 * Checks that Qt's own dialog button captions come out in Polish after the application's
 * translation loader has run.
 */
#include "ui/PolishTranslation.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

// What Qt shows by itself speaks Polish once the translation is installed.
class TestPolishTranslation : public QObject
{
    Q_OBJECT

private slots:
    void standardowePrzyciskiPoPolsku()
    {
        // Runs before the button box is built, because the standard captions are looked up when
        // the buttons are created.
        QVERIFY(kovrel::zaladujTlumaczenieQt(*QCoreApplication::instance()));
        QDialogButtonBox przyciski(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                                   QDialogButtonBox::Cancel);
        // Captions may carry a mnemonic marker, so "&Tak" is compared as "Tak".
        QCOMPARE(przyciski.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Tak"));
        QCOMPARE(przyciski.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nie"));
        QCOMPARE(przyciski.button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
        QCOMPARE(przyciski.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Anuluj"));
    }
};

QTEST_MAIN(TestPolishTranslation)
#include "tst_PolishTranslation.moc"
