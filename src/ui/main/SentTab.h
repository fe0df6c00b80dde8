#pragma once

#include "RegisterListTab.h"

class QPushButton;

namespace kovrel {

class DataModule;
class HostRunner;
class PdfBatch;
class PanelButton;

// "Wysłane": the outgoing invoices KSeF has accepted, their files in the sent folder. Fetches their KSeF numbers
// and the UPO of the ticked ones through the host, and shows an invoice or its UPO as PDF.
class SentTab : public RegisterListTab
{
    Q_OBJECT
public:
    SentTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent = nullptr);

    static inline const QString kBrakPliku = QStringLiteral("UWAGA!\rBrak pliku xml dokumentu wysłanego.");
    static inline const QString kNicNieZaznaczono =
        QStringLiteral("UWAGA!\rNie zaznaczono żadnej faktury.\rZaznacz w kolumnie \"Sel.\" faktury, których UPO "
                       "chcesz pobrać.");
    static inline const QString kMaUpo = QStringLiteral("UWAGA!\rZaznaczona faktura ma już pobrane UPO.");
    static inline const QString kMajaUpo = QStringLiteral("UWAGA!\rZaznaczone faktury mają już pobrane UPO.");
    static inline const QString kWszystkieZNumerami = QStringLiteral("Wszystkie wysłane faktury mają numery KSeF.");

protected:
    // A sent file lies under its name and KSeF number, or under its plain name when it was moved before the number
    // was known; or still in the handed-over folder when it could not be moved.
    QString plikBiezacy() const override;
    // The sent file and its PDF, and the UPO and its PDF.
    QStringList plikiWiersza(int wiersz) const override;

private:
    // "Pobierz numery KSeF": one host run for every sent invoice, then the list read again (bbPobierzNrKsefClick).
    void pobierzNumeryKsef();
    // "Pobierz UPO dla zaznaczonych": one host run per ticked invoice without a UPO, in the list's order, each
    // receipt made into a PDF (pPobierzUPOwyslanychClick).
    void pobierzUpoZaznaczonych();
    // "Podgląd UPO": the current invoice's UPO as PDF, made from its XML when missing.
    void podgladUpo();
    // "Podgląd faktury": the current invoice as PDF with its KSeF number and link (bbPodglWyslaneClick).
    void podgladFaktury();
    // How the UPO summary names an invoice: its number, buyer and issue date, and its KSeF number (its file name
    // while it has none), so that two rows never read the same.
    QString nazwaWPodsumowaniu(int wiersz) const;
    // "Tak" for a fetched UPO, the module's name for its number (dbgWyslaneColGetText).
    QString tekstKomorki(const GridColumn& kolumna, const QString& tekst) const;

    DataModule& m_dm;
    HostRunner& m_host;
    PdfBatch& m_pdf;
    QPushButton* m_pobierzNumery = nullptr;
    PanelButton* m_pobierzUpo = nullptr;
    QPushButton* m_podgladUpo = nullptr;
    QPushButton* m_podgladFaktury = nullptr;
};

} // namespace kovrel
