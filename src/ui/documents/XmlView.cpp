/*
 * Loads an XML file into a tree and shows the outcome on one of four stacked pages: the tree, a
 * not-found page, an error page with the raw text, or a plain note. Both nawiguj() and
 * pokazUwage() run wyczysc() before filling a page, so nothing from the previous document lingers.
 * Which page is on top is the only record of the outcome, and the pokazuje...() queries read it
 * from there. Searching walks the model's flat node arrays and starts from the tree's current
 * index, so no separate search position is kept.
 */
#include "XmlView.h"
#include "XmlTreeModel.h"

#include "controls/SearchBar.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTreeView>
#include <QVBoxLayout>

#include <vector>

namespace kovrel {

namespace {

const QString kBladSkladni = QStringLiteral("Błąd w pliku XML: ");
const QString kNieOdczytano = QStringLiteral("Nie można odczytać pliku: ");

// Decodes by the encoding Qt detects from the leading bytes, such as a byte order mark, and falls
// back to UTF-8. An encoding named in the XML declaration is not consulted, since this text is
// shown when the parser has already given up.
QString tekstSurowy(const QByteArray& tresc)
{
    const auto kodowanie = QStringConverter::encodingForData(tresc);
    QStringDecoder dekoder(kodowanie.value_or(QStringConverter::Utf8));
    return dekoder.decode(tresc);
}

} // namespace

XmlView::XmlView(QWidget* parent) : QWidget(parent)
{
    m_model = new XmlTreeModel(this);
    m_drzewo = new QTreeView(this);
    m_drzewo->setModel(m_model);
    // Lets the view measure one row and reuse its height, which keeps expandAll() affordable on
    // large documents.
    m_drzewo->setUniformRowHeights(true);
    m_drzewo->setSelectionMode(QAbstractItemView::SingleSelection);
    m_drzewo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_drzewo->header()->setStretchLastSection(true);

    m_stronaBraku = new QWidget(this);
    {
        auto* uklad = new QVBoxLayout(m_stronaBraku);
        auto* tytul = new QLabel(kBrakPliku, m_stronaBraku);
        QFont czcionka = tytul->font();
        czcionka.setPointSizeF(czcionka.pointSizeF() * 1.6);
        tytul->setFont(czcionka);
        m_sciezkaBraku = new QLabel(m_stronaBraku);
        m_sciezkaBraku->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_sciezkaBraku->setWordWrap(true);
        uklad->addWidget(tytul);
        uklad->addWidget(m_sciezkaBraku);
        uklad->addStretch(1);
    }

    m_stronaBledu = new QWidget(this);
    {
        auto* uklad = new QVBoxLayout(m_stronaBledu);
        m_opisBledu = new QLabel(m_stronaBledu);
        m_opisBledu->setWordWrap(true);
        m_opisBledu->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_opisBledu->setStyleSheet(QStringLiteral("color: #b00000;"));
        m_surowyTekst = new QPlainTextEdit(m_stronaBledu);
        m_surowyTekst->setReadOnly(true);
        m_surowyTekst->setLineWrapMode(QPlainTextEdit::NoWrap);
        uklad->addWidget(m_opisBledu);
        uklad->addWidget(m_surowyTekst, 1);
    }

    m_uwaga = new QLabel(this);
    m_uwaga->setObjectName(QStringLiteral("uwagaPodgladu"));
    m_uwaga->setWordWrap(true);
    m_uwaga->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_uwaga->setMargin(12);

    // The first widget added becomes the current one, so an empty tree shows until something is
    // loaded.
    m_strony = new QStackedWidget(this);
    m_strony->addWidget(m_drzewo);
    m_strony->addWidget(m_stronaBraku);
    m_strony->addWidget(m_stronaBledu);
    m_strony->addWidget(m_uwaga);

    m_pasekSzukania = new SearchBar(this);
    connect(m_pasekSzukania, &SearchBar::szukaj, this, [this](const QString&, bool wPrzod, bool odBiezacej) {
        // Typing searches again from the top, so the first match of the text typed so far is shown.
        if (odBiezacej)
            m_drzewo->setCurrentIndex(QModelIndex());
        szukaj(wPrzod);
    });
    connect(m_pasekSzukania, &SearchBar::zamknij, this, &XmlView::ukryjSzukanie);
    m_pasekSzukania->hide();

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(m_pasekSzukania);
    uklad->addWidget(m_strony, 1);

    auto* skrotSzukaj = new QShortcut(QKeySequence::Find, this);
    // The shortcut fires only while the focus is in this view or one of its children, so it leaves
    // the rest of the window alone.
    skrotSzukaj->setContext(Qt::WidgetWithChildrenShortcut);
    connect(skrotSzukaj, &QShortcut::activated, this, &XmlView::pokazSzukanie);
}

QString XmlView::sciezkaZAdresu(const QString& adres)
{
    if (!adres.startsWith(kPrefiksAdresu, Qt::CaseInsensitive))
        return adres;
    QString sciezka = adres.mid(kPrefiksAdresu.size());
    // "file:///C:/..." is the usual spelling of a Windows path as an address.
    static const QRegularExpression kDysk(QStringLiteral("^/[A-Za-z]:[/\\\\]"));
    if (kDysk.match(sciezka).hasMatch())
        sciezka.remove(0, 1);
    return sciezka;
}

void XmlView::nawiguj(const QString& adres)
{
    // Whatever goes wrong while loading stays inside the view, as a browser view's own page would.
    try {
        // Stored before loading, so biezacyAdres() names the requested file even when it turns out
        // missing or malformed.
        m_adres = adres;
        wyczysc();
        const QString sciezka = sciezkaZAdresu(adres);
        QFile plik(sciezka);
        // isFile() is also false for a directory, which therefore gets the not-found page.
        if (sciezka.isEmpty() || !QFileInfo(sciezka).isFile()) {
            pokazBrakPliku(sciezka);
            return;
        }
        if (!plik.open(QIODevice::ReadOnly)) {
            // There are no contents to show here, so the raw text stays empty; m_bladSkladni stays
            // empty too, as only the parser fills it.
            pokazBlad(kNieOdczytano + plik.errorString(), {});
            return;
        }
        const QByteArray tresc = plik.readAll();
        plik.close();
        XmlTreeModel::Tree drzewo;
        if (!XmlTreeModel::wczytaj(tresc, m_drzewo->font(), m_drzewo->indentation(), drzewo, m_bladSkladni)) {
            pokazBlad(kBladSkladni + m_bladSkladni, tresc);
            return;
        }
        // Must be read before the tree is moved into the model below. Two average characters are
        // added as slack: a measured 200 pixels with 7-pixel characters gives 214.
        const int szerokosc = drzewo.szerokoscNazw + 2 * QFontMetrics(m_drzewo->font()).averageCharWidth();
        m_model->ustaw(std::move(drzewo));
        // Expansion applies to the rows present now, so it has to follow ustaw().
        m_drzewo->expandAll();
        m_drzewo->setColumnWidth(XmlTreeModel::KolumnaNazwa, szerokosc);
        m_strony->setCurrentWidget(m_drzewo);
    } catch (...) {
        wyczysc();
    }
}

// Resets the model, the error texts and the search bar's result state. The address, the search
// text and the page on top are left to the callers.
void XmlView::wyczysc()
{
    m_model->wyczysc();
    m_bladSkladni.clear();
    m_surowyTekst->clear();
    m_pasekSzukania->pokazWynik(true);
}

void XmlView::pokazBrakPliku(const QString& sciezka)
{
    m_sciezkaBraku->setText(sciezka);
    m_strony->setCurrentWidget(m_stronaBraku);
}

void XmlView::pokazBlad(const QString& opis, const QByteArray& tresc)
{
    m_opisBledu->setText(opis);
    m_surowyTekst->setPlainText(tekstSurowy(tresc));
    m_strony->setCurrentWidget(m_stronaBledu);
}

void XmlView::pokazUwage(const QString& tekst)
{
    m_adres.clear();
    wyczysc();
    m_uwaga->setText(tekst);
    m_strony->setCurrentWidget(m_uwaga);
}

bool XmlView::pokazujeUwage() const
{
    return m_strony->currentWidget() == m_uwaga;
}

QString XmlView::tekstUwagi() const
{
    return pokazujeUwage() ? m_uwaga->text() : QString();
}

bool XmlView::pokazujeBrakPliku() const
{
    return m_strony->currentWidget() == m_stronaBraku;
}

bool XmlView::pokazujeBladSkladni() const
{
    // A file that exists but cannot be opened shares this page, so true does not by itself mean a
    // syntax error.
    return m_strony->currentWidget() == m_stronaBledu;
}

QString XmlView::surowyTekst() const
{
    return m_surowyTekst->toPlainText();
}

int XmlView::liczbaElementow() const
{
    return m_model->drzewo().liczbaElementow;
}

// Comments and processing instructions may stand beside the root element at the top level, so the
// row's kind is checked instead of taking row 0.
QModelIndex XmlView::korzen() const
{
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QModelIndex indeks = m_model->index(i, 0);
        if (indeks.data(XmlTreeModel::RolaRodzaju).toInt() == XmlTreeModel::Element)
            return indeks;
    }
    return {};
}

