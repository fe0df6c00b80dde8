#pragma once

#include <QModelIndex>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTreeView;

namespace kovrel {

class SearchBar;
class XmlTreeModel;

// Shows an XML file the way a browser's XML display does: a collapsible, coloured tree of elements with their
// attributes and text, opened fully; Ctrl+F searches it. The file is read afresh on every navigation.
class XmlView : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kPrefiksAdresu = QStringLiteral("file://");
    static inline const QString kBrakPliku = QStringLiteral("Nie można odnaleźć pliku");

    explicit XmlView(QWidget* parent = nullptr);

    // Loads the file of a "file://" address (the path follows exactly as given, backslashes and all; "file:///"
    // before a drive letter is accepted too). Never throws and never shows a dialog: a missing file gives the
    // not-found page, a malformed one the parse error with its raw text.
    void nawiguj(const QString& adres);
    QString biezacyAdres() const { return m_adres; }
    // A note in place of a file (the address is then empty), for a row whose file is not at hand.
    void pokazUwage(const QString& tekst);
    bool pokazujeUwage() const;
    QString tekstUwagi() const;
    static QString sciezkaZAdresu(const QString& adres);

    int liczbaElementow() const;
    bool pokazujeBrakPliku() const;
    bool pokazujeBladSkladni() const;
    QString bladSkladni() const { return m_bladSkladni; }
    // The file's text as shown under a parse error.
    QString surowyTekst() const;
    QTreeView* drzewo() const { return m_drzewo; }
    XmlTreeModel* model() const { return m_model; }
    // The document's root element, or an invalid index.
    QModelIndex korzen() const;
    QLineEdit* poleSzukania() const;
    bool szukanieWidoczne() const;

public Q_SLOTS:
    void pokazSzukanie();
    void ukryjSzukanie();
    // Selects the next (or previous) row whose text contains the search text, wrapping round; false when none.
    bool szukajNastepny();
    bool szukajPoprzedni();

private:
    void wyczysc();
    void pokazBrakPliku(const QString& sciezka);
    void pokazBlad(const QString& opis, const QByteArray& tresc);
    bool szukaj(bool wprzod);

    QStackedWidget* m_strony = nullptr;
    QTreeView* m_drzewo = nullptr;
    XmlTreeModel* m_model = nullptr;
    QWidget* m_stronaBraku = nullptr;
    QLabel* m_sciezkaBraku = nullptr;
    QLabel* m_uwaga = nullptr;
    QWidget* m_stronaBledu = nullptr;
    QLabel* m_opisBledu = nullptr;
    QPlainTextEdit* m_surowyTekst = nullptr;
    SearchBar* m_pasekSzukania = nullptr;
    QString m_adres;
    QString m_bladSkladni;
};

} // namespace kovrel
