#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QSplitter;
class QTimer;

namespace kovrel {

class DataGrid;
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

    // The tab's caption, as its page shows it.
    QString tytul() const { return m_tytul; }
    int dopasujKolumny();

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
    // True when the list has a current row; otherwise the user is told why the action has nothing to work on.
    bool sprawdzBiezacy() const;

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
    QString m_tytul;
    QFrame* m_panel = nullptr;
    QHBoxLayout* m_rzad = nullptr;
    DataGrid* m_lista = nullptr;
    QSplitter* m_rozdzielacz = nullptr;
    XmlView* m_podglad = nullptr;
    QTimer* m_podazanie = nullptr;
};

} // namespace kovrel
