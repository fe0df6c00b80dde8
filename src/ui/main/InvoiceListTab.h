#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QTimer;

namespace kovrel {

class DataGrid;
class ListLayoutStore;
class Query;
class XmlView;

// A tab of the main window: a panel of buttons over an invoice list, and beside the list a view of an invoice's
// XML that opens 500 pixels wide and closes out of sight. The tabs derive from it and own their buttons and the
// handlers of those buttons.
class InvoiceListTab : public QWidget
{
    Q_OBJECT
public:
    // Object names (and accessible names where a caption is not enough) of the tab's parts.
    struct Names
    {
        QString karta;
        QString panel;
        QString lista;
        QString opisListy;
        QString rozdzielacz;
        QString podglad;
        QString opisPodgladu;
    };

    static inline const QString kNieWskazano = QStringLiteral("UWAGA!\rNie wskazano faktury na liście.");
    static inline const QString kPustaLista = QStringLiteral("UWAGA!\rLista faktur jest pusta.");
    static inline const QString kNieZapisanoKolumn =
        QStringLiteral("Nie zapisano wyboru kolumn: %1.\rPo ponownym uruchomieniu lista pokaże poprzednie kolumny.");

    // The tab's caption, as its page shows it.
    QString tytul() const { return m_tytul; }
    int dopasujKolumny();
    // The columns the user chooses with a right click on the list's title row are kept in the store, under the
    // list's name, and shown so again by przywrocKolumny (once the list has its columns).
    void ustawUkladyList(ListLayoutStore* uklady) { m_uklady = uklady; }
    void przywrocKolumny();

    // "Eksport": the list as the user sees it into a CSV file the user picks.
    void eksportCsv();
    // "Eksport": the files of the invoices shown (XML, PDF, UPO) copied into a folder the user picks, for the
    // month's archive, each under a name that ends with its extension (nazwaKopiiDoArchiwum); a file of the same
    // name already there is never overwritten.
    void eksportPlikow();
    // Where the last folder chosen for an export is kept for the session (not owned; nullptr: the tab's own), so
    // that the window's tabs share it: the next export starts where the last one went, whichever list it was on.
    // Until one is chosen, exports start in the user's documents.
    void ustawFolderEksportu(QString* folder);

signals:
    // The wheel turned over the list.
    void kolkoNadLista();

protected:
    InvoiceListTab(const QString& tytul, const Names& nazwy, QWidget* parent);

    QFrame* panel() const { return m_panel; }
    // The panel's row of controls, left to right.
    QHBoxLayout* rzadPanelu() const { return m_rzad; }
    DataGrid* lista() const { return m_lista; }

    // Shows the list's rows (after the list was read again, too).
    void pokazWiersze(const Query& zapytanie);
    // The current row's value of a field; empty without a current row.
    QString biezacePole(const QString& pole) const;
    // The field that tells one invoice of the list from another when the list is read again (a file name, a KSeF
    // number); without one no tick outlives a reading again.
    void ustawPoleKlucza(const QString& pole) { m_poleKlucza = pole; }
    // Which ticks a reading again gives back to the rows still in the list: all of them (the list is only brought
    // up to date), or only those the filter hides (after an action on the ticked rows the filter showed: those
    // were the action's, and come back unticked; the user's other choice waits for later).
    enum class KeptTicks { Wszystkie, Ukryte };
    // Reads the list again with czytanie, which shows the rows read anew (and so clears every tick), and ticks
    // again the rows kept.
    void czytajPonownie(const std::function<void()>& czytanie, KeptTicks zostaja);
    // The ticked rows an action on ticked rows works on: those the filter shows (ascending source rows). When the
    // filter hides ticked rows the user is told so and asked whether to go on with the shown ones; nothing when
    // the action is to stop (the user said no, or every ticked row is hidden).
    std::optional<QList<int>> zaznaczoneDoAkcji();
    // True when the list has a current row; otherwise the user is told why the action has nothing to work on.
    bool sprawdzBiezacy() const;

    // The files on disk of the row's invoice, for the archive copy; none when it has none yet.
    virtual QStringList plikiWiersza(int wiersz) const;
    // How a summary names the row's invoice.
    virtual QString opisWiersza(int wiersz) const;

    void otworzPodglad();
    void zamknijPodglad();
    // The XML view is open (on its tab, whether or not the tab is in sight).
    bool podgladOtwarty() const;
    // The XML view follows the current row however it got there (mouse, keys, search, a list read again): called
    // with the view open, once the moves of one turn of the event loop are over.
    virtual void podgladZaBiezacym() {}
    XmlView* podglad() const { return m_podglad; }
    // Shows the file in the XML view (WczytajFileWeb); the window handles what is pending once, so the view has
    // started before the caller goes on.
    void wczytajPlik(const QString& sciezka);

private:
    // Where an export's dialog starts: the last folder chosen this session, else the user's documents (else the
    // home folder), whichever is there.
    QString folderEksportu() const;

    QString m_tytul;
    QPushButton* m_eksport = nullptr;
    QString m_wlasnyFolderEksportu;
    QString* m_folderEksportu = &m_wlasnyFolderEksportu;
    QFrame* m_panel = nullptr;
    QHBoxLayout* m_rzad = nullptr;
    DataGrid* m_lista = nullptr;
    QSplitter* m_rozdzielacz = nullptr;
    XmlView* m_podglad = nullptr;
    QTimer* m_podazanie = nullptr;
    ListLayoutStore* m_uklady = nullptr;
    QString m_poleKlucza;
};

} // namespace kovrel
