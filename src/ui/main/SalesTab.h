#pragma once

#include <QWidget>

namespace kovrel {

class DataGrid;
class PanelButton;
class SalesList;

// "Sprzedażowe": the company's sales invoices known to KSeF. The window keeps this tab hidden, so nothing on it can
// be reached; its button is in place but not built.
class SalesTab : public QWidget
{
    Q_OBJECT
public:
    explicit SalesTab(SalesList& sprzedaz, QWidget* parent = nullptr);

    QString tytul() const;
    void pokazListe();
    int dopasujKolumny();

private:
    SalesList& m_sprzedaz;
    PanelButton* m_pobierzUpo = nullptr;
    DataGrid* m_lista = nullptr;
};

} // namespace kovrel
