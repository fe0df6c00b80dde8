#pragma once

#include "RegisterListTab.h"
#include "checks/InvoiceCheck.h"
#include "checks/InvoiceChecker.h"
#include "hostlink/OutgoingSend.h"

#include <QHash>

#include <atomic>
#include <thread>

class QPushButton;
class QTimer;

namespace kovrel {

class DataModule;
class HostRunner;
class PdfBatch;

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
    ToSendTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent = nullptr);
    ~ToSendTab() override;

    static inline const QString kNicNieZaznaczono =
        QStringLiteral("UWAGA!\rNie zaznaczono żadnej faktury do wysłania.\rZaznacz faktury w kolumnie \"Sel.\" "
                       "(spacja, kliknięcie) albo użyj przycisku \"Przekaż wszystkie do KSeF\".");
    static inline const QString kPustaListaDoWyslania = QStringLiteral("UWAGA!\rBrak faktur do wysłania.");
    // The status of an invoice KSeF refused, followed by the reason's first part and its code when it has one.
    static inline const QString kOdrzucona = QStringLiteral("Odrzucona");
    // Texts of the column "Kontrola".
    static inline const QString kOk = QStringLiteral("OK");
    static inline const QString kSprawdzanie = QStringLiteral("Sprawdzanie…");
    static inline const QString kTytulBledow = QStringLiteral("Kontrola faktury");
    // The batch's closing message names the invoices the checks held back under this heading.
    static inline const QString kWstrzymane = QStringLiteral("Nie przekazano do KSeF (kontrola przed wysłaniem):");

    // The short form of the host's reason that the status column shows: its description up to the code ("Błąd
    // weryfikacji semantyki dokumentu faktury. (kod 450)"), or its first sentence.
    static QString krotkiPowod(const QString& opis);

    // Checks every listed invoice off this thread; a check still running for an earlier list is stopped first. Done
    // each time the list shows rows read anew.
    void rozpocznijKontrole();
    // True while the checks of the list run off this thread.
    bool kontrolaTrwa() const { return m_trwa; }

protected:
    // The handed-over file and the preview PDF made of it.
    QStringList plikiWiersza(int wiersz) const override;

signals:
    // A batch has ended and this list has been read again: the sent list is to be read again, and shown when KSeF
    // accepted any invoice.
    void wyslano(bool przyjeto);
    // Every listed invoice's check is in (duplicates included).
    void sprawdzono();

protected:
    void poPokazaniuWierszy() override { rozpocznijKontrole(); }

private:
    // "Przekaż zaznaczone do KSeF": one host run per ticked invoice in the list's order that passes the checks,
    // then the accepted invoices' files move to the sent folder (bbPrzekazDoKsefClick).
    void przekazZaznaczone();
    // "Przekaż wszystkie do KSeF": every invoice of the list, as above, after the question how many will go
    // (bbPrzekazAllDoKsefClick).
    void przekazWszystkie();
    void przekaz(const QList<int>& wiersze, bool wszystkie);
    // After a send: the fingerprint of each file the host refused is kept, so that the next start, which lists the
    // same files again, keeps the reason while the file is unchanged; the others are forgotten.
    void zapamietajOdmowy(const QStringList& pliki);
    // "Podgląd ": the current invoice as PDF, without KSeF number and link (bbPodgDolWysyluClick).
    void podgladPdf();
    // "Wydruk offline": the current invoice as PDF with both verification codes of an invoice issued offline, KOD I
    // over "OFFLINE" (or its KSeF number) and KOD II signed with the session's verification record.
    void wydrukOffline();
    // "Błędy" and a double click: every finding of the current invoice's check.
    void pokazBledy();
    // The module's name for its number (dbgDoWysyluColGetText), the status of a refused invoice, and the check's
    // outcome in "Kontrola".
    QString tekstKomorki(const GridColumn& kolumna, int wiersz, const QString& tekst) const;
    // What the user is told at the end of a batch: what the host did, and what the checks held back.
    void pokazPodsumowanie(const OutgoingSend::Summary& wynik, const QHash<QString, QString>& nazwy,
                           const QList<std::pair<QString, QString>>& wstrzymane, int wszystkich) const;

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
    PdfBatch& m_pdf;
    QPushButton* m_przekazWszystkie = nullptr;
    QPushButton* m_przekazZaznaczone = nullptr;
    QPushButton* m_podgladPdf = nullptr;
    QPushButton* m_wydrukOffline = nullptr;
    QPushButton* m_bledy = nullptr;
    QTimer* m_odswiezenie = nullptr;

    QHash<QString, InvoiceCheck> m_kontrola; // by file name (InvoiceFN)
    std::thread m_watek;
    std::atomic<bool> m_przerwij{false};
    bool m_trwa = false;
    int m_pokolenie = 0; // results of an earlier run are no longer wanted
};

} // namespace kovrel
