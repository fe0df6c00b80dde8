#pragma once

#include "Query.h"
#include "Sqlite.h"
#include "app/Result.h"

#include <QStringList>

namespace kovrel {

// Which option table an option call addresses: the host's (requests and answers) or Kovrel's own.
enum class OptionTable { Holmo, Wlasna };

// One row of the register of outgoing invoices, as the intake writes it.
struct RegisterRow
{
    QString ReferenceNumber;
    QString SessionReferenceNumber;
    QString KsefNumber;
    QString InvoiceFN;
    qint64 ModulFaktury = 0;
    qint64 KsiegaFaktury = 0;
    qint64 ZbiorFaktury = 0;
    qint64 RekordFaktury = 0;
    QString nazwa;
    QString nip;
    QString adres;
    QString datawyst;
    QString nrfakt;
    QString brutto;
    QString vat;
    QString netto;
    int ksefmode = 0;
};

// Owns both database connections and the query objects the windows share.
class DataModule
{
public:
    DataModule(); // takes the encryption switch from the settings
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    // Own database.
    Query FDQuery1;  // fa rows of kind 0
    db::Database FDConnection1;
    Query FDQuery2;  // fa rows of kind 1
    Query FDQuery3;  // option store of the own database
    // Host database.
    db::Database FDConnHolmo;
    Query FDQueryHolmo;  // register rows not yet sent
    Query FDQuery4;      // certificate list window
    Query FDQuery;       // schema check and single statements of the own database
    Query FDQueryHolmo2; // purchase list
    Query FDQueryHolmo3; // sales list
    Query FDQueryHolmo0; // schema check, options and single statements of the host database
    Query FDQueryHolmoWyslane; // register rows already sent
    bool szyfrowanie = true;

    QString sciezkaBazy() const;
    QString sciezkaBazyHolmo() const;

    Status otworzBaze();
    void zamknijBaze();
    Status otworzBazeHolmo();
    void zamknijBazeHolmo();
    // Encrypts / decrypts the own database file in place. Safe against interruption: the change runs as one
    // journaled transaction of the engine, so a failure leaves the file as it was.
    Status zaszyfrujBaze();
    Status odszyfrujBaze();

    QString czytajOpcje(OptionTable baza, const QString& klucz);
    void ustawOpcje(OptionTable baza, const QString& klucz, const QString& wartosc);
    void usunOpcje(OptionTable baza, const QString& klucz);

    // Host invoice tables.
    Status otworzListy();
    Status odswiezListeZakupow() { return FDQueryHolmo2.odswiez(); }
    bool dodajDoRejestru(const RegisterRow& w);
    bool usunZRejestru(const QString& nazwaPliku);
    bool usunWersjeZRejestru(const QString& prefiks25);
    void oznaczPobrana(const QString& nipSprzedawcy, const QString& nrKsef, const QString& odpowiedz,
                       const QString& link);
    bool oznaczOdrzucona(const QString& nrKsef);

    // Intake of handed-over invoice files.
    void usunBrakujace();
    // Answers the names of listed files that could not be registered because their name does not have the
    // expected digits; the caller warns about them.
    QStringList przyjmijFaktury();

    static const QString kSqlDoWysylu;
    static const QString kSqlWyslane;
    static const QString kSqlZakupy;
    static const QString kSqlSprzedaz;

private:
    Status polacz(bool istnieje, bool zKluczem);
    Status poPolaczeniu();
    Status poPolaczeniuHolmo();
    Status zmienKlucz(const QByteArray& stary, const QByteArray& nowy);
    Query& zapytanieOpcji(OptionTable baza);
};

// The data module of the running program (set by the entry point; tests make their own).
DataModule* dataModule();
void ustawDataModule(DataModule* dm);

} // namespace kovrel
