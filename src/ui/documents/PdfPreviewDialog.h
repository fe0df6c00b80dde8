#pragma once

#include "PdfPageView.h"

#include <QDialog>
#include <QPrinter>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QModelIndex;
class QPdfBookmarkModel;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QSpinBox;
class QToolBar;
class QToolButton;
class QTreeView;
class QWidget;

namespace kovrel {

class SearchBar;

// Modal preview of one PDF file: print, open, save, export, zoom, find, outline, page set-up and page navigation;
// the pages themselves cannot be edited. Every file name is chosen through the dialog seam.
class PdfPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kNazwaPodgladu = QStringLiteral("Podgląd");

    enum class WindowMode {
        Zmaksymalizowane, // every page as wide as the one before: maximised, with the zoom button
        SzerokoscStrony,  // widths change from page to page: page-width zoom, not maximised, no zoom button
    };

    // The window mode a document asks for (an empty document counts as uniform).
    static WindowMode trybOkna(const QPdfDocument& dokument);
    // Caption of the preview: its name, a space and the title in double quotes.
    static QString tytulOkna(const QString& tytul);

    explicit PdfPreviewDialog(QWidget* parent = nullptr);
    ~PdfPreviewDialog() override;

    // Loads the file and sets the caption and the window mode; false when the file cannot be loaded.
    bool wczytaj(const QString& sciezka, const QString& tytul);

    QPdfDocument* dokument() const { return m_dokument; }
    PdfPageView* widok() const { return m_widok; }
    QPdfSearchModel* modelWyszukiwania() const { return m_modelSzukania; }
    WindowMode tryb() const { return m_tryb; }
    bool przyciskSkaliWidoczny() const;
    QString sciezka() const { return m_sciezka; }
    int biezacaStrona() const;
    int biezacyWynik() const { return m_wynik; }
    int liczbaWynikow() const;

    // Renders the pages of the printer's range into the printer, each scaled to fit its paper.
    bool drukuj(QPrinter& drukarka);

public Q_SLOTS:
    void szukaj(const QString& tekst);
    void nastepnyWynik();
    void poprzedniWynik();
    void idzDoStrony(int strona);
    // Copies the PDF to a file chosen through the dialog seam; false when cancelled or failed.
    bool zapiszJako();
    // Saves the PDF, or its pages as PNG images, under a name chosen through the dialog seam.
    bool eksportuj();
    bool otworz();

private:
    void zbudujPasek();
    void zbudujSzukanie();
    void ustawTryb(WindowMode tryb);
    // Sizes the window to the screen; false when a page at its natural size is wider than the window can be.
    bool dopasujDoEkranu();
    void ustawSkale(double skala);
    void odswiezSkale();
    void odswiezStrone();
    void odswiezWyniki();
    void pokazWynik(int indeks);
    void skokDoZakladki(const QModelIndex& indeks);
    void drukujZOknem();
    void ustawieniaStrony();
    QPrinter& drukarka();
    bool eksportujObrazy(const QString& cel);

    QPdfDocument* m_dokument = nullptr;
    PdfPageView* m_widok = nullptr;
    QPdfSearchModel* m_modelSzukania = nullptr;
    QPdfBookmarkModel* m_modelZakladek = nullptr;
    QTreeView* m_spis = nullptr;
    QToolBar* m_pasek = nullptr;
    SearchBar* m_pasekSzukania = nullptr;
    QToolButton* m_przyciskSkali = nullptr;
    QAction* m_akcjaSkali = nullptr;
    QAction* m_akcjaPowieksz = nullptr;
    QAction* m_akcjaPomniejsz = nullptr;
    QAction* m_akcjaSzukaj = nullptr;
    QAction* m_akcjaSpis = nullptr;
    QSpinBox* m_numerStrony = nullptr;
    QLabel* m_liczbaStron = nullptr;
    std::unique_ptr<QPrinter> m_drukarka; // made on first use: finding the printers takes a while
    QString m_sciezka;
    WindowMode m_tryb = WindowMode::Zmaksymalizowane;
    int m_wynik = -1;
};

} // namespace kovrel