// Searching ------------------------------------------------------------------------------------------------------

QLineEdit* XmlView::poleSzukania() const
{
    return m_pasekSzukania->pole();
}

void XmlView::pokazSzukanie()
{
    m_pasekSzukania->show();
    poleSzukania()->setFocus();
    // With the old text selected, typing replaces it at once.
    poleSzukania()->selectAll();
}

void XmlView::ukryjSzukanie()
{
    m_pasekSzukania->hide();
    m_drzewo->setFocus();
}

bool XmlView::szukanieWidoczne() const
{
    // isVisible() would also be false whenever the view itself is not on screen; isHidden()
    // reflects only whether the bar was hidden.
    return !m_pasekSzukania->isHidden();
}

bool XmlView::szukajNastepny()
{
    return szukaj(true);
}

bool XmlView::szukajPoprzedni()
{
    return szukaj(false);
}

// Node numbers run in document order, which is the order of the rows in the fully opened tree.
bool XmlView::szukaj(bool wprzod)
{
    const QString tekst = poleSzukania()->text();
    // Clears an earlier "not found" state first, so an empty search text does not keep it.
    m_pasekSzukania->pokazWynik(true);
    if (tekst.isEmpty())
        return false;
    const XmlTreeModel::Tree& d = m_model->drzewo();
    const int n = d.rozmiar() - 1; // node 0 is the document
    if (n <= 0)
        return false;
    const int biezacy = m_model->wezel(m_drzewo->currentIndex()); // 0: none
    // With n = 5 and node 5 current, the first forward step gives (5 - 1 + 1 + 5) % 5 + 1 = 1;
    // backwards from node 1 it gives (0 - 1 + 5) % 5 + 1 = 5. With no current node the search
    // starts at 1 going forward and at n going back. The current node is tried last, at krok = n,
    // so a sole match is found again.
    for (int krok = 1; krok <= n; ++krok) {
        // nodes 1..n, stepping round from the current one
        const int w =
            wprzod ? (biezacy - 1 + krok + n) % n + 1 : ((biezacy == 0 ? n : biezacy - 1) - krok % n + n) % n + 1;
        if (d.nazwa[size_t(w)].contains(tekst, Qt::CaseInsensitive) ||
            d.wartosc[size_t(w)].contains(tekst, Qt::CaseInsensitive)) {
            const QModelIndex indeks = m_model->indeksWezla(w);
            // The match becomes the current index, which is where the next search continues.
            m_drzewo->setCurrentIndex(indeks);
            m_drzewo->scrollTo(indeks, QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    m_pasekSzukania->pokazWynik(false);
    return false;
}

} // namespace kovrel
