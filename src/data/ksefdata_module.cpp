/*
 * Opens and closes two SQLite databases, the program's own in the data folder and the Holmo one in
 * the program folder, and reads and writes option rows in either. Each connection has its own
 * group of queries, bound to it at construction. Opening closes what was open, connects, runs the
 * schema check, stamps the version and opens the lists; if the step after connecting reports a
 * failure, the connection is closed again. Only the own database can be encrypted, and its file is
 * converted in place when it does not open in the state the switch asks for.
 */
#include "ksefdata_module.h"
#include "app/Session.h"
#include "app/Settings.h"

#include <QFile>

namespace kovrel {

namespace {
TDataModule1* g_dataModule = nullptr;
}

TDataModule1* dataModule()
{
    return g_dataModule;
}

void ustawDataModule(TDataModule1* dm)
{
    g_dataModule = dm;
}

TDataModule1::TDataModule1()
{
    // Copied once: otworzBaze goes by this member, not by the setting as it stands at that moment.
    szyfrowanie = ustawienia().szyfrowanie;
    for (Query* q : {&FDQuery1, &FDQuery2, &FDQuery3, &FDQuery4, &FDQuery})
        q->ustawBaze(&FDConnection1);
    for (Query* q : {&FDQueryHolmo, &FDQueryHolmo0, &FDQueryHolmo2, &FDQueryHolmo3, &FDQueryHolmoWyslane})
        q->ustawBaze(&FDConnHolmo);
}

TDataModule1::~TDataModule1()
{
    // Destroying an instance that is not the registered one must leave the pointer alone.
    if (g_dataModule == this)
        g_dataModule = nullptr;
}

QString TDataModule1::sciezkaBazy() const
{
    return sesja().folderDanych + nazwy::kBazaWlasna;
}

QString TDataModule1::sciezkaBazyHolmo() const
{
    // The real path, never squeezed through the ANSI code page: a folder with other letters must still work.
    return sesja().folderProgramu + nazwy::kBazaHolmo;
}

static QByteArray kluczBazy()
{
    return ustawienia().hasloBazy.toUtf8();
}

Status TDataModule1::polacz(bool istnieje, bool zKluczem)
{
    db::OpenOptions o;
    // A file that vanishes after the existence check makes the open fail instead of being replaced
    // by an empty database.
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

Status TDataModule1::otworzBaze()
{
    zamknijBaze();
    const bool istnieje = QFile::exists(sciezkaBazy());
    if (istnieje) {
        // With the switch on and a plain file, this open fails on the key, zaszyfrujBaze opens the
        // file without a key and rekeys it, and the second polacz succeeds. The first error is
        // dropped; the caller sees that of the conversion or of the second attempt.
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
        // Once closed, zmienKlucz works through a temporary connection, which is gone before the
        // file is opened again with the key.
        FDConnection1.close();
        if (auto s = zaszyfrujBaze(); !s)
            return s;
        return polacz(true, true);
    }
    return {};
}

void TDataModule1::zamknijBaze()
{
    for (Query* q : {&FDQuery1, &FDQuery2, &FDQuery3, &FDQuery4, &FDQuery})
        q->zamknij();
    FDConnection1.close();
}

Status TDataModule1::otworzBazeHolmo()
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

void TDataModule1::zamknijBazeHolmo()
{
    for (Query* q : {&FDQueryHolmo, &FDQueryHolmo0, &FDQueryHolmo2, &FDQueryHolmo3, &FDQueryHolmoWyslane})
        q->zamknij();
    FDConnHolmo.close();
}

// The old key matters only when the own connection is closed; an open one has already proved it.
Status TDataModule1::zmienKlucz(const QByteArray& stary, const QByteArray& nowy)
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

Status TDataModule1::zaszyfrujBaze()
{
    return zmienKlucz({}, kluczBazy());
}

Status TDataModule1::odszyfrujBaze()
{
    return zmienKlucz(kluczBazy(), {});
}

// SQLite reports 0 for a database never stamped, and an empty result counts as 0 too.
static Result<qint64> wersjaSchematu(db::Database& baza)
{
    auto r = baza.query(QStringLiteral("PRAGMA user_version"));
    if (!r)
        return Result<qint64>::failure(r.error());
    return r->isEmpty() ? 0 : r->value(0, 0).toLongLong();
}

Status TDataModule1::poPolaczeniu()
{
    const auto v = wersjaSchematu(FDConnection1);
    if (!v)
        return Status::failure(v.error());
    // The check runs on every open, whatever the version, and before the lists, which need the
    // table fa.
    sprawdzSchemat();
    if (v.value() != 1)
        wykonajSql(FDQuery, QStringLiteral("PRAGMA user_version=1"));
    FDQuery1.otworz(QStringLiteral("select * from fa where fa_rodzaj=0 order by fa_invoicingDate desc"));
    FDQuery2.otworz(QStringLiteral("select * from fa where fa_rodzaj=1 order by fa_invoicingDate desc"));
    return {};
}

Status TDataModule1::poPolaczeniuHolmo()
{
    const auto v = wersjaSchematu(FDConnHolmo);
    if (!v)
        return Status::failure(v.error());
    sprawdzSchematHolmo();
    if (v.value() != 1)
        wykonajSql(FDQueryHolmo0, QStringLiteral("PRAGMA user_version=1"));
    return otworzListy();
}

// Option calls borrow these two queries, so a result left open in them does not survive the call.
Query& TDataModule1::zapytanieOpcji(BazaOpcji baza)
{
    return baza == BazaOpcji::Holmo ? FDQueryHolmo0 : FDQuery3;
}

// A missing option and one stored empty both come back as an empty string.
QString TDataModule1::czytajOpcje(BazaOpcji baza, const QString& klucz)
{
    Query& q = zapytanieOpcji(baza);
    QString wynik;
    if (otworzSql(q, QStringLiteral("select op_wartosc from opcje where op_opcja=:klucz"),
                  {{QStringLiteral(":klucz"), klucz}}, true, false))
        wynik = q.pole(QStringLiteral("op_wartosc")).toString();
    q.zamknij();
    return wynik;
}

void TDataModule1::ustawOpcje(BazaOpcji baza, const QString& klucz, const QString& wartosc)
{
    Query& q = zapytanieOpcji(baza);
    // Deleting first leaves one row per key, even if the table held several for it.
    wykonajSql(q, QStringLiteral("delete from opcje where op_opcja=:klucz"), {{QStringLiteral(":klucz"), klucz}});
    wykonajSql(q, QStringLiteral("insert into opcje (op_opcja, op_wartosc) values (:klucz, :wartosc)"),
               {{QStringLiteral(":klucz"), klucz}, {QStringLiteral(":wartosc"), wartosc}});
}

void TDataModule1::usunOpcje(BazaOpcji baza, const QString& klucz)
{
    wykonajSql(zapytanieOpcji(baza), QStringLiteral("delete from opcje where op_opcja=:klucz"),
               {{QStringLiteral(":klucz"), klucz}});
}

} // namespace kovrel
