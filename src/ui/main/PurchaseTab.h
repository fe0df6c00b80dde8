#pragma once

#include "InvoiceListTab.h"
#include "controls/RowsModel.h"

#include <vector>

class QCheckBox;
class QFrame;
class QPushButton;
template <typename T> class QFutureWatcher;

namespace kovrel {

class DataModule;
class DateEdit;
class HostRunner;
class PdfBatch;
class PanelButton;

// "Zakupowe": the purchase invoices that KSeF holds for the company, fetched for a date range, taken over (XML,
// PDF, mark) or rejected, with their PDF and XML previews.
class PurchaseTab : public InvoiceListTab
{
    Q_OBJECT
public:
    PurchaseTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent = nullptr);
    // A reading of the list still under way is stopped: nothing is left to show it.
    ~PurchaseTab() override;

    // The download range at start: the 30 days that end today. The user may choose any other range up to today.
    void ustawZakresPobrania();
    // Shows the purchase list as the host database's connect opened it. When that reads it off the window's thread,
    // the list and its actions stay disabled until the rows are in, and are shown, fitted and enabled then.
    void pokazListe();
    // True while the list is being read off the window's thread.
    bool listaWczytywana() const { return m_wczytywanie != nullptr; }
    // The calling module 44 takes invoices over into cases.
    void nazwijAkceptacjeDlaModulu44();
    // Fetches the list from KSeF for the range ("Pobierz z KSeF", pPobierzKsefClick).
    void pobierzZKsef();
    // The caption of the tab: "Zakupowe", with the number of new invoices when there are any ("Zakupowe (5 nowych)").
    QString tytulKarty() const;
    // How many invoices of the list the last fetch brought that were not seen before.
    int liczbaNowych() const;
    bool nowa(int wiersz) const { return wiersz >= 0 && wiersz < static_cast<int>(m_nowe.size()) && m_nowe[wiersz]; }

    // The status text of a new invoice.
    static inline const QString kNowa = QStringLiteral("Nowa");

    static inline const QString kPytanieOdrzucenia =
        QStringLiteral("UWAGA!!!\rWskazana faktura zostanie zaznaczona jako odrzucona. Czy chcesz zrezygnować z "
                       "wykonania tej czynności?");
    // The line that names the invoice a question or warning is about: number, seller, gross amount.
    static inline const QString kOpisFaktury = QStringLiteral("Faktura nr %1, sprzedawca: %2, brutto: %3");
    static inline const QString kJuzPrzekazana =
        QStringLiteral("UWAGA!\rWskazana faktura została już przekazana, więc nie można jej odrzucić.");
    static inline const QString kJuzOdrzucona = QStringLiteral("UWAGA!\rWskazana faktura została już odrzucona.");
    static inline const QString kNicNieZaznaczono =
        QStringLiteral("UWAGA!\rNie zaznaczono żadnej faktury.\rZaznacz w kolumnie \"Sel.\" faktury, które chcesz "
                       "przekazać.");
    // Every ticked invoice rejected: in the button's words, for one and for several.
    static inline const QString kZaznaczonaOdrzucona =
        QStringLiteral("UWAGA!\rZaznaczona faktura została odrzucona, więc nie można jej zaakceptować ani "
                       "pobrać.\rDziałanie przerwane.");
    static inline const QString kZaznaczoneOdrzucone =
        QStringLiteral("UWAGA!\rWszystkie zaznaczone faktury zostały odrzucone, więc nie można ich zaakceptować ani "
                       "pobrać.\rDziałanie przerwane.");
    static inline const QString kOdrzuconaNiePrzekazana =
        QStringLiteral("faktura odrzucona, nie można jej zaakceptować ani pobrać");
    // Closes the summary of a take-over that left invoices out.
    static inline const QString kNieprzejeteKoniec =
        QStringLiteral("Faktur tych nie oznaczono jako przekazane. Można je przekazać ponownie.");

    static inline const QString kXmlNiePobrany =
        QStringLiteral("Pliku XML tej faktury nie ma jeszcze na dysku.\nNaciśnij \"Podgląd XML\", aby pobrać go z "
                       "KSeF.");

signals:
    void zmienionoTytul(const QString& tytul);

protected:
    // The open XML view shows the current invoice's file when it is on the disk, and says how to fetch it when not
    // (a host run for every row the cursor passes would keep the window waiting).
    void podgladZaBiezacym() override;
    // The received XML and its PDF (or, before the take-over, the copy fetched for a preview, or a rejected copy).
    QStringList plikiWiersza(int wiersz) const override;
    QString opisWiersza(int wiersz) const override { return nazwaFaktury(wiersz); }

private:
    // Shows the list's rows with their marks of new invoices; after a fetch, with the rows the list had before it,
    // which tells the new ones.
    void pokazZakupy(const db::Rows* przedPobraniem = nullptr);
    // Neither date edit takes a day after today.
    void ustawGranicePobrania();
    // The rows of a reading off the window's thread are in: shown, fitted, and the list usable.
    void poWczytaniu();
    // Every action first waits for a reading under way, so that it works on the rows the user will see.
    void zaczekajNaListe();
    // "Akceptuj i pobierz zaznaczone": takes over the ticked invoices that are not rejected
    // (bbAkceptujPrzekazClick).
    void przejmijZaznaczone();
    // "Odrzuć wskazaną": marks the current invoice as rejected once the user confirms (bbOdrzutClick).
    void odrzucWskazana();
    // The list read again after a change, its columns fitted; only the rows the filter hid keep their ticks.
    void odswiezListe();
    // While the host works for this tab, none of the tab's actions can start.
    void wstrzymajAkcje(bool wstrzymaj);
    // "Podgląd ": the current invoice as PDF, made from its XML (fetched when missing) (bbPodgladXmlClick).
    void podgladPdf();
    // "Podgląd XML": the current invoice's XML beside the list (bbPodgladZakupyXmlClick).
    void podgladXml();
    // Opens or closes the XML view as the check box "Podgląd pliku XML" says (cbZakupyPodglXmlClick).
    void ukladPodgladu();
    // How a summary names the row's invoice: its number (or KSeF number) and seller.
    QString nazwaFaktury(int wiersz) const;
    // The line naming the row's invoice (kOpisFaktury).
    QString opisFaktury(int wiersz) const;
    // Texts of the status, mark and module cells (dbgZakupColGetText); a new invoice's status is "Nowa".
    QString tekstKomorki(const GridColumn& kolumna, int wiersz, const QString& tekst) const;

    DataModule& m_dm;
    HostRunner& m_host;
    PdfBatch& m_pdf;
    QFrame* m_pobranie = nullptr;
    DateEdit* m_dataOd = nullptr;
    DateEdit* m_dataDo = nullptr;
    PanelButton* m_pobierzKsef = nullptr;
    QPushButton* m_akceptuj = nullptr;
    QPushButton* m_odrzuc = nullptr;
    QPushButton* m_podgladPdf = nullptr;
    QPushButton* m_podgladXml = nullptr;
    // Never shown: it keeps whether the XML preview is open.
    QCheckBox* m_poleXml = nullptr;
    QFutureWatcher<void>* m_wczytywanie = nullptr;
    // By source row of the rows shown: new at the last fetch.
    std::vector<bool> m_nowe;
};

} // namespace kovrel
