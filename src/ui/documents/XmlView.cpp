#include "XmlView.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <vector>

namespace kovrel {

namespace {

const QString kBladSkladni = QStringLiteral("Błąd w pliku XML: ");
const QString kNieOdczytano = QStringLiteral("Nie można odczytać pliku: ");
const QString kNieZnaleziono = QStringLiteral("Nie znaleziono");

// The colours of a browser's XML display: tags, attribute names, attribute values, text, comments.
const QColor kKolorZnacznika(0x88, 0x12, 0x80);
const QColor kKolorAtrybutu(0x99, 0x45, 0x00);
const QColor kKolorWartosci(0x1a, 0x1a, 0xa6);
const QColor kKolorTekstu(0x00, 0x00, 0x00);
const QColor kKolorKomentarza(0x23, 0x6e, 0x25);

enum Kolumna { KolumnaNazwa = 0, KolumnaWartosc = 1 };

// A tree row shows one line: line breaks inside a text become blanks.
QString jednaLinia(QStringView tekst)
{
    QString wynik = tekst.trimmed().toString();
    for (QChar& c : wynik)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return wynik;
}

QTreeWidgetItem* nowyWiersz(XmlView::Rodzaj rodzaj, const QString& nazwa, const QColor& kolorNazwy,
                            const QString& wartosc, const QColor& kolorWartosci)
{
    auto* w = new QTreeWidgetItem;
    w->setData(KolumnaNazwa, Qt::UserRole, int(rodzaj));
    if (!nazwa.isEmpty()) {
        w->setText(KolumnaNazwa, nazwa);
        w->setForeground(KolumnaNazwa, kolorNazwy);
    }
    if (!wartosc.isEmpty()) {
        w->setText(KolumnaWartosc, wartosc);
        w->setForeground(KolumnaWartosc, kolorWartosci);
    }
    return w;
}

// One open element while the file is read: its row, the text gathered since its last child, and whether it
// already has children other than its attributes (then its text becomes rows of its own).
struct Otwarty
{
    QTreeWidgetItem* wiersz;
    QString tekst;
    bool maPotomkow = false;
};

void dodajTekstJakoWiersz(Otwarty& o)
{
    const QString tekst = jednaLinia(o.tekst);
    o.tekst.clear();
    if (tekst.isEmpty())
        return;
    o.wiersz->addChild(nowyWiersz(XmlView::Tekst, QString(), {}, tekst, kKolorTekstu));
    o.maPotomkow = true;
}

QString tekstSurowy(const QByteArray& tresc)
{
    const auto kodowanie = QStringConverter::encodingForData(tresc);
    QStringDecoder dekoder(kodowanie.value_or(QStringConverter::Utf8));
    return dekoder.decode(tresc);
}

} // namespace

XmlView::XmlView(QWidget* parent) : QWidget(parent)
{
    m_drzewo = new QTreeWidget(this);
    m_drzewo->setColumnCount(2);
    m_drzewo->setHeaderLabels({QStringLiteral("Element"), QStringLiteral("Wartość")});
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

    m_strony = new QStackedWidget(this);
    m_strony->addWidget(m_drzewo);
    m_strony->addWidget(m_stronaBraku);
    m_strony->addWidget(m_stronaBledu);

    m_pasekSzukania = new QWidget(this);
    {
        auto* uklad = new QHBoxLayout(m_pasekSzukania);
        uklad->setContentsMargins(4, 2, 4, 2);
        uklad->addWidget(new QLabel(QStringLiteral("Znajdź:"), m_pasekSzukania));
        m_poleSzukania = new QLineEdit(m_pasekSzukania);
        m_poleSzukania->setClearButtonEnabled(true);
        uklad->addWidget(m_poleSzukania, 1);
        auto* poprzedni = new QToolButton(m_pasekSzukania);
        poprzedni->setText(QStringLiteral("Poprzedni"));
        auto* nastepny = new QToolButton(m_pasekSzukania);
        nastepny->setText(QStringLiteral("Następny"));
        auto* zamknij = new QToolButton(m_pasekSzukania);
        zamknij->setText(QStringLiteral("✕"));
        zamknij->setAutoRaise(true);
        m_wynikSzukania = new QLabel(m_pasekSzukania);
        uklad->addWidget(poprzedni);
        uklad->addWidget(nastepny);
        uklad->addWidget(m_wynikSzukania);
        uklad->addWidget(zamknij);
        connect(poprzedni, &QToolButton::clicked, this, &XmlView::szukajPoprzedni);
        connect(nastepny, &QToolButton::clicked, this, &XmlView::szukajNastepny);
        connect(zamknij, &QToolButton::clicked, this, &XmlView::ukryjSzukanie);
        connect(m_poleSzukania, &QLineEdit::returnPressed, this, &XmlView::szukajNastepny);
        // Typing searches again from the top, so the first match of the text typed so far is shown.
        connect(m_poleSzukania, &QLineEdit::textEdited, this, [this] {
            m_drzewo->setCurrentItem(nullptr);
            szukajNastepny();
        });
    }
    m_pasekSzukania->hide();

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(m_pasekSzukania);
    uklad->addWidget(m_strony, 1);

    auto* skrotSzukaj = new QShortcut(QKeySequence::Find, this);
    skrotSzukaj->setContext(Qt::WidgetWithChildrenShortcut);
    connect(skrotSzukaj, &QShortcut::activated, this, &XmlView::pokazSzukanie);
    auto* skrotZamknij = new QShortcut(QKeySequence(Qt::Key_Escape), m_pasekSzukania);
    skrotZamknij->setContext(Qt::WidgetWithChildrenShortcut);
    connect(skrotZamknij, &QShortcut::activated, this, &XmlView::ukryjSzukanie);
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
        m_adres = adres;
        wyczysc();
        const QString sciezka = sciezkaZAdresu(adres);
        QFile plik(sciezka);
        if (sciezka.isEmpty() || !QFileInfo(sciezka).isFile()) {
            pokazBrakPliku(sciezka);
            return;
        }
        if (!plik.open(QIODevice::ReadOnly)) {
            pokazBlad(kNieOdczytano + plik.errorString(), {});
            return;
        }
        const QByteArray tresc = plik.readAll();
        plik.close();
        if (wczytajDrzewo(tresc))
            m_strony->setCurrentWidget(m_drzewo);
        else
            pokazBlad(kBladSkladni + m_bladSkladni, tresc);
    } catch (...) {
        wyczysc();
    }
}

