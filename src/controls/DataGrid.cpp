/*
 * Joins the model of rows, the filter over it, the table view and the bars around it into one list
 * widget. Three numberings meet here: the row in db::Rows, its position after sorting, and its
 * position among the rows the filter shows; wierszPokazany and pozycjaPokazana translate between
 * the first and the last. Cursor moves go through ustawPozycje and end in poZmianieBiezacej, which
 * tells listeners when the record changes. Changes of ticks and of the rows shown end in
 * aktualizujStopke.
 */
#include "DataGrid.h"

#include "AmountTotals.h"
#include "DataGridParts.h"
#include "DataGridWidths.h"
#include "FilterBar.h"
#include "ListFooter.h"
#include "RowFilterModel.h"

#include "SearchBar.h"
#include "app/Prompter.h"
#include <QStyle>

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kovrel {

namespace {

// What the platform's memo fields show in place of their text; measured as the value itself.
const QString kTekstMemo = QStringLiteral("(WIDEMEMO)");
constexpr int kDodatekSzerokosci = 10;
// Counted per column only in the total that dopasujKolumny returns, not in the width a column is
// given.
constexpr int kOdstepKolumny = 2;
// Every title of the lists fits within it; a longer one is elided unless the list has room for it.
constexpr int kMaksSzerokoscTytulu = 250;
const QString kPodpisSzukania = QStringLiteral("Szukaj:");

} // namespace

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    m_model = new RowsModel(this);
    m_model->ustawTekstKomorki(&tekstKomorki);
    m_model->ustawPodpowiedzKomorki(&podpowiedzKomorki);

    m_widok = new DataGridView(*this);
    m_widok->setObjectName(QStringLiteral("widokSiatki"));
    m_naglowek = new DataGridHeader(*this);
    m_wskaznik = new DataGridIndicator(*this);
    m_widok->setHorizontalHeader(m_naglowek);
    m_widok->setVerticalHeader(m_wskaznik);
    m_filtr = new RowFilterModel(*m_model, this);
    m_widok->setModel(m_filtr);
    m_widok->setItemDelegate(new DataGridDelegate(*this, m_widok));

    m_widok->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_widok->setSelectionMode(QAbstractItemView::SingleSelection);
    m_widok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_widok->setWordWrap(false);
    m_widok->setCornerButtonEnabled(false);
    // The disabled corner button would swallow presses; without it they reach the grid (and its hook).
    if (auto* rog = m_widok->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        rog->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Sorting goes through kliknijTytul and sortuj, which handle several keys; the view's own
    // sorting knows a single column.
    m_widok->setSortingEnabled(false);
    m_widok->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_widok->setTextElideMode(Qt::ElideRight);

    m_naglowek->setSectionsClickable(true);
    m_naglowek->setSectionsMovable(true);
    m_naglowek->setHighlightSections(false);
    m_naglowek->setStretchLastSection(false);
    m_naglowek->setSectionResizeMode(QHeaderView::Interactive);
    m_naglowek->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_naglowek->setMinimumSectionSize(4);
    m_naglowek->setTextElideMode(Qt::ElideRight);

    // Rows of one fixed height: a list of many rows is laid out without looking at any of them.
    m_wskaznik->setSectionResizeMode(QHeaderView::Fixed);
    m_wskaznik->setSectionsClickable(true);
    m_wskaznik->setHighlightSections(false);
    m_wskaznik->setMinimumSectionSize(1);

    m_szukanie = new SearchBar(this);
    m_szukanie->setFrameShape(QFrame::StyledPanel);
    m_szukanie->ustawPodpis(kPodpisSzukania);
    m_szukanie->hide();
    m_pasekFiltru = new FilterBar(this);
    m_pasekFiltru->hide();
    m_stopka = new ListFooter(this);
    m_stopka->hide();

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(m_pasekFiltru);
    uklad->addWidget(m_widok, 1);
    uklad->addWidget(m_stopka);
    uklad->addWidget(m_szukanie);

    // Focus given to the grid lands in the view, where the cursor keys work.
    setFocusProxy(m_widok);
    ustawWysokoscWierszy();
    // The width of the viewport decides how much room wide titles get; eventFilter watches for its
    // changes.
    m_widok->viewport()->installEventFilter(this);

    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would miss its signals.
    connect(m_widok->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::poZmianieBiezacej);
    connect(m_model, &RowsModel::zaznaczenieZmienione, this, &DataGrid::zaznaczenieZmienione);
    connect(m_model, &RowsModel::zaznaczenieZmienione, this, &DataGrid::aktualizujStopke);
    connect(m_filtr, &RowFilterModel::pokazaneZmienione, this, [this] {
        aktualizujStopke();
        emit pokazaneZmienione();
    });
    // ustawFiltr only sets the text of the bar; the filtering itself is done by zastosujFiltr,
    // reached through this signal.
    connect(m_pasekFiltru, &FilterBar::zmieniono, this, &DataGrid::zastosujFiltr);
    // The cursor keeps its row when other texts make the filter look again, as when the filter changes.
    connect(m_filtr, &RowFilterModel::przefiltrowanoPoZmianie, this, [this] {
        // Takes the remembered row and not the view's current index, which the new filtering may
        // already have moved or dropped.
        const int pozycja = pozycjaPokazana(m_ostatniWiersz);
        if (liczbaPokazanych() > 0)
            ustawPozycje(pozycja >= 0 ? pozycja : 0, -1);
        else
            poZmianieBiezacej();
    });
    connect(m_pasekFiltru, &FilterBar::doListy, this, [this] { m_widok->setFocus(Qt::OtherFocusReason); });
    connect(m_szukanie, &SearchBar::szukaj, this, &DataGrid::szukaj);
    connect(m_szukanie, &SearchBar::zamknij, this, &DataGrid::ukryjSzukanie);
    // A section being hidden reports a new size of 0. Storing that would lose the width
    // ustawWidocznosc gives back when the column is shown again.
    connect(m_naglowek, &QHeaderView::sectionResized, this, [this](int kolumna, int, int nowa) {
        if (nowa > 0)
            m_model->ustawSzerokosc(kolumna, nowa);
    });
    aktualizujStopke();
}

// Defined here, where TextMeter is a complete type, as the owning pointers in m_mierniki need in
// order to delete their meters.
DataGrid::~DataGrid() = default;

// --- rows and columns ------------------------------------------------------------------------------------

void DataGrid::ustawWiersze(db::Rows rows)
{
    ustawWiersze(std::make_shared<const db::Rows>(std::move(rows)));
}

void DataGrid::ustawWiersze(std::shared_ptr<const db::Rows> rows)
{
    // Read before the model takes the new rows, since the index of the old ones does not outlive
    // the change.
    const QModelIndex biezacy = m_widok->currentIndex();
    const int pozycja = biezacy.isValid() ? biezacy.row() : 0;
    const int kolumna = biezacy.isValid() ? biezacy.column() : -1;
    m_model->ustawWiersze(std::move(rows));
    // The record under the cursor is a new one even at the same position.
    m_ostatniWiersz = -2;
    const int n = liczbaPokazanych();
    // Keeps the cursor's place as far as the new rows reach: from position 9 it goes to 3 when
    // four rows are shown.
    if (n > 0)
        ustawPozycje(std::clamp(pozycja, 0, n - 1), kolumna);
    // The value -2 is neither a row nor the -1 for no row. If it is still there, no cursor signal
    // has come, because nothing is shown or the index did not change, and listeners are told here;
    // otherwise they have been told already.
    if (m_ostatniWiersz == -2)
        poZmianieBiezacej();
}

void DataGrid::ustawPolaTekstuKomorki(const QStringList& pola)
{
    m_model->ustawPolaTekstuKomorki(pola);
}

const db::Rows& DataGrid::wiersze() const
{
    return m_model->wiersze();
}

void DataGrid::ustawKolumny(QList<GridColumn> kolumny)
{
    // Remembered as a row of db::Rows, so the cursor can be set again on the same record under the
    // new columns.
    const int wiersz = biezacyWiersz();
    // Sort marks and fitted widths refer to columns by index and would point at the wrong ones of
    // the new set.
    m_znaczniki.clear();
    m_dopasowane.clear();
    m_model->ustawKolumny(std::move(kolumny));
    // Undoes any dragging of titles. Each step settles place i without disturbing those before it:
    // the order 2, 0, 1 becomes 0, 2, 1 and then 0, 1, 2.
    for (int i = 0; i < m_model->columnCount(); ++i)
        m_naglowek->moveSection(m_naglowek->visualIndex(i), i);
    const QList<GridColumn>& k = m_model->kolumny();
    for (int i = 0; i < k.size(); ++i) {
        const int szerokosc = k.at(i).szerokosc;
        m_widok->setColumnWidth(i, szerokosc);
        m_widok->setColumnHidden(i, !k.at(i).widoczna);
        // Written last, so the model ends with the width asked for, whatever the resizing and
        // hiding above have stored through sectionResized.
        m_model->ustawSzerokosc(i, szerokosc);
    }
    // A row that is no longer shown, or no row at all, puts the cursor on the first one.
    if (liczbaPokazanych() > 0)
        ustawPozycje(std::max(0, pozycjaPokazana(wiersz)), -1);
}

QList<GridColumn> DataGrid::kolumny() const
{
    return m_model->kolumny();
}

int DataGrid::indeksKolumny(const QString& pole) const
{
    return m_model->indeksKolumny(pole);
}

void DataGrid::ustawFormat(const QString& pole, const QString& format)
{
    const QList<GridColumn>& k = m_model->kolumny();
    // The loop goes on after a match, as the same field may stand in several columns.
    for (int i = 0; i < k.size(); ++i)
        if (k.at(i).pole.compare(pole, Qt::CaseInsensitive) == 0)
            m_model->ustawFormat(i, format);
}

void DataGrid::ustawWidocznosc(int kolumna, bool widoczna)
{
    if (kolumna < 0 || kolumna >= m_model->columnCount())
        return;
    m_model->ustawWidocznosc(kolumna, widoczna);
    m_widok->setColumnHidden(kolumna, !widoczna);
    // The view takes up the width the model has kept, including one set while the column was
    // hidden.
    if (widoczna)
        m_widok->setColumnWidth(kolumna, m_model->kolumny().at(kolumna).szerokosc);
}

QList<int> DataGrid::kolumnyWKolejnosci() const
{
    // Lists column indices in the order on the screen, which differs from the model's order once
    // the user has dragged a title.
    QList<int> k;
    for (int v = 0; v < m_naglowek->count(); ++v) {
        const int c = m_naglowek->logicalIndex(v);
        if (!m_naglowek->isSectionHidden(c))
            k.append(c);
    }
    return k;
}

void DataGrid::ustawSzerokosc(int kolumna, int szerokosc)
{
    if (kolumna < 0 || kolumna >= m_model->columnCount())
        return;
    // The model notes the width even of a hidden column; the view gets it when the column is
    // shown.
    m_model->ustawSzerokosc(kolumna, szerokosc);
    if (!m_widok->isColumnHidden(kolumna))
        m_widok->setColumnWidth(kolumna, szerokosc);
}

// --- ticked rows -----------------------------------------------------------------------------------------

int DataGrid::liczbaZaznaczonych() const
{
    return m_model->liczbaZaznaczonych();
}
QList<int> DataGrid::zaznaczone() const
{
    return m_model->zaznaczone();
}
bool DataGrid::czyZaznaczony(int wiersz) const
{
    return m_model->czyZaznaczony(wiersz);
}
void DataGrid::przelaczZaznaczenie(int wiersz)
{
    m_model->przelaczZaznaczenie(wiersz);
}
void DataGrid::zaznacz(int wiersz)
{
    m_model->ustawZaznaczenie(wiersz, true);
}
void DataGrid::zaznaczWszystkie()
{
    // "All" means the rows shown: under a filter the hidden ones are left out, as
    // zmienZaznaczeniePokazanych sees to.
    zmienZaznaczeniePokazanych(static_cast<int>(RowsModel::TickChange::Zaznacz));
}
void DataGrid::odwrocZaznaczenie()
{
    zmienZaznaczeniePokazanych(static_cast<int>(RowsModel::TickChange::Odwroc));
}
void DataGrid::wyczyscZaznaczenie()
{
    zmienZaznaczeniePokazanych(static_cast<int>(RowsModel::TickChange::Odznacz));
}

void DataGrid::zmienZaznaczeniePokazanych(int zmiana)
{
    const auto z = static_cast<RowsModel::TickChange>(zmiana);
    // Without a filter each row is shown, so the model can treat them all at once and no list of
    // rows has to be built.
    if (!m_filtr->aktywny()) {
        switch (z) {
        case RowsModel::TickChange::Zaznacz:
            m_model->zaznaczWszystkie();
            break;
        case RowsModel::TickChange::Odwroc:
            m_model->odwrocZaznaczenie();
            break;
        case RowsModel::TickChange::Odznacz:
            m_model->wyczyscZaznaczenie();
            break;
        }
        return;
    }
    // The rows the filter hides keep their ticks: what the user does not see is not changed.
    m_model->zmienZaznaczenie(wierszePokazane(), z);
}

QList<int> DataGrid::zaznaczonePokazane() const
{
    QList<int> w = m_model->zaznaczone();
    if (m_filtr->aktywny())
        w.removeIf([this](int r) { return !m_filtr->pokazany(r); });
    return w;
}

int DataGrid::liczbaZaznaczonychUkrytych() const
{
    // With five rows ticked and three of them shown, the answer is 2; without a filter nothing is
    // hidden.
    return m_filtr->aktywny() ? m_model->liczbaZaznaczonych() - static_cast<int>(zaznaczonePokazane().size()) : 0;
}

// --- filter ----------------------------------------------------------------------------------------------

void DataGrid::ustawFiltr(const QString& tekst)
{
    m_pasekFiltru->ustawTekst(tekst);
}

void DataGrid::pokazFiltrIStopke(bool pokaz)
{
    m_pasekFiltru->setVisible(pokaz);
    m_stopka->setVisible(pokaz);
    m_filtr->budujWTle(pokaz);
    // A hidden field filters nothing that the user could not see.
    if (!pokaz)
        ustawFiltr(QString());
}

QString DataGrid::filtr() const
{
    return m_pasekFiltru->tekst();
}

bool DataGrid::filtrAktywny() const
{
    return m_filtr->aktywny();
}

int DataGrid::liczbaPokazanych() const
{
    return m_filtr->liczbaPokazanych();
}

bool DataGrid::czyPokazany(int wiersz) const
{
    return m_filtr->pokazany(wiersz);
}

// Goes from a row of db::Rows to its place on the screen in two steps: its position in the sorted
// model, then its position among the rows shown. Callers take a negative answer to mean that the
// filter hides the row.
int DataGrid::pozycjaPokazana(int wiersz) const
{
    return m_filtr->pozycjaPokazana(m_model->pozycjaWiersza(wiersz));
}

// The way back from the screen to db::Rows. Ticks, sums and cell texts are kept by this number, so
// they follow a record through sorting and filtering.
int DataGrid::wierszPokazany(int pozycja) const
{
    return m_model->wierszZrodlowy(m_filtr->pozycjaModelu(pozycja));
}

std::vector<int> DataGrid::wierszePokazane() const
{
    const int n = liczbaPokazanych();
    std::vector<int> w(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p)
        w[static_cast<size_t>(p)] = wierszPokazany(p);
    return w;
}

void DataGrid::zastosujFiltr(const QString& tekst)
{
    // Row and column are read before the filter changes; afterwards the same position may belong
    // to another record.
    const int wiersz = biezacyWiersz();
    const int kolumna = biezacaKolumna();
    m_filtr->ustawFiltr(tekst);
    // The cursor stays on its row while the filter shows it, else goes to the first row shown.
    const int pozycja = pozycjaPokazana(wiersz);
    // With nothing shown there is no index to move to, so poZmianieBiezacej is called directly to
    // report that the cursor has no row.
    if (liczbaPokazanych() > 0)
        ustawPozycje(pozycja >= 0 ? pozycja : 0, kolumna);
    else
        poZmianieBiezacej();
}

// --- footer ----------------------------------------------------------------------------------------------

void DataGrid::ustawPolaSum(const QString& netto, const QString& vat, const QString& brutto, const QString& waluta)
{
    // Names are kept, not indices, because other rows may have their fields in another order;
    // aktualizujStopke looks them up each time.
    m_polaSum = {netto, vat, brutto, waluta};
    aktualizujStopke();
}

void DataGrid::aktualizujStopke()
{
    ListFooter::Contents c;
    c.pokazane = liczbaPokazanych();
    const int wszystkie = m_model->liczbaWierszy();
    const QList<int> zaznaczone = zaznaczonePokazane();
    c.zaznaczonePokazane = static_cast<int>(zaznaczone.size());
    // The ticked rows that the filter hides: they are reported apart and stay out of the sums.
    c.zaznaczoneUkryte = m_model->liczbaZaznaczonych() - c.zaznaczonePokazane;
    // The list is empty until ustawPolaSum fills it with four names, so at(0) to at(3) exist here.
    // An empty name becomes -1, which AmountTotals takes as no such field.
    if (!m_polaSum.isEmpty()) {
        const db::Rows& r = m_model->wiersze();
        auto pole = [&](int i) { return m_polaSum.at(i).isEmpty() ? -1 : r.column(m_polaSum.at(i)); };
        const AmountTotals::Fields pola{pole(0), pole(1), pole(2), pole(3)};
        AmountTotals sumy;
        // Ticked rows that are shown take precedence; without them the sums cover what the list
        // shows. Ticking two rows of fifty gives the total of those two.
        if (!zaznaczone.isEmpty()) {
            for (int w : zaznaczone)
                sumy.dodaj(r, w, pola);
        } else if (!m_filtr->aktywny()) {
            // Order does not matter to a sum, so with no filter the rows of db::Rows are taken
            // directly, without translating positions.
            for (int w = 0; w < wszystkie; ++w)
                sumy.dodaj(r, w, pola);
        } else {
            for (int p = 0; p < c.pokazane; ++p)
                sumy.dodaj(r, wierszPokazany(p), pola);
        }
        c.sumy = sumy.opis();
    }
    m_stopka->pokaz(c);
    m_pasekFiltru->pokazLiczbe(c.pokazane, wszystkie);
}

// --- cursor ----------------------------------------------------------------------------------------------

int DataGrid::biezacyWiersz() const
{
    const QModelIndex biezacy = m_widok->currentIndex();
    return biezacy.isValid() ? wierszPokazany(biezacy.row()) : -1;
}

int DataGrid::biezacaKolumna() const
{
    const QModelIndex biezacy = m_widok->currentIndex();
    return biezacy.isValid() ? biezacy.column() : -1;
}

void DataGrid::ustawBiezacyWiersz(int wiersz)
{
    // A row that the filter hides cannot hold the cursor, and the cursor then stays where it is.
    const int pozycja = pozycjaPokazana(wiersz);
    if (pozycja >= 0)
        ustawPozycje(pozycja, biezacaKolumna());
}

int DataGrid::pierwszaWidocznaKolumna() const
{
    for (int v = 0; v < m_naglowek->count(); ++v) {
        const int kolumna = m_naglowek->logicalIndex(v);
        if (!m_naglowek->isSectionHidden(kolumna))
            return kolumna;
    }
    // With every column hidden the first one still serves the cursor; -1 is left for a grid
    // without columns.
    return m_model->columnCount() > 0 ? 0 : -1;
}

void DataGrid::ustawPozycje(int pozycja, int kolumna)
{
    // The cursor never goes to a hidden column, nor to one out of range; callers pass -1 when they
    // have no column in mind.
    if (kolumna < 0 || kolumna >= m_model->columnCount() || m_naglowek->isSectionHidden(kolumna))
        kolumna = pierwszaWidocznaKolumna();
    // Without columns the 0 gives an invalid index, and the check below leaves the cursor alone.
    const QModelIndex indeks = m_filtr->index(pozycja, std::max(0, kolumna));
    if (!indeks.isValid())
        return;
    // Moves the cursor and the selected row together; the currentChanged signal that follows leads
    // to poZmianieBiezacej.
    m_widok->selectionModel()->setCurrentIndex(indeks, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_widok->scrollTo(indeks);
}

void DataGrid::przesunBiezacy(int oIle)
{
    const int n = liczbaPokazanych();
    if (n == 0)
        return;
    const QModelIndex biezacy = m_widok->currentIndex();
    const int z = biezacy.isValid() ? biezacy.row() : 0;
    // Stops at either end: from position 2 of five rows, a move by 10 ends at 4.
    const int na = std::clamp(z + oIle, 0, n - 1);
    // At the edge nothing is set again, but a list without a cursor gets one even when the target
    // is position 0.
    if (na != z || !biezacy.isValid())
        ustawPozycje(na, biezacy.isValid() ? biezacy.column() : -1);
}

void DataGrid::poZmianieBiezacej()
{
    // Repainted before the comparison, as the same record may now stand at another position.
    m_wskaznik->viewport()->update();
    const int wiersz = biezacyWiersz();
    // Compares rows of db::Rows, so moving between the columns of a row, or sorting while the
    // cursor stays on its record, is not reported.
    if (wiersz == m_ostatniWiersz)
        return;
    m_ostatniWiersz = wiersz;
    emit poPrzewinieciu();
}

// --- texts and cells -------------------------------------------------------------------------------------

QString DataGrid::tekstWyswietlany(int wiersz, int kolumna) const
{
    // Under a filter the numbering column counts the rows shown, so the row's position among them
    // goes into the number's text in place of its position in the model.
    if (m_filtr->aktywny() && kolumna >= 0 && kolumna < m_model->columnCount() &&
        m_model->kolumny().at(kolumna).rodzaj == GridColumn::AutoNumer && wiersz >= 0 &&
        wiersz < m_model->liczbaWierszy())
        return m_model->tekstNumeru(wiersz, pozycjaPokazana(wiersz), kolumna);
    return m_model->tekstWyswietlany(wiersz, kolumna);
}

DataGrid::Cell DataGrid::komorkaWPunkcie(QPoint punkt) const
{
    const QPoint wWidoku = m_widok->mapFrom(this, punkt);
    if (!m_widok->rect().contains(wWidoku))
        return {};
    // A hidden header gets an empty rectangle, which contains no point, so the tests below need no
    // case for it.
    const QRect tytuly = m_naglowek->isVisible() ? m_naglowek->geometry() : QRect();
    const QRect wskaznik = m_wskaznik->isVisible() ? m_wskaznik->geometry() : QRect();
    if (tytuly.contains(wWidoku))
        return {-1, m_naglowek->logicalIndexAt(wWidoku.x() - tytuly.x()), true};
    // The corner above the row indicator: its rectangle takes the width from the indicator and the
    // height from the titles.
    if (QRect(wskaznik.x(), tytuly.y(), wskaznik.width(), tytuly.height()).contains(wWidoku))
        return {-1, -1, true};
    if (wskaznik.contains(wWidoku))
        return {wierszPokazany(m_wskaznik->logicalIndexAt(wWidoku.y() - wskaznik.y())), -1, false};
    // Mapped anew, because indexAt and columnAt count from the viewport's corner and not from the
    // view's, which includes the headers.
    const QPoint wPolu = m_widok->viewport()->mapFrom(this, punkt);
    if (!m_widok->viewport()->rect().contains(wPolu))
        return {};
    const QModelIndex indeks = m_widok->indexAt(wPolu);
    // A point with no cell under it still tells its column, with -1 as the row.
    if (!indeks.isValid())
        return {-1, m_widok->columnAt(wPolu.x()), false};
    return {wierszPokazany(indeks.row()), indeks.column(), false};
}

bool DataGrid::wywolajObslugeMyszy(QMouseEvent* event, QWidget* zrodlo)
{
    if (!obslugaMyszy)
        return false;
    // The hook gets a copy of the event with its position counted from the grid, whichever inner
    // widget it came from, so the point fits komorkaWPunkcie.
    const QPointF punkt = zrodlo->mapTo(this, event->position());
    QMouseEvent kopia(event->type(), punkt, event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    return obslugaMyszy(&kopia);
}

// --- column chooser --------------------------------------------------------------------------------------

namespace {

bool oferowana(const GridColumn& k)
{
    // Columns of ticks, row numbers and computed texts are not offered, so their visibility is not
    // changed by a stored state.
    return k.rodzaj == GridColumn::Pole;
}

} // namespace

QList<std::pair<QString, bool>> DataGrid::stanKolumn() const
{
    QList<std::pair<QString, bool>> stan;
    for (const GridColumn& k : m_model->kolumny())
        if (oferowana(k))
            stan.append({k.tytul, k.widoczna});
    return stan;
}

void DataGrid::ustawStanKolumn(const QList<std::pair<QString, bool>>& stan)
{
    const QList<GridColumn>& k = m_model->kolumny();
    bool pokazano = false;
    // Columns are found by title, so the state may come in another order. Unknown titles are
    // passed over, and a column already in the wanted state is not touched.
    for (const auto& [tytul, widoczna] : stan)
        for (int i = 0; i < k.size(); ++i)
            if (oferowana(k.at(i)) && k.at(i).tytul == tytul && k.at(i).widoczna != widoczna) {
                ustawWidocznosc(i, widoczna);
                pokazano = pokazano || widoczna;
            }
    // A column shown again gets the width its texts need.
    if (pokazano && m_model->wiersze().columnCount() > 0)
        dopasujKolumny();
}

void DataGrid::wybierzKolumny()
{
    const QList<std::pair<QString, bool>> przed = stanKolumn();
    if (przed.isEmpty())
        return;
    QStringList tytuly;
    QList<bool> widoczne;
    for (const auto& [tytul, widoczna] : przed) {
        tytuly << tytul;
        widoczne << widoczna;
    }
    // Answers by position: entry i belongs to the i-th column offered, hence the check of the
    // sizes below.
    const QList<bool> wybor = prompter().wybierzKolumny(tytuly, widoczne);
    // Left without a choice, or a choice that does not fit the columns: everything stays as it is.
    if (wybor.size() != widoczne.size() || wybor == widoczne || !wybor.contains(true))
        return;
    QList<std::pair<QString, bool>> stan;
    for (qsizetype i = 0; i < tytuly.size(); ++i)
        stan.append({tytuly[i], wybor[i]});
    ustawStanKolumn(stan);
    // Emitted only for a choice the user made here; ustawStanKolumn called on its own stays
    // silent.
    emit wybranoKolumny();
}

// --- column fitting --------------------------------------------------------------------------------------

TextMeter& DataGrid::miernik(const QFont& czcionka)
{
    // One meter per font serves all columns using it. Equal fonts that differ in which properties
    // were set explicitly get separate meters.
    for (const auto& m : m_mierniki)
        if (m->czcionka() == czcionka && m->czcionka().resolveMask() == czcionka.resolveMask())
            return *m;
    // Each meter is held by its own pointer, so references handed out earlier stay valid while the
    // vector grows; dopasujKolumny keeps such pointers for several columns at once.
    m_mierniki.push_back(std::make_unique<TextMeter>(czcionka));
    return *m_mierniki.back();
}

int DataGrid::szerokoscCalegoTytulu(int kolumna) const
{
    const QString& tytul = m_model->kolumny().at(kolumna).tytul;
    if (tytul.isEmpty())
        return 0;
    const QStyle* styl = m_naglowek->style();
    // Room for the sort mark too, so sorting a column never cuts its title.
    return m_naglowek->fontMetrics().horizontalAdvance(tytul) +
           2 * styl->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_naglowek) +
           styl->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, m_naglowek) + kDodatekSzerokosci;
}

int DataGrid::szerokoscTytulu(int kolumna) const
{
    return std::min(szerokoscCalegoTytulu(kolumna), kMaksSzerokoscTytulu);
}

// Works in three passes: the rows give each column its widest text, the titles set a lower limit,
// and rozdzielMiejsce hands out spare room to titles that were cut. Returns the total width of the
// columns after that.
int DataGrid::dopasujKolumny()
{
    const db::Rows& rows = m_model->wiersze();
    const int n = rows.rowCount();
    // A copy, not a reference: ustawSzerokosc changes the model's columns while the loops below
    // still go through this list.
    const QList<GridColumn> k = m_model->kolumny();
    std::vector<int> szerokosci(static_cast<size_t>(k.size()), 0);

    // Each column's widest text, without making and measuring 100,000 texts: a stored text shown as it is is
    // estimated from its bytes; a number is first only counted (its text's length is known from its size), and
    // only the numbers whose length could make them the widest are formatted; every other text is made as shown.
    struct Measurement
    {
        // kolumna counts the columns of the grid and pole the fields of db::Rows; the two need not
        // agree.
        int kolumna;
        int pole;
        bool hak;
        bool bezZmian;
        TextMeter* miernik;
        std::unique_ptr<WidestText> najszerszy;
        std::vector<std::vector<int>> liczby; // rows of numbers by the most characters their texts can have
        quint64 ostatni = ~quint64(0);        // place of the last stored text estimated
    };
    std::vector<Measurement> pomiary;
    // The columns fitted: on a list without rows, to their titles alone.
    std::vector<bool> dopasowywana(static_cast<size_t>(k.size()), false);
    for (int c = 0; c < k.size(); ++c) {
        const GridColumn& kolumna = k.at(c);
        if (!kolumna.widoczna)
            continue;
        // A column whose field the rows do not have is left out and keeps its width.
        dopasowywana[static_cast<size_t>(c)] = kolumna.rodzaj == GridColumn::Zaznaczenie ||
                                               kolumna.rodzaj == GridColumn::Wyliczana || m_model->indeksPola(c) >= 0;
        // Without rows the text widths stay 0, and the titles alone decide further down.
        if (n == 0)
            continue;
        const QFont czcionka = kolumna.czcionka.value_or(m_widok->font());
        if (kolumna.rodzaj == GridColumn::Zaznaczenie) {
            szerokosci[static_cast<size_t>(c)] =
                QFontMetrics(czcionka).horizontalAdvance(kolumna.tytul) + kDodatekSzerokosci;
        } else if (kolumna.rodzaj == GridColumn::Wyliczana) {
            // Its texts exist only as the hook makes them.
            const QFontMetrics miara(czcionka);
            int najszerszy = 0;
            for (int r = 0; r < n; ++r)
                najszerszy = std::max(najszerszy, miara.horizontalAdvance(m_model->tekstWyswietlany(r, c)));
            szerokosci[static_cast<size_t>(c)] = najszerszy + kDodatekSzerokosci;
        } else if (const int pole = m_model->indeksPola(c); pole >= 0) {
            TextMeter& m = miernik(czcionka);
            pomiary.push_back(
                {c, pole, m_model->hakDotyczy(c), m_model->tekstBezZmian(c), &m, std::make_unique<WidestText>(m), {}});
        }
    }
    auto jakPokazany = [&](Measurement& p, int r) {
        const QVariant wartosc = rows.value(r, p.pole);
        QString tekst = m_model->tekstPola(r, p.kolumna, wartosc);
        // What a memo field shows in place of its text is measured as the text itself.
        if (tekst.size() == kTekstMemo.size() && tekst == kTekstMemo)
            tekst = tekstWartosci(wartosc);
        p.najszerszy->dodaj(tekst);
    };
    // Row by row: the cells of one row lie together, those of one column do not.
    for (int r = 0; r < n; ++r) {
        for (Measurement& p : pomiary) {
            const db::Cell& komorka = rows.cell(r, p.pole);
            // Tested before the empty cells, because a hook may show a text even where nothing is
            // stored.
            if (p.hak) {
                jakPokazany(p, r);
            } else if (komorka.type == db::Cell::Null || (komorka.type == db::Cell::Text && komorka.size == 0)) {
                // Shown empty: no width.
            } else if (komorka.type == db::Cell::Text && p.bezZmian) {
                // Equal texts in successive rows are kept in one place.
                if (komorka.offset != p.ostatni)
                    p.najszerszy->dodajUtf8(rows.bytes(komorka), r);
                p.ostatni = komorka.offset;
            } else if (const int znaki = m_model->maksZnakowLiczby(p.kolumna, komorka); znaki >= 0) {
                // The index is the number of characters, so texts of up to 7 need a vector of at
                // least 8 lists.
                if (p.liczby.size() <= static_cast<size_t>(znaki))
                    p.liczby.resize(static_cast<size_t>(znaki) + 1);
                p.liczby[static_cast<size_t>(znaki)].push_back(r);
            } else {
                jakPokazany(p, r);
            }
        }
    }
    for (Measurement& p : pomiary) {
        // Longest first: once no text of a length can reach the widest so far, no shorter one can.
        for (size_t dlugosc = p.liczby.size(); dlugosc-- > 0;) {
            std::int64_t gorna = 0;
            const bool oszacowane = p.miernik->ograniczenie(kZnakiLiczby, static_cast<int>(dlugosc), gorna);
            // Without an estimate the numbers of this length are formatted and measured, so a wide
            // one is not missed.
            if (oszacowane && gorna < p.najszerszy->prog())
                break;
            for (int r : p.liczby[dlugosc])
                jakPokazany(p, r);
        }
        const int pole = p.pole;
        // Texts estimated from their bytes were handed over with just a row number; through this
        // function the full text of such a row can be fetched for exact measuring.
        szerokosci[static_cast<size_t>(p.kolumna)] =
            p.najszerszy->wynik([&rows, pole](int r) { return rows.value(r, pole).toString(); }) + kDodatekSzerokosci;
    }
    // A fitted column is never narrower than its title, so empty and narrow columns keep a readable title; a title
    // wider than the cap gets its whole width while the list has room, else it is elided and its full text is the
    // title's tooltip.
    m_dopasowane.clear();
    for (int c = 0; c < k.size(); ++c) {
        if (!dopasowywana[static_cast<size_t>(c)])
            continue;
        const int tekst = szerokosci[static_cast<size_t>(c)];
        // For a text of 120 and a title needing 300, podstawa is 250 and pelna is 300. The column
        // starts at 250, and the other 50 depend on the room left.
        const int podstawa = std::max(tekst, szerokoscTytulu(c));
        const int pelna = std::max(tekst, szerokoscCalegoTytulu(c));
        if (podstawa <= 0)
            continue;
        ustawSzerokosc(c, podstawa);
        m_dopasowane.push_back({c, podstawa, pelna, podstawa});
    }
    rozdzielMiejsce();

    int suma = 0;
    // Read from the model, as k still holds the widths from before the fitting. Columns of 100, 50
    // and 30 give 186.
    for (int c = 0; c < k.size(); ++c)
        suma += m_model->kolumny().at(c).szerokosc + kOdstepKolumny;
    return suma;
}

// --- sorting ---------------------------------------------------------------------------------------------

bool DataGrid::znacznik(int kolumna, int& numer, Qt::SortOrder& kierunek) const
{
    for (int i = 0; i < m_znaczniki.size(); ++i) {
        if (m_znaczniki.at(i).kolumna == kolumna) {
            // Keys are numbered from 1 in their order of precedence; for a column that is not a
            // key neither output is written.
            numer = i + 1;
            kierunek = m_znaczniki.at(i).kierunek;
            return true;
        }
    }
    return false;
}

void DataGrid::kliknijTytul(int kolumna, Qt::KeyboardModifiers modyfikatory)
{
    if (!sortowanieWlaczone || kolumna < 0 || kolumna >= m_model->columnCount())
        return;
    // Ticks are no sort key, and neither is a column without a field in the rows.
    if (m_model->kolumny().at(kolumna).rodzaj == GridColumn::Zaznaczenie || m_model->indeksPola(kolumna) < 0)
        return;
    QList<SortKey> klucze = m_znaczniki;
    qsizetype i = -1;
    for (qsizetype j = 0; j < klucze.size(); ++j)
        if (klucze.at(j).kolumna == kolumna)
            i = j;
    auto odwroc = [](Qt::SortOrder k) { return k == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder; };
    // With Ctrl a column that is already a key turns round and keeps its rank, and a new one is
    // added last. When the number of keys is at its limit, the click does nothing.
    if (modyfikatory.testFlag(Qt::ControlModifier)) {
        if (i >= 0)
            klucze[i].kierunek = odwroc(klucze.at(i).kierunek);
        else if (klucze.size() < kMaksKluczySortowania)
            klucze.append({kolumna, Qt::AscendingOrder});
        else
            return;
    } else if (klucze.size() == 1 && i == 0) {
        klucze[0].kierunek = odwroc(klucze.at(0).kierunek);
    } else {
        // Any other plain click starts afresh: with two keys set, clicking the first one leaves it
        // alone, in ascending order.
        klucze = {{kolumna, Qt::AscendingOrder}};
    }
    // Here only the marks in the titles change; the order of the rows is left as it is.
    if (tylkoZnacznikSortowania) {
        m_znaczniki = klucze;
        m_naglowek->viewport()->update();
        return;
    }
    sortuj(klucze);
}

void DataGrid::sortuj(QList<SortKey> klucze)
{
    if (klucze.size() > kMaksKluczySortowania)
        klucze.resize(kMaksKluczySortowania);
    // Kept as a row of db::Rows, since its position is about to change; afterwards the cursor
    // follows the record to its new place.
    const int wiersz = biezacyWiersz();
    const int kolumna = biezacaKolumna();
    // Copied before the keys are moved into the model, which leaves klucze without a dependable
    // content.
    m_znaczniki = klucze;
    // The ticks stay: sorting only shows the same rows in another order.
    m_model->sortuj(std::move(klucze));
    if (wiersz >= 0 && pozycjaPokazana(wiersz) >= 0)
        ustawPozycje(pozycjaPokazana(wiersz), kolumna);
    m_naglowek->viewport()->update();
}

// --- search ----------------------------------------------------------------------------------------------

void DataGrid::pokazSzukanie()
{
    m_szukanie->show();
    m_szukanie->pole()->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it at once.
    m_szukanie->pole()->selectAll();
}

void DataGrid::ukryjSzukanie()
{
    m_szukanie->hide();
    m_widok->setFocus(Qt::OtherFocusReason);
}

QWidget* DataGrid::panelSzukania() const
{
    return m_szukanie;
}

bool DataGrid::szukaj(const QString& tekst, bool wPrzod, bool odBiezacej)
{
    const int n = liczbaPokazanych();
    // Hidden columns are not searched, as a hit there could not be shown to the user.
    std::vector<int> kolumny; // visible columns with texts, in their shown order
    for (int v = 0; v < m_naglowek->count(); ++v) {
        const int c = m_naglowek->logicalIndex(v);
        if (!m_naglowek->isSectionHidden(c) && m_model->kolumny().at(c).rodzaj != GridColumn::Zaznaczenie)
            kolumny.push_back(c);
    }
    bool znaleziono = false;
    if (!tekst.isEmpty() && n > 0 && !kolumny.empty()) {
        const qint64 m = static_cast<qint64>(kolumny.size());
        // Cells are numbered row by row across the searched columns. With three columns, the
        // cursor at position 2 in the second of them is cell 2 * 3 + 1 = 7.
        const qint64 wszystkie = n * m;
        const QModelIndex biezacy = m_widok->currentIndex();
        qint64 start = 0;
        if (biezacy.isValid()) {
            const auto it = std::find(kolumny.begin(), kolumny.end(), biezacy.column());
            // A cursor in a column that is not searched counts as standing in the first searched
            // cell of its row.
            start = biezacy.row() * m + (it == kolumny.end() ? 0 : it - kolumny.begin());
        }
        const qint64 krok = wPrzod ? 1 : -1;
        // Searching on starts one cell away and comes back to the current cell last, so a sole
        // match is found again. With odBiezacej the current cell comes first, and the break below
        // keeps it from being tested twice.
        for (qint64 i = odBiezacej ? 0 : 1; i <= wszystkie && !znaleziono; ++i) {
            if (odBiezacej && i == wszystkie)
                break;
            // The remainder is made non-negative for searching backwards: from cell 0 of 12, one
            // step gives -1 and so 11, the last cell.
            const qint64 komorka = ((start + krok * i) % wszystkie + wszystkie) % wszystkie;
            const int pozycja = static_cast<int>(komorka / m);
            const int c = kolumny[static_cast<size_t>(komorka % m)];
            // Compares the text as displayed, so an amount or a date is found in the form the user
            // sees.
            if (tekstWyswietlany(wierszPokazany(pozycja), c).contains(tekst, Qt::CaseInsensitive)) {
                ustawPozycje(pozycja, c);
                znaleziono = true;
            }
        }
    }
    m_szukanie->pokazWynik(znaleziono);
    return znaleziono;
}

// --- look ------------------------------------------------------------------------------------------------

QAbstractItemView* DataGrid::widok() const
{
    return m_widok;
}

void DataGrid::ustawKolorTla(const QColor& kolor)
{
    QPalette paleta = m_widok->palette();
    paleta.setColor(QPalette::Base, kolor);
    m_widok->setPalette(paleta);
}

void DataGrid::setAccessibleName(const QString& nazwa)
{
    QWidget::setAccessibleName(nazwa);
    // The view is the one that takes the focus, so it has to carry the name as well.
    m_widok->setAccessibleName(nazwa);
}

void DataGrid::ustawWysokoscWierszy()
{
    m_wskaznik->setDefaultSectionSize(QFontMetrics(m_widok->font()).height() + 6);
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    // A true answer from the hook means the click is dealt with, and the usual handling is then
    // left out.
    if (!wywolajObslugeMyszy(event, this))
        QWidget::mousePressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!wywolajObslugeMyszy(event, this))
        QWidget::mouseDoubleClickEvent(event);
}

