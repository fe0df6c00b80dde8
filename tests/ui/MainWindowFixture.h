#pragma once

// For the window's tests: the main window on a temporary program folder, as the host starts it.

#include "OwnDatabaseCheck.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PurchaseTab.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "TestSupport.h"
#include <memory>

namespace kovrel::test {

struct MainWindowFixture
{
    // The certificate record's secrets: the own database must never hold them in the clear.
    static inline const QString kHasloCertyfikatu = S("Hasło-klucza-testowe-7Qx");
    static inline const QByteArray kKluczCertyfikatu =
        "-----BEGIN ENCRYPTED PRIVATE KEY-----\nMIIFHDBOBgkqhkiG9w0BBQ0wQTApBgkq";

    ProgramFolder folder;
    ScriptedPrompter prompter;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<MainWindow> okno;

    // Unless asked for, the own database stays plain: encrypting it costs every test a key derivation.
    MainWindowFixture(int modul, int tryb, const QByteArray& kseffv = {}, const QByteArray& ini = {},
                      const QString& nazwaFolderu = S("okno kovrel"), bool szyfrowanie = false)
        : folder(nazwaFolderu)
    {
        folder.utworzFoldery();
        ustawienia().szyfrowanie = szyfrowanie;
        sesja().nip = sesja().nipPolecenia = S("5265877635");
        sesja().trybWidoku = tryb;
        zapiszKonfiguracje(modul, kseffv, ini);
        dm = std::make_unique<DataModule>();
    }
    ~MainWindowFixture() { okno.reset(); }
    // The host's configuration file; the window reads it when it is shown.
    void zapiszKonfiguracje(int modul, const QByteArray& kseffv, const QByteArray& ini = {})
    {
        folder.zapisz(S("Kovrel.ini"), "<ksefModul>" + QByteArray::number(modul) +
                                           "</ksefModul><prksef>18</prksef>"
                                           "<ksefUN>jan</ksefUN><ksefMod>1</ksefMod>" +
                                           (kseffv.isEmpty() ? QByteArray() : "<kseffv>" + kseffv + "</kseffv>") + ini);
    }
    // The window as the user first sees it; with the purchase list, read off the window's thread, in unless asked
    // otherwise.
    MainWindow& pokaz(bool czekajNaZakupy = true)
    {
        okno = std::make_unique<MainWindow>(*dm);
        okno->show();
        if (czekajNaZakupy) {
            auto* zakupy = okno->findChild<PurchaseTab*>(S("kartaZakupowe"));
            if (!zakupy || !QTest::qWaitFor([zakupy] { return !zakupy->listaWczytywana(); }, 10000))
                qFatal("the purchase list did not come in");
        }
        return *okno;
    }
    // The company's certificate record for the session's environment, module and user, as "Certyfikacje" stores
    // it (the simulator reads no certificate for the operations the window runs). After pokaz().
    bool dodajCertyfikat()
    {
        db::Database wlasna;
        return otworzWlasna(wlasna) &&
               wlasna.exec(S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_haslo, "
                             "ce_modul, ce_usmodul, ce_crt, ce_pkey) values (:nip, :mod, 0, 0, 'firmowy', :haslo, "
                             ":prg, :us, 'C', :klucz)"),
                           {{S(":nip"), sesja().nip},
                            {S(":mod"), sesja().srodowisko},
                            {S(":haslo"), kHasloCertyfikatu},
                            {S(":prg"), konfiguracja().prksef},
                            {S(":us"), konfiguracja().ksefUs},
                            {S(":klucz"), kKluczCertyfikatu}});
    }
    // A connection of the test's own to the own database, encrypted or not as the settings say.
    bool otworzWlasna(db::Database& wlasna) const
    {
        return wlasna
            .open(folder.plik(S("dane/norvankf.sdb")),
                  {.create = false, .key = ustawienia().szyfrowanie ? ustawienia().hasloBazy.toUtf8() : QByteArray()})
            .ok();
    }
    // After a failure: the own database is sound and, when encrypted, holds none of the record's secrets.
    QString sprawdzBaze() const
    {
        const bool szyfr = ustawienia().szyfrowanie;
        return bladBazyWlasnej(
            folder.plik(S("dane/norvankf.sdb")), szyfr ? ustawienia().hasloBazy.toUtf8() : QByteArray(),
            szyfr ? QList<QByteArray>{kHasloCertyfikatu.toUtf8(), kKluczCertyfikatu} : QList<QByteArray>{});
    }
    // A button clicked as the user does it, in the active window: the offscreen platform lets a busy notice take
    // the activation with it when it closes, and the next notice needs an active window to show over.
    void kliknij(const char* nazwa) const
    {
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        QPushButton* p = okno->findChild<QPushButton*>(S(nazwa));
        QVERIFY2(p, nazwa);
        p->click();
    }
    void dodajDoRejestru(const QString& plik, const QByteArray& xml, const QString& ref = QString(),
                         const QString& jestupo = QString())
    {
        folder.zapisz(S("FA_VAT/") + (ref.isEmpty() ? S("przekazane/") : S("wyslane/")) + plik, xml);
        db::Database b;
        QVERIFY(b.open(folder.plik(S("holmodb"))));
        QVERIFY(b.execScript(
            S("create table if not exists fakturywysyl (ReferenceNumber TEXT NOT NULL, "
              "SessionReferenceNumber TEXT NOT NULL, KsefNumber TEXT NOT NULL, InvoiceFN TEXT NOT NULL, "
              "ModulFaktury INT, jestupo INT, datawyst TEXT, nazwa TEXT, brutto TEXT, InvoiceLinkWer TEXT)")));
        QVERIFY(
            b.exec(S("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, InvoiceFN, "
                     "ModulFaktury, jestupo, datawyst, brutto) values (:r, '', '', :f, 18, :u, :f, '1234.5')"),
                   {{S(":r"), ref}, {S(":f"), plik}, {S(":u"), jestupo.isEmpty() ? QVariant() : QVariant(jestupo)}}));
    }
};

// A part of the window by its object name; a missing part ends the test run at once.
template <typename T> T* znajdz(const QWidget& okno, const char* nazwa)
{
    T* w = okno.findChild<T*>(S(nazwa));
    if (!w)
        qFatal("no %s in the window", nazwa);
    return w;
}

inline QTabWidget* karty(const MainWindow& w)
{
    return znajdz<QTabWidget>(w, "karty");
}

} // namespace kovrel::test
