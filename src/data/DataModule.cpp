#include "DataModule.h"
#include "SchemaCheck.h"
#include "app/Session.h"
#include "app/Settings.h"

#include <QFile>

namespace kovrel {

namespace {

QByteArray kluczBazy()
{
    return ustawienia().hasloBazy.toUtf8();
}

Result<qint64> wersjaSchematu(db::Database& baza)
{
    auto r = baza.query(QStringLiteral("PRAGMA user_version"));
    if (!r)
        return Result<qint64>::failure(r.error());
    return r->isEmpty() ? 0 : r->value(0, 0).toLongLong();
}

// The schema check, then the version mark. Nothing depends on the version, so a mark that cannot be written is let
// be: the next connect writes it again.
Status sprawdzIOznacz(db::Database& baza, Status (*sprawdz)(db::Database&))
{
    const auto v = wersjaSchematu(baza);
    if (!v)
        return Status::failure(v.error());
    if (auto s = sprawdz(baza); !s)
        return s;
    if (v.value() != 1)
        (void)baza.exec(QStringLiteral("PRAGMA user_version=1"));
    return {};
}

} // namespace

DataModule::DataModule() : m_szyfrowanie(ustawienia().szyfrowanie) {}

DataModule::~DataModule() = default;

QString DataModule::sciezkaBazy() const
{
    return sesja().folderDanych + nazwy::kBazaWlasna;
}

QString DataModule::sciezkaBazyHolmo() const
{
    // The real path, never squeezed through the ANSI code page: a folder with other letters must still work.
    return sesja().folderProgramu + nazwy::kBazaHolmo;
}

Status DataModule::polacz(bool istnieje, bool zKluczem)
{
    db::OpenOptions o;
    o.create = !istnieje;
    if (zKluczem)
        o.key = kluczBazy();
    if (auto s = m_wlasna.open(sciezkaBazy(), o); !s)
        return s;
    if (auto s = poPolaczeniu(); !s) {
        m_wlasna.close();
        return s;
    }
    return {};
}

Status DataModule::otworzBaze()
{
    zamknijBaze();
    const bool istnieje = QFile::exists(sciezkaBazy());
    if (istnieje) {
        if (polacz(true, m_szyfrowanie))
            return {};
        // The file is in the other state than the switch asks for: convert it in place, then open it.
        m_wlasna.close();
        if (auto s = m_szyfrowanie ? zaszyfrujBaze() : odszyfrujBaze(); !s)
            return s;
        return polacz(true, m_szyfrowanie);
    }
    // A new file is created plain, gets its tables, and is then encrypted when the switch asks for it.
    if (auto s = polacz(false, false); !s)
        return s;
    if (m_szyfrowanie) {
        m_wlasna.close();
        if (auto s = zaszyfrujBaze(); !s)
            return s;
        return polacz(true, true);
    }
    return {};
}

void DataModule::zamknijBaze()
{
    m_widziane.zamknij();
    m_wlasna.close();
}

Status DataModule::otworzBazeHolmo(const QString& nipKlucz, bool zakupyWTle)
{
    zamknijBazeHolmo();
    const bool istnieje = QFile::exists(sciezkaBazyHolmo());
    db::OpenOptions o;
    o.create = !istnieje;
    if (auto s = m_holmo.open(sciezkaBazyHolmo(), o); !s)
        return s;
    if (auto s = poPolaczeniuHolmo(nipKlucz, zakupyWTle); !s) {
        zamknijBazeHolmo();
        return s;
    }
    return {};
}

void DataModule::zamknijBazeHolmo()
{
    m_rejestr.zamknijListy();
    m_zakupy.zamknij();
    m_sprzedaz.zamknij();
    m_holmo.close();
}

Status DataModule::zmienKlucz(const QByteArray& stary, const QByteArray& nowy)
{
    // While the own connection is open on the file (a decryption asked for from the window) the change runs on
    // that connection, which then goes on working with the new key.
    if (m_wlasna.isOpen())
        return m_wlasna.rekey(nowy);
    db::Database baza;
    db::OpenOptions o;
    o.create = false;
    o.key = stary;
    if (auto s = baza.open(sciezkaBazy(), o); !s)
        return s;
    return baza.rekey(nowy);
}

Status DataModule::zaszyfrujBaze()
{
    return zmienKlucz({}, kluczBazy());
}

Status DataModule::odszyfrujBaze()
{
    return zmienKlucz(kluczBazy(), {});
}

Status DataModule::poPolaczeniu()
{
    return sprawdzIOznacz(m_wlasna, &sprawdzSchemat);
}

Status DataModule::poPolaczeniuHolmo(const QString& nipKlucz, bool zakupyWTle)
{
    if (auto s = sprawdzIOznacz(m_holmo, &sprawdzSchematHolmo); !s)
        return s;
    // Started first, the reading off this thread runs while the other lists are read here.
    if (zakupyWTle)
        m_zakupy.otworzWTle(nipKlucz);
    if (auto s = m_rejestr.otworzListy(); !s)
        return s;
    if (!zakupyWTle)
        if (auto s = m_zakupy.otworz(nipKlucz); !s)
            return s;
    return m_sprzedaz.otworz(nipKlucz);
}

} // namespace kovrel