// Shares the free width among fitted columns whose title was cut. It runs after each fitting and
// each time the viewport is resized, starting from the base widths, so extra room is taken back
// when the list gets narrower.
void DataGrid::rozdzielMiejsce()
{
    if (m_dopasowane.empty())
        return;
    // A column resized by the user since its fitting is the user's.
    const QList<GridColumn>& k = m_model->kolumny();
    // Also drops columns that are hidden or gone. The user's own resizing shows as a stored width
    // that differs from the one set here.
    std::erase_if(m_dopasowane, [&](const FittedColumn& f) {
        return f.kolumna >= k.size() || !k.at(f.kolumna).widoczna || k.at(f.kolumna).szerokosc != f.ustawiona;
    });
    // What the list has: the room its shown columns leave in the view (none while the list is not on the screen).
    int wolne = m_widok->isVisible() ? m_widok->viewport()->width() : 0;
    qint64 brak = 0;
    for (int c = 0; c < k.size(); ++c)
        if (k.at(c).widoczna && !m_widok->isColumnHidden(c))
            wolne -= m_widok->columnWidth(c);
    for (const FittedColumn& f : m_dopasowane) {
        // The width subtracted above includes extra room granted earlier; adding it back makes the
        // result the same however often this runs.
        wolne += f.ustawiona - f.podstawa;
        brak += f.pelna - f.podstawa;
    }
    for (FittedColumn& f : m_dopasowane) {
        int w = f.podstawa;
        // If the room covers all that is missing, each title gets its full width, else a share in
        // proportion: columns lacking 60 and 30 with 45 free get 30 and 15.
        if (wolne > 0 && brak > 0)
            w += brak <= wolne ? f.pelna - f.podstawa : static_cast<int>((f.pelna - f.podstawa) * wolne / brak);
        if (w != f.ustawiona) {
            // Has to match the width the model stores, else the next call would take the column
            // for one the user has resized.
            f.ustawiona = w;
            ustawSzerokosc(f.kolumna, w);
        }
    }
}

bool DataGrid::eventFilter(QObject* obiekt, QEvent* event)
{
    // Only listens: the event goes on to the viewport, which still has to lay itself out.
    if (obiekt == m_widok->viewport() && event->type() == QEvent::Resize)
        rozdzielMiejsce();
    return QWidget::eventFilter(obiekt, event);
}

void DataGrid::changeEvent(QEvent* event)
{
    // Row heights are fixed and derived from the font, so they do not follow a new font by
    // themselves.
    if (event->type() == QEvent::FontChange)
        ustawWysokoscWierszy();
    QWidget::changeEvent(event);
}

} // namespace kovrel