void XmlView::wyczysc()
{
    m_drzewo->clear();
    m_liczbaElementow = 0;
    m_bladSkladni.clear();
    m_surowyTekst->clear();
    m_wynikSzukania->clear();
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

bool XmlView::pokazujeBrakPliku() const
{
    return m_strony->currentWidget() == m_stronaBraku;
}

bool XmlView::pokazujeBladSkladni() const
{
    return m_strony->currentWidget() == m_stronaBledu;
}

QString XmlView::surowyTekst() const
{
    return m_surowyTekst->toPlainText();
}

QTreeWidgetItem* XmlView::korzen() const
{
    for (int i = 0; i < m_drzewo->topLevelItemCount(); ++i)
        if (m_drzewo->topLevelItem(i)->data(KolumnaNazwa, Qt::UserRole).toInt() == Element)
            return m_drzewo->topLevelItem(i);
    return nullptr;
}

// The whole tree is built before it goes into the widget, so the view lays it out once.
bool XmlView::wczytajDrzewo(const QByteArray& tresc)
{
    QXmlStreamReader czytnik(tresc);
    // Prefixes stay as written and namespace declarations are shown among the attributes, as the file has them.
    czytnik.setNamespaceProcessing(false);
    QList<QTreeWidgetItem*> gora;
    std::vector<Otwarty> otwarte;
    int liczbaElementow = 0;
    const QFontMetrics miara(m_drzewo->font());
    const int wciecie = m_drzewo->indentation();
    int szerokoscNazw = miara.horizontalAdvance(m_drzewo->headerItem()->text(KolumnaNazwa));

    auto dodaj = [&](QTreeWidgetItem* wiersz) {
        if (otwarte.empty()) {
            gora.append(wiersz);
            return;
        }
        Otwarty& rodzic = otwarte.back();
        dodajTekstJakoWiersz(rodzic);
        rodzic.wiersz->addChild(wiersz);
        rodzic.maPotomkow = true;
    };
    auto zmierz = [&](const QString& nazwa, int glebokosc) {
        szerokoscNazw = std::max(szerokoscNazw, (glebokosc + 1) * wciecie + miara.horizontalAdvance(nazwa));
    };

    while (!czytnik.atEnd()) {
        switch (czytnik.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString nazwa = czytnik.qualifiedName().toString();
            auto* wiersz = nowyWiersz(Element, nazwa, kKolorZnacznika, QString(), {});
            const int glebokosc = int(otwarte.size());
            zmierz(nazwa, glebokosc);
            for (const QXmlStreamAttribute& a : czytnik.attributes()) {
                const QString nazwaAtrybutu = a.qualifiedName().toString();
                wiersz->addChild(
                    nowyWiersz(Atrybut, nazwaAtrybutu, kKolorAtrybutu, jednaLinia(a.value()), kKolorWartosci));
                zmierz(nazwaAtrybutu, glebokosc + 1);
            }
            dodaj(wiersz);
            otwarte.push_back({wiersz, QString(), false});
            ++liczbaElementow;
            break;
        }
        case QXmlStreamReader::EndElement: {
            Otwarty o = std::move(otwarte.back());
            otwarte.pop_back();
            // An element holding only text shows it on its own row, as a browser shows <a>text</a>.
            if (!o.maPotomkow) {
                const QString tekst = jednaLinia(o.tekst);
                if (!tekst.isEmpty()) {
                    o.wiersz->setText(KolumnaWartosc, tekst);
                    o.wiersz->setForeground(KolumnaWartosc, kKolorTekstu);
                }
            } else {
                dodajTekstJakoWiersz(o);
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (!otwarte.empty())
                otwarte.back().tekst += czytnik.text();
            break;
        case QXmlStreamReader::Comment:
            dodaj(nowyWiersz(Komentarz, QStringLiteral("<!--"), kKolorKomentarza, jednaLinia(czytnik.text()),
                             kKolorKomentarza));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            dodaj(nowyWiersz(Instrukcja, QStringLiteral("<?") + czytnik.processingInstructionTarget().toString(),
                             kKolorKomentarza, jednaLinia(czytnik.processingInstructionData()), kKolorKomentarza));
            break;
        default:
            break;
        }
    }
    if (czytnik.hasError() || liczbaElementow == 0) {
        qDeleteAll(gora);
        m_bladSkladni = czytnik.hasError()
                            ? QStringLiteral("%1 (wiersz %2, kolumna %3)")
                                  .arg(czytnik.errorString())
                                  .arg(czytnik.lineNumber())
                                  .arg(czytnik.columnNumber())
                            : QStringLiteral("brak elementu głównego");
        return false;
    }
    m_drzewo->addTopLevelItems(gora);
    m_drzewo->expandAll();
    m_drzewo->setColumnWidth(KolumnaNazwa, szerokoscNazw + 2 * miara.averageCharWidth());
    m_liczbaElementow = liczbaElementow;
    return true;
}

// Searching ------------------------------------------------------------------------------------------------------

void XmlView::pokazSzukanie()
{
    m_pasekSzukania->show();
    m_poleSzukania->setFocus();
    m_poleSzukania->selectAll();
}

void XmlView::ukryjSzukanie()
{
    m_pasekSzukania->hide();
    m_drzewo->setFocus();
}

bool XmlView::szukanieWidoczne() const
{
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

bool XmlView::szukaj(bool wprzod)
{
    const QString tekst = m_poleSzukania->text();
    m_wynikSzukania->clear();
    if (tekst.isEmpty())
        return false;
    std::vector<QTreeWidgetItem*> wiersze;
    for (QTreeWidgetItemIterator it(m_drzewo); *it; ++it)
        wiersze.push_back(*it);
    const qsizetype n = qsizetype(wiersze.size());
    qsizetype biezacy = -1;
    if (QTreeWidgetItem* b = m_drzewo->currentItem())
        biezacy = std::find(wiersze.begin(), wiersze.end(), b) - wiersze.begin();
    if (biezacy >= n)
        biezacy = -1;
    for (qsizetype krok = 1; krok <= n; ++krok) {
        const qsizetype i =
            wprzod ? (biezacy + krok) % n : ((biezacy < 0 ? n : biezacy) - krok % n + n) % n;
        QTreeWidgetItem* w = wiersze[size_t(i)];
        if (w->text(KolumnaNazwa).contains(tekst, Qt::CaseInsensitive) ||
            w->text(KolumnaWartosc).contains(tekst, Qt::CaseInsensitive)) {
            m_drzewo->setCurrentItem(w);
            m_drzewo->scrollToItem(w);
            return true;
        }
    }
    m_wynikSzukania->setText(kNieZnaleziono);
    return false;
}

} // namespace kovrel
