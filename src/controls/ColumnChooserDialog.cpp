/*
 * Lets the user tick the columns to be shown and refuses to close with OK while none is ticked.
 * Both constructors fill the list first, from a string grid or from titles with flags, and then
 * call zbuduj for the layout and the signals. Each tick changed refreshes the counters. After OK
 * the caller either reads widoczne or lets zastosuj carry the ticks over to the grid, by the
 * column number each item holds.
 */
#include "ColumnChooserDialog.h"

#include "ControlsHelp.h"
#include "SortableStringGrid.h"
#include "app/Helpers.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kovrel {

namespace {

const QString kTytul = QStringLiteral("Zaznacz kolumny, które mają być widoczne");
const QString kBrakZaznaczenia = QStringLiteral("UWAGA\rBrak zaznaczenia widocznych kolumn.");
const QString kRamka = QStringLiteral("[          ]");
constexpr int kSzerokosc = 456;
constexpr int kWysokosc = 412;
constexpr int kSzerokoscPrzywroconej = 10;

// A count shown inside the bracket caption "[          ]".
QLabel* licznik(QWidget* rodzic, const QString& nazwa)
{
    auto* ramka = new QLabel(kRamka, rodzic);
    ramka->setObjectName(nazwa + QStringLiteral("Ramka"));
    // The number is a child laid over the bracket label. The function returns the number, so
    // zbuduj has to put its parentWidget into the bar.
    auto* liczba = new QLabel(ramka);
    liczba->setObjectName(nazwa);
    liczba->setAlignment(Qt::AlignCenter);
    auto* uklad = new QHBoxLayout(ramka);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(liczba);
    return liczba;
}

} // namespace

ColumnChooserDialog::ColumnChooserDialog(const SortableStringGrid& siatka, QWidget* parent) : QDialog(parent)
{
    m_lista = new QListWidget(this);
    for (int k = 1; k < siatka.colCount(); ++k) {
        auto* pozycja = new QListWidgetItem(siatka.cells(k, 0), m_lista);
        pozycja->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A width of -1 is what marks a hidden column of the string grid; zastosuj writes the same
        // value.
        pozycja->setCheckState(siatka.colWidths(k) != -1 ? Qt::Checked : Qt::Unchecked);
        // The item keeps its grid column because the numbers differ: list row 0 is grid column 1.
        pozycja->setData(Qt::UserRole, k);
    }
    zbuduj();
}

ColumnChooserDialog::ColumnChooserDialog(const QStringList& tytuly, const QList<bool>& widoczne, QWidget* parent)
    : QDialog(parent)
{
    m_lista = new QListWidget(this);
    for (qsizetype i = 0; i < tytuly.size(); ++i) {
        auto* pozycja = new QListWidgetItem(tytuly[i], m_lista);
        pozycja->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A title beyond the end of the flags counts as visible.
        pozycja->setCheckState(widoczne.value(i, true) ? Qt::Checked : Qt::Unchecked);
        // These numbers start at 0, unlike those taken from a string grid, so zastosuj fits only a
        // dialog made from a grid.
        pozycja->setData(Qt::UserRole, int(i));
    }
    zbuduj();
}

