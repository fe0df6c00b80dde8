#pragma once

#include "documents/PdfBatch.h"
#include "hostlink/HostRunner.h"

#include <QWidget>

class QTabWidget;
class QTimer;

namespace kovrel {

class DataModule;
class HeaderPanel;
class PurchaseTab;
class SalesTab;
class SentTab;
class ToSendTab;

// Kovrel's main window: the header over the pages of purchase invoices, sales invoices (always hidden), invoices
// to send and invoices sent. It owns the host runner and the PDF generator the tabs' actions go through, sets
// everything up when it is first shown, and starts the purchase download by itself once for the modules that ask
// for it. The generator starts in the background once the window is set up and ends with the window.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(DataModule& dm, QWidget* parent = nullptr);
    ~MainWindow() override;

signals:
    // Emitted at the end of the set-up (whether it completed or stopped at a failure).
    void ustawionoOkno();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The set-up when the window is first shown (FormShow).
    void przygotujOkno();
    // Step 6: the tabs the calling host module sees.
    void pokazKartyModulu(int modul);
    // Step 7: the lists of the register, after the intake of handed-over invoices.
    [[nodiscard]] Status ustawStroneSprzedazy(const QString& kseffv);
    void zakonczUstawianie();
    // Both previews of the register keep their layout and show their current file again (FormResize).
    void ukladyPodgladow();
    // The automatic purchase download (TimerOdczytTimer).
    void pobieranieStartowe();
    void pokazKarte(QWidget* karta, bool widoczna);
    void pokazWidocznaKarte();

    DataModule& m_dm;
    HostRunner m_host;
    PdfBatch m_pdf;
    HeaderPanel* m_naglowek = nullptr;
    QTabWidget* m_karty = nullptr;
    PurchaseTab* m_zakupy = nullptr;
    SalesTab* m_sprzedaz = nullptr;
    ToSendTab* m_doWysylania = nullptr;
    SentTab* m_wyslane = nullptr;
    QTimer* m_zegarOdczytu = nullptr;
    // The folder the last export of any list went to, for the session.
    QString m_folderEksportu;
    bool m_pokazano = false;
};

} // namespace kovrel
