#pragma once

#include "RegisterListTab.h"
#include "checks/InvoiceCheck.h"
#include "checks/InvoiceChecker.h"

#include <QHash>

#include <atomic>
#include <thread>

class QPushButton;
class QTimer;

namespace kovrel {

class DataModule;
class HostRunner;

// "Do wysłania": the outgoing invoices that wait to be sent to KSeF, their files in the handed-over folder. Sends
// the ticked ones (or all) through the host, one run per invoice, and shows an invoice as PDF.
//
// Every listed invoice is checked as KSeF checks it: off the window's thread once the list is shown (the column
// "Kontrola" fills in as the results come), and again just before it is sent. An invoice that fails is not handed
// to the host.
class ToSendTab : public RegisterListTab
{
    Q_OBJECT
public:
    ToSendTab(DataModule& dm, HostRunner& host, QWidget* parent = nullptr);
    ~ToSendTab() override;

    // Checks every listed invoice off this thread; a check still running for an earlier list is stopped first.
    void rozpocznijKontrole();
    // True while the checks of the list run off this thread.
    bool kontrolaTrwa() const { return m_trwa; }

    // Texts of the column "Kontrola".
    static inline const QString kOk = QStringLiteral("OK");
    static inline const QString kSprawdzanie = QStringLiteral("Sprawdzanie…");
    static inline const QString kTytulBledow = QStringLiteral("Kontrola faktury");

signals:
    // A batch has ended (whatever came of it) and this list has been read again: the sent list is to be read
    // again and shown.
    void wyslano();
    // Every listed invoice's check is in (duplicates included).
    void sprawdzono();

private:
    // "Przekaż zaznaczone do KSeF": one host run per ticked invoice in the list's order that passes the checks,
    // then the accepted invoices' files move to the sent folder (bbPrzekazDoKsefClick).
    void przekazZaznaczone();
    // "Przekaż wszystkie do KSeF": every invoice of the list, as above, after the question how many will go
    // (bbPrzekazAllDoKsefClick).
    void przekazWszystkie();
    void przekaz(const QList<int>& wiersze, bool wszystkie);
    // "Podgląd ": the current invoice as PDF, without KSeF number and link (bbPodgDolWysyluClick).
    void podgladPdf();
    // "Błędy" and a double click: every finding of the current invoice's check.
    void pokazBledy();
    // The module's name for its number (dbgDoWysyluColGetText); the check's outcome in "Kontrola".
    QString tekstKomorki(const GridColumn& kolumna, int wiersz, const QString& tekst) const;

    InvoiceChecker::Context kontekstKontroli() const;
    QString folderSchematow() const;
    const InvoiceCheck* kontrolaWiersza(int wiersz) const;
    // The files of the rows, checked now, and duplicates looked for among every listed invoice; the results also
    // replace those the column shows.
    QList<InvoiceCheck> sprawdzTeraz(const QList<int>& wiersze);
    void zatrzymajKontrole();
    void przyjmijWynik(int pokolenie, const InvoiceCheck& wynik);
    void przyjmijWszystkie(int pokolenie, const QList<InvoiceCheck>& wyniki);
    void odswiezKolumneKontroli();

    DataModule& m_dm;
    HostRunner& m_host;
    QPushButton* m_przekazWszystkie = nullptr;
    QPushButton* m_przekazZaznaczone = nullptr;
    QPushButton* m_podgladPdf = nullptr;
    QPushButton* m_bledy = nullptr;
    QTimer* m_odswiezenie = nullptr;

    QHash<QString, InvoiceCheck> m_kontrola; // by file name (InvoiceFN)
    std::thread m_watek;
    std::atomic<bool> m_przerwij{false};
    bool m_trwa = false;
    int m_pokolenie = 0; // results of an earlier run are no longer wanted
};

} // namespace kovrel