void ColumnChooserDialog::zbuduj()
{
    setWindowTitle(kTytul);
    setObjectName(QStringLiteral("ColumnChooserDialog"));
    setFixedSize(kSzerokosc, kWysokosc);
    m_lista->setObjectName(QStringLiteral("kolumny"));
    m_lista->setAccessibleName(kTytul);
    // Connected only after the constructors have filled the list. Setting a check state emits
    // itemChanged, and odswiezLiczniki would then reach for counter labels that are still null.
    connect(m_lista, &QListWidget::itemChanged, this, &ColumnChooserDialog::odswiezLiczniki);

    auto* pasek = new QHBoxLayout;
    auto* wybrano = new QLabel(QStringLiteral("WYBRANO:"), this);
    m_wybrano = licznik(this, QStringLiteral("wybrano"));
    auto* z = new QLabel(QStringLiteral("Z   "), this);
    m_wszystkie = licznik(this, QStringLiteral("wszystkie"));
    auto* pozycji = new QLabel(QStringLiteral("POZYCJI"), this);
    pasek->addWidget(wybrano);
    pasek->addWidget(m_wybrano->parentWidget());
    pasek->addWidget(z);
    pasek->addWidget(m_wszystkie->parentWidget());
    pasek->addWidget(pozycji);
    pasek->addStretch();

    m_wpis = new QPushButton(QStringLiteral("&Wpis"), this);
    m_wpis->setObjectName(QStringLiteral("wpis"));
    m_wpis->setDefault(true);
    auto* wyjscie = new QPushButton(QStringLiteral("Wyjście"), this);
    wyjscie->setObjectName(QStringLiteral("wyjscie"));
    auto* pomoc = new QPushButton(QStringLiteral("&Pomoc"), this);
    pomoc->setObjectName(QStringLiteral("pomoc"));
    // Screen readers get the caption without the ampersand that marks the shortcut key.
    for (QPushButton* b : {m_wpis, wyjscie, pomoc})
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    // Goes to the overridden accept, so Enter on this default button passes the check for ticked
    // columns as well.
    connect(m_wpis, &QPushButton::clicked, this, &ColumnChooserDialog::accept);
    connect(wyjscie, &QPushButton::clicked, this, &ColumnChooserDialog::reject);
    connect(pomoc, &QPushButton::clicked, this, [] { pokazPomoc(HelpContext::WyborKolumn); });
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_wpis);
    przyciski->addWidget(wyjscie);
    przyciski->addWidget(pomoc);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_lista, 1);
    uklad->addLayout(pasek);
    uklad->addLayout(przyciski);

    // Filling the list came before the connection, so the first numbers have to be written here.
    odswiezLiczniki();
    if (const QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

int ColumnChooserDialog::zaznaczone() const
{
    int n = 0;
    for (int i = 0; i < m_lista->count(); ++i)
        n += m_lista->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return n;
}

// The entries follow the list: entry i belongs to title i of the titles given, or to grid column i
// + 1 for a string grid.
QList<bool> ColumnChooserDialog::widoczne() const
{
    QList<bool> wynik;
    for (int i = 0; i < m_lista->count(); ++i)
        wynik << (m_lista->item(i)->checkState() == Qt::Checked);
    return wynik;
}

int ColumnChooserDialog::pozycje() const
{
    return m_lista->count();
}

void ColumnChooserDialog::odswiezLiczniki()
{
    m_wybrano->setText(QString::number(zaznaczone()));
    m_wszystkie->setText(QString::number(pozycje()));
}

void ColumnChooserDialog::accept()
{
    // Returning without QDialog::accept keeps the dialog open with its ticks, so the user can
    // correct the choice.
    if (zaznaczone() == 0) {
        ostrzezenie(kBrakZaznaczenia);
        return;
    }
    QDialog::accept();
}

void ColumnChooserDialog::zastosuj(SortableStringGrid& siatka) const
{
    for (int i = 0; i < m_lista->count(); ++i) {
        const QListWidgetItem* pozycja = m_lista->item(i);
        // The number comes from the item and not from i, which would be one column off.
        const int k = pozycja->data(Qt::UserRole).toInt();
        if (pozycja->checkState() != Qt::Checked) {
            siatka.setColWidths(k, -1);
        } else if (siatka.colWidths(k) == -1) {
            // The column first gets an ordinary width, so that it no longer counts as hidden, and
            // is then fitted. A ticked column that was already visible keeps its width.
            siatka.setColWidths(k, kSzerokoscPrzywroconej);
            siatka.setAutoColWidth(k);
        }
    }
}

} // namespace kovrel
