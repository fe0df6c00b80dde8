#pragma once

// For the end-to-end tests of host operations: the data module on both databases of a temporary program folder
// with the host simulator installed as "holmo.exe", the host runner of the session, and the test's own connections
// to both files beside the data module's.

#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "hostlink/HostRunner.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovrel::test {

class HostRoadFixture : public ::testing::Test
{
protected:
    // The session's environment, and whether the own database is kept encrypted.
    HostRoadFixture(int srodowisko, bool szyfrowanie) : m_srodowisko(srodowisko), m_szyfrowanie(szyfrowanie) {}

    ProgramFolder folder{QString::fromUtf8("Program Holmo ł")};
    ScriptedPrompter prompter;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<HostRunner> host;
    db::Database wlasna;
    db::Database holmo;

    void SetUp() override
    {
        ASSERT_TRUE(folder.zainstalujSymulator()) << "host simulator not built";
        folder.utworzFoldery();
        ustawienia().szyfrowanie = m_szyfrowanie;
        sesja().srodowisko = m_srodowisko;
        sesja().nip = sesja().nipPolecenia = QStringLiteral("5265877635");
        konfiguracja().prksef = 18;
        konfiguracja().ksefUs = 2;
        dm = std::make_unique<DataModule>();
        ASSERT_TRUE(dm->otworzBaze());
        ASSERT_TRUE(dm->otworzBazeHolmo(sesja().nip));
        host = std::make_unique<HostRunner>(dm->certyfikaty(), dm->opcjeHolmo());
        host->ustawSesje(HostSession::zUstawien());
        db::OpenOptions o;
        o.create = false;
        if (m_szyfrowanie)
            o.key = ustawienia().hasloBazy.toUtf8();
        ASSERT_TRUE(wlasna.open(folder.plik(QStringLiteral("dane/norvankf.sdb")), o));
        ASSERT_TRUE(holmo.open(folder.plik(QStringLiteral("holmodb")), {.create = false}));
    }

private:
    int m_srodowisko;
    bool m_szyfrowanie;
};

} // namespace kovrel::test
