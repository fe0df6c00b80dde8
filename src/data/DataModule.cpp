#include "DataModule.h"
#include "SchemaCheck.h"
#include "app/Session.h"
#include "app/Settings.h"

#include <QFile>

namespace kovrel {

namespace {
DataModule* g_dataModule = nullptr;
}

DataModule* dataModule()
{
    return g_dataModule;
}

void ustawDataModule(DataModule* dm)
{
    g_dataModule = dm;
}

DataModule::DataModule()
{
    szyfrowanie = ustawienia().szyfrowanie;
    for (Query* q : {&FDQuery1, &FDQuery2, &FDQuery3, &FDQuery4, &FDQuery})
        q->ustawBaze(&FDConnection1);
    for (Query* q : {&FDQueryHolmo, &FDQueryHolmo0, &FDQueryHolmo2, &FDQueryHolmo3, &FDQueryHolmoWyslane})
        q->ustawBaze(&FDConnHolmo);
}

DataModule::~DataModule()
{
    if (g_dataModule == this)
        g_dataModule = nullptr;
}

QString DataModule::sciezkaBazy() const
{
    return sesja().folderDanych + nazwy::kBazaWlasna;
}

QString DataModule::sciezkaBazyHolmo() const
{
    // The real path, never squeezed through the ANSI code page: a folder with other letters must still work.
    return sesja().folderProgramu + nazwy::kBazaHolmo;
}

static QByteArray kluczBazy()
{
    return ustawienia().hasloBazy.toUtf8();
}

Status DataModule::polacz(bool istnieje, bool zKluczem)
{
    db::OpenOptions o;
    o.create = !istnieje;
    if (zKluczem)
        o.key = kluczBazy();
    if (auto s = FDConnection1.open(sciezkaBazy(), o); !s)
        return s;
    if (auto s = poPolaczeniu(); !s) {
        FDConnection1.close();
        return s;
    }
    return {};
}

Status DataModule::otworzBaze()
{
    zamknijBaze();
    const bool istnieje = QFile::exists(sciezkaBazy());
    if (istnieje) {
        if (polacz(true, szyfrowanie))
            return {};
        // The file is in the other state than the switch asks for: convert it in place, then open it.
        FDConnection1.close();
        if (auto s = szyfrowanie ? zaszyfrujBaze() : odszyfrujBaze(); !s)
            return s;
        return polacz(true, szyfrowanie);
    }
    // A new file is created plain, gets its tables, and is then encrypted when the switch asks for it.
    if (auto s = polacz(false, false); !s)
        return s;
    if (szyfrowanie) {
        FDConnection1.close();
        if (auto s = zaszyfrujBaze(); !s)
            return s;
        return polacz(true, true);
    }
    return {};
}

void DataModule::zamknijBaze()
{
    for (Query* q : {&FDQuery1, &FDQuery2, &FDQuery3, &FDQuery4, &FDQuery})
        q->zamknij();
    FDConnection1.close();
}

Status DataModule::otworzBazeHolmo()
{
    zamknijBazeHolmo();
    const bool istnieje = QFile::exists(sciezkaBazyHolmo());
    db::OpenOptions o;
    o.create = !istnieje;
    if (auto s = FDConnHolmo.open(sciezkaBazyHolmo(), o); !s)
        return s;
    if (auto s = poPolaczeniuHolmo(); !s) {
        FDConnHolmo.close();
        return s;
    }
    return {};
}

void DataModule::zamknijBazeHolmo()
{
    for (Query* q : {&FDQueryHolmo, &FDQueryHolmo0, &FDQueryHolmo2, &FDQueryHolmo3, &FDQueryHolmoWyslane})
        q->zamknij();
    FDConnHolmo.close();
}

Status DataModule::zmienKlucz(const QByteArray& stary, const QByteArray& nowy)
{
    // While the own connection is open on the file (a decryption asked for from the window) the change runs on
    // that connection, which then goes on working with the new key.
    if (FDConnection1.isOpen())
        return FDConnection1.rekey(nowy);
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

static Result<qint64> wersjaSchematu(db::Database& baza)
{
    auto r = baza.query(QStringLiteral("PRAGMA user_version"));
    if (!r)
        return Result<qint64>::failure(r.error());
    return r->isEmpty() ? 0 : r->value(0, 0).toLongLong();
}

Status DataModule::poPolaczeniu()
{
    const auto v = wersjaSchematu(FDConnection1);
    if (!v)
        return Status::failure(v.error());
    if (auto s = sprawdzSchemat(FDConnection1); !s)
        return s;
    if (v.value() != 1)
        wykonajSql(FDQuery, QStringLiteral("PRAGMA user_version=1"));
    FDQuery1.otworz(QStringLiteral("select * from fa where fa_rodzaj=0 order by fa_invoicingDate desc"));
    FDQuery2.otworz(QStringLiteral("select * from fa where fa_rodzaj=1 order by fa_invoicingDate desc"));
    return {};
}

Status DataModule::poPolaczeniuHolmo()
{
    const auto v = wersjaSchematu(FDConnHolmo);
    if (!v)
        return Status::failure(v.error());
    if (auto s = sprawdzSchematHolmo(FDConnHolmo); !s)
        return s;
    if (v.value() != 1)
        wykonajSql(FDQueryHolmo0, QStringLiteral("PRAGMA user_version=1"));
    return otworzListy();
}

Query& DataModule::zapytanieOpcji(OptionTable baza)
{
    return baza == OptionTable::Holmo ? FDQueryHolmo0 : FDQuery3;
}

QString DataModule::czytajOpcje(OptionTable baza, const QString& klucz)
{
    Query& q = zapytanieOpcji(baza);
    QString wynik;
    if (otworzSql(q, QStringLiteral("select op_wartosc from opcje where op_opcja=:klucz"),
                  {{QStringLiteral(":klucz"), klucz}}, true, false))
        wynik = q.pole(QStringLiteral("op_wartosc")).toString();
    q.zamknij();
    return wynik;
}

void DataModule::ustawOpcje(OptionTable baza, const QString& klucz, const QString& wartosc)
{
    Query& q = zapytanieOpcji(baza);
    wykonajSql(q, QStringLiteral("delete from opcje where op_opcja=:klucz"), {{QStringLiteral(":klucz"), klucz}});
    wykonajSql(q, QStringLiteral("insert into opcje (op_opcja, op_wartosc) values (:klucz, :wartosc)"),
               {{QStringLiteral(":klucz"), klucz}, {QStringLiteral(":wartosc"), wartosc}});
}

void DataModule::usunOpcje(OptionTable baza, const QString& klucz)
{
    wykonajSql(zapytanieOpcji(baza), QStringLiteral("delete from opcje where op_opcja=:klucz"),
               {{QStringLiteral(":klucz"), klucz}});
}

} // namespace kovrel
