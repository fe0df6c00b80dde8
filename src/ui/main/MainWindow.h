#pragma once

#include "controls/RowsModel.h"
#include "data/Query.h"
#include "hostlink/HostRunner.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;

namespace kovrel {

class DataGrid;
class PanelButton;
class DataModule;
class DateEdit;
class XmlView;

// Kovrel's main window: the purchase invoices, the invoices to send and the invoices sent, with the buttons of
// every KSeF action.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(DataModule& dm, QWidget* parent = nullptr);
    ~MainWindow() override;

    // State of the window.
    bool FScrolling = false;
    int ksefMod = 0;
    int ksefRodz = 0;
    QString NIP;
    QString PelnaNazwa;

    // Header.
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbLogin = nullptr;
    QLabel* lbLoginName = nullptr;
    QLabel* lbSesja = nullptr;
    QPushButton* bbCertyfikacje = nullptr;
    QTabWidget* PageControl1 = nullptr;

    // "Zakupowe".
    QWidget* TabSheet1 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* pPobranie = nullptr;
    DateEdit* LeData1 = nullptr;
    DateEdit* LeData2 = nullptr;
    PanelButton* pPobierzKsef = nullptr;
    QPushButton* bbAkceptujPrzekaz = nullptr;
    QPushButton* bbOdrzut = nullptr;
    QPushButton* bbPodgladXml = nullptr;
    QPushButton* bbPodgladZakupyXml = nullptr;
    QCheckBox* cbZakupyPodglXml = nullptr;
    DataGrid* dbgZakup = nullptr;
    QSplitter* Splitter2 = nullptr;
    XmlView* WebBrowser2 = nullptr;

    // "Sprzedażowe" (always hidden).
    QWidget* TabSheet2 = nullptr;
    DataGrid* dbgSprzedaz = nullptr;
    PanelButton* pPobierzUPO = nullptr;

    // "Do wysłania".
    QWidget* TabSheet3 = nullptr;
    QFrame* Panel4 = nullptr;
    QPushButton* bbPrzekazAllDoKsef = nullptr;
    QPushButton* bbPrzekazDoKsef = nullptr;
    QPushButton* bbPodgDolWysylu = nullptr;
    QCheckBox* cbPodglXml = nullptr;
    DataGrid* dbgDoWysylu = nullptr;
    QSplitter* Splitter1 = nullptr;
    XmlView* WebBrowser1 = nullptr;

    // "Wysłane".
    QWidget* TabSheet4 = nullptr;
    QFrame* Panel5 = nullptr;
    QPushButton* bbPobierzNrKsef = nullptr;
    PanelButton* pPobierzUPOwyslanych = nullptr;
    QPushButton* XFBitBtn2 = nullptr;
    QPushButton* bbPodglWyslane = nullptr;
    QCheckBox* cbWyslanePodglXml = nullptr;
    DataGrid* dbgWyslane = nullptr;
    QSplitter* Splitter4 = nullptr;
    XmlView* WebBrowser4 = nullptr;

    QTimer* TimerOdczyt = nullptr;

    // Handlers.
    void FormShow();
    void FormResize();
    void Label1DblClick();
    void cbPodglXmlClick();
    void cbWyslanePodglXmlClick();
    void cbZakupyPodglXmlClick();
    void zamknijPodgladZakup();
    void dbgDoWysyluCellClick();
    void dbgWyslaneCellClick();
    void sdsAfterScroll();
    void TimerOdczytTimer();
    void AppIdle();
    void pPobierzKsefClick();
    void bbPodgladXmlClick();
    void bbPodgladZakupyXmlClick();
    void XFBitBtn2Click();
    void WczytajFileWeb(const QString& sciezka);
    void WczytajFileWeb2(const QString& sciezka);
    void WczytajFileWeb4(const QString& sciezka);

    QString dbgDoWysyluColGetText(const GridColumn& kolumna, int wiersz, const QString& tekst) const;
    QString dbgWyslaneColGetText(const GridColumn& kolumna, int wiersz, const QString& tekst) const;
    QString dbgZakupColGetText(const GridColumn& kolumna, int wiersz, const QString& tekst) const;

    // Shared list behaviour.
    bool obsluzKlawiszListy(DataGrid* grid, QKeyEvent* klawisz);
    bool obsluzMyszListy(DataGrid* grid, Qt::MouseButton przycisk, QPoint punkt);
    int dopasujKolumny(DataGrid* grid);

    // Re-reads a list's statement and shows its rows.
    void odswiezListe(DataGrid* grid, Query& zapytanie);

signals:
    // Emitted at the end of the show handler (whether it completed or stopped at a failure).
    void ustawionoOkno();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void zbudujNaglowek();
    void zbudujZakupy();
    void zbudujSprzedaz();
    void zbudujDoWysylu();
    QHBoxLayout* zbudujKarteZPodgladem(QWidget*& karta, const QString& tytul, QFrame*& panel, DataGrid*& grid,
                                       const QString& nazwaListy, QSplitter*& splitter, XmlView*& widok,
                                       const QString& nazwaPodgladu);
    void zbudujWyslane();
    void podlaczListe(DataGrid* grid);
    void ustawKolumnySprzedazy();
    void ukladPodgladu(QCheckBox* pole, QSplitter* splitter, XmlView* widok, bool przeladuj);
    void pokazPodglad(QSplitter* splitter, XmlView* widok);
    void ukryjPodglad(XmlView* widok);
    void pokazKarte(QWidget* karta, bool widoczna);
    void pokazWidocznaKarte();
    void zakonczUstawianie();
    QString biezacePole(DataGrid* grid, const QString& pole) const;

    DataModule& m_dm;
    HostRunner m_host;
    bool m_pokazano = false;
    bool m_idleZaplanowany = false;
};

} // namespace kovrel
