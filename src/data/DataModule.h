#pragma once

#include "CertificateStore.h"
#include "ListLayoutStore.h"
#include "OptionStore.h"
#include "OutgoingRegister.h"
#include "PurchaseList.h"
#include "RefusedInvoices.h"
#include "SalesList.h"
#include "SeenPurchases.h"
#include "Sqlite.h"
#include "app/Result.h"

namespace kovrel {

// Kovrel's two databases, opened once by the main window: its own "norvankf.sdb" in the data folder (encrypted at
// rest when the switch asks for it) and the host's "holmodb" in the program folder. The connections are the data
// module's own; the rest of the program works with the groups of statements it hands out.
class DataModule
{
public:
    DataModule(); // takes the encryption switch from the settings
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    QString sciezkaBazy() const;
    QString sciezkaBazyHolmo() const;
    bool szyfrowanie() const { return m_szyfrowanie; }

    // Each connect runs the schema check and marks the schema version; the host's also opens the lists, those of
    // the purchase and sales invoices for the company of the NIP key. The purchase list, the largest by far, can be
    // read off this thread (PurchaseList::otworzWTle): the connect then returns before it is in.
    [[nodiscard]] Status otworzBaze();
    void zamknijBaze();
    [[nodiscard]] Status otworzBazeHolmo(const QString& nipKlucz, bool zakupyWTle = false);
    void zamknijBazeHolmo();
    // Encrypts / decrypts the own database file in place. Safe against interruption: the change runs as one
    // journaled transaction of the engine, so a failure leaves the file as it was.
    [[nodiscard]] Status zaszyfrujBaze();
    [[nodiscard]] Status odszyfrujBaze();

    OptionStore& opcjeWlasne() { return m_opcjeWlasne; }
    OptionStore& opcjeHolmo() { return m_opcjeHolmo; }
    OutgoingRegister& rejestr() { return m_rejestr; }
    PurchaseList& zakupy() { return m_zakupy; }
    SalesList& sprzedaz() { return m_sprzedaz; }
    CertificateStore& certyfikaty() { return m_certyfikaty; }
    SeenPurchases& widziane() { return m_widziane; }
    ListLayoutStore& ukladyList() { return m_ukladyList; }
    RefusedInvoices& odrzucone() { return m_odrzucone; }

private:
    [[nodiscard]] Status polacz(bool istnieje, bool zKluczem);
    [[nodiscard]] Status poPolaczeniu();
    [[nodiscard]] Status poPolaczeniuHolmo(const QString& nipKlucz, bool zakupyWTle);
    [[nodiscard]] Status zmienKlucz(const QByteArray& stary, const QByteArray& nowy);

    db::Database m_wlasna;
    db::Database m_holmo;
    bool m_szyfrowanie = true;
    OptionStore m_opcjeWlasne{m_wlasna};
    OptionStore m_opcjeHolmo{m_holmo};
    OutgoingRegister m_rejestr{m_holmo};
    PurchaseList m_zakupy{m_holmo, m_wlasna};
    SalesList m_sprzedaz{m_holmo};
    CertificateStore m_certyfikaty{m_wlasna, m_holmo};
    SeenPurchases m_widziane{m_wlasna};
    ListLayoutStore m_ukladyList{m_wlasna};
    RefusedInvoices m_odrzucone{m_wlasna};
};

} // namespace kovrel
