/*
 * Serves a shared, read-only set of database rows to Qt views as a table whose texts follow
 * per-column formats and an optional hook that can rewrite them. The rows stay in their source
 * order: sorting builds a permutation and its inverse, so ticks and texts go by source row while
 * views and signals go by position. A cell's value passes through the column's parsed format, then
 * the hook, and tekstUtf8 gives the same text as bytes by a shorter way. Changes to rows, columns
 * or formats raise a text version before the signal goes out, because RowFilterModel compares it
 * to decide whether to filter again.
 */
#include "RowsModel.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QThreadPool>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>

namespace kovrel {

// A display format taken apart once per column.
struct DisplayFormat
{
    enum Kind { Brak, Liczba, Data };
    Kind rodzaj = Brak;
    // Numbers: digits before the point at least, decimals at least / at most, thousands groups.
    int cyfryCalkowite = 1;
    int miejscaMin = 0;
    int miejscaMaks = 0;
    bool grupy = false;
    QString wzor; // dates: the pattern
};

namespace {

const QString kTekstBlob = QStringLiteral("(BLOB)");
// From this many rows on, the old rows are released on a pool thread instead of in ustawWiersze.
constexpr int kWierszeDoZwolnieniaWTle = 5000;
// A no-break space, so a grouped number is not wrapped at its separators. Utf8Out::separator
// writes the same character as bytes, and the two must stay alike.
constexpr QChar kSeparatorTysiecy(0x00A0);
constexpr QChar kPrzecinek(u',');

// Sorts a format into one of the three kinds. Digit places, commas and points alone make a number,
// so "#,##0.00" gives groups on, one whole digit at least and exactly two decimals. Otherwise
// "yy", "mm" or "dd" in any letter case makes a date, and what remains is Brak, which shows values
// plainly.
DisplayFormat rozbierzFormat(const QString& format)
{
    DisplayFormat f;
    if (format.isEmpty())
        return f;
    bool liczbowy = true;
    bool cyfra = false;
    for (QChar c : format) {
        if (c == u'0' || c == u'#')
            cyfra = true;
        else if (c != u',' && c != u'.')
            liczbowy = false;
    }
    // The digit check keeps a format such as "," or "." from counting as a number.
    if (liczbowy && cyfra) {
        f.rodzaj = DisplayFormat::Liczba;
        const int kropka = format.indexOf(u'.');
        const QString calk = kropka < 0 ? format : format.left(kropka);
        const QString ulamek = kropka < 0 ? QString() : format.mid(kropka + 1);
        f.grupy = calk.contains(u',');
        f.cyfryCalkowite = static_cast<int>(calk.count(u'0'));
        f.miejscaMin = static_cast<int>(ulamek.count(u'0'));
        // The limit of 15 is also the last index of kPotegi in sformatujRzeczywista, so raising
        // one needs the other extended.
        f.miejscaMaks = std::min(15, static_cast<int>(ulamek.count(u'0') + ulamek.count(u'#')));
        return f;
    }
    const QString male = format.toLower();
    if (male.contains(QLatin1String("yy")) || male.contains(QLatin1String("dd")) ||
        male.contains(QLatin1String("mm"))) {
        f.rodzaj = DisplayFormat::Data;
        // Kept in lower case because sformatujDate looks for lower-case letters; "MM" and "mm"
        // both mean the month.
        f.wzor = male;
    }
    return f;
}

// Where a number's text is written: a QString for the view, or UTF-8 bytes for searching and export.
struct TextOut
{
    QString& t;
    void reserve(qsizetype n) { t.reserve(n); }
    void znak(char c) { t += QLatin1Char(c); }
    void separator() { t += kSeparatorTysiecy; }
    void przecinek() { t += kPrzecinek; }
    void tekst(const QString& s) { t += s; }
};
// A number's text is short: it is made in place and handed over at once.
struct Utf8Out
{
    QByteArray& t;
    char b[96];
    int n = 0;
    explicit Utf8Out(QByteArray& cel) : t(cel) {}
    // The last bytes reach the target here, so the target is complete only after the writer has
    // gone out of scope.
    ~Utf8Out() { t.append(b, n); }
    void reserve(qsizetype) {}
    void znak(char c)
    {
        // A full buffer is handed over and filled again, so a text longer than 96 bytes comes out
        // whole, in pieces.
        if (n == sizeof b)
            zrzuc();
        b[n++] = c;
    }
    void separator()
    {
        // U+00A0 takes two bytes in UTF-8.
        znak('\xC2');
        znak('\xA0');
    }
    void przecinek() { znak(','); }
    void tekst(const QString& s)
    {
        // The characters still waiting go first, or this text would land in front of them.
        zrzuc();
        t += s.toUtf8();
    }
    void zrzuc()
    {
        t.append(b, n);
        n = 0;
    }
};

// Builds the text of a decimal number given by its digits, rounded half away from zero.
template <typename Out>
void zlozLiczbe(Out& wynik, bool ujemna, std::string calk, std::string ulamek, const DisplayFormat& f)
{
    // Rounds on the decimal digits by looking at the first one cut off. With two places, 9.995
    // drops a 5, so the fraction "99" turns to "00", the carry turns "9" into "0", and a new
    // leading 1 gives 10,00. With no places the carry goes straight into the whole part.
    if (static_cast<int>(ulamek.size()) > f.miejscaMaks) {
        const bool wGore = ulamek[static_cast<size_t>(f.miejscaMaks)] >= '5';
        ulamek.resize(static_cast<size_t>(f.miejscaMaks));
        if (wGore) {
            int i = static_cast<int>(ulamek.size()) - 1;
            bool przeniesienie = true;
            for (; i >= 0 && przeniesienie; --i) {
                char& c = ulamek[static_cast<size_t>(i)];
                if (c == '9') {
                    c = '0';
                } else {
                    ++c;
                    przeniesienie = false;
                }
            }
            for (int j = static_cast<int>(calk.size()) - 1; j >= 0 && przeniesienie; --j) {
                char& c = calk[static_cast<size_t>(j)];
                if (c == '9') {
                    c = '0';
                } else {
                    ++c;
                    przeniesienie = false;
                }
            }
            // A carry still left has passed through nines only, or through no digits at all, as
            // when ".5" is rounded to a whole number.
            if (przeniesienie)
                calk.insert(calk.begin(), '1');
        }
    }
    // Optional places drop their trailing zeros: under "0.0#" the fraction "50" shows as "5",
    // while "00" keeps one zero.
    while (static_cast<int>(ulamek.size()) > f.miejscaMin && !ulamek.empty() && ulamek.back() == '0')
        ulamek.pop_back();
    while (static_cast<int>(ulamek.size()) < f.miejscaMin)
        ulamek.push_back('0');
    size_t zera = 0;
    while (zera < calk.size() && calk[zera] == '0')
        ++zera;
    // Leading zeros go first and the required ones are put back, so "000" shows 7 as 007 and
    // "#.##" shows 0.5 as ",5".
    calk.erase(0, zera);
    while (static_cast<int>(calk.size()) < f.cyfryCalkowite)
        calk.insert(calk.begin(), '0');

    // Tested after rounding, so that -0.004 with two places reads 0,00 and not -0,00.
    const bool zero = std::all_of(calk.begin(), calk.end(), [](char c) { return c == '0'; }) &&
                      std::all_of(ulamek.begin(), ulamek.end(), [](char c) { return c == '0'; });
    wynik.reserve(static_cast<qsizetype>(calk.size() + calk.size() / 3 + ulamek.size() + 2));
    if (ujemna && !zero)
        wynik.znak('-');
    const size_t n = calk.size();
    for (size_t i = 0; i < n; ++i) {
        // Counts the digits still to come: 1234567 has seven, so separators fall before the second
        // and the fifth digit, giving 1 234 567.
        if (f.grupy && i > 0 && (n - i) % 3 == 0)
            wynik.separator();
        wynik.znak(calk[i]);
    }
    if (!ulamek.empty()) {
        wynik.przecinek();
        for (char c : ulamek)
            wynik.znak(c);
    }
}

QString zlozLiczbe(bool ujemna, std::string calk, std::string ulamek, const DisplayFormat& f)
{
    QString t;
    TextOut w{t};
    zlozLiczbe(w, ujemna, std::move(calk), std::move(ulamek), f);
    return t;
}

// Digits of a plain decimal text ("-12.50", "3", " 7.125 "); false when the text is not one.
bool rozbierzTekstLiczby(QStringView tekst, bool& ujemna, std::string& calk, std::string& ulamek)
{
    // Takes the text apart without converting it, so no digit is lost however long it is. "5." and
    // ".5" pass; "1,5", "1e5", a lone sign and an empty text do not. After a failure the outputs
    // may hold part of the digits.
    tekst = tekst.trimmed();
    ujemna = false;
    qsizetype i = 0;
    if (i < tekst.size() && (tekst[i] == u'-' || tekst[i] == u'+')) {
        ujemna = tekst[i] == u'-';
        ++i;
    }
    calk.clear();
    ulamek.clear();
    for (; i < tekst.size() && tekst[i] >= u'0' && tekst[i] <= u'9'; ++i)
        calk.push_back(static_cast<char>(tekst[i].unicode()));
    if (i < tekst.size() && tekst[i] == u'.') {
        for (++i; i < tekst.size() && tekst[i] >= u'0' && tekst[i] <= u'9'; ++i)
            ulamek.push_back(static_cast<char>(tekst[i].unicode()));
    }
    // The whole text must be used up and at least one digit found, on either side of the point.
    return i == tekst.size() && (!calk.empty() || !ulamek.empty());
}

bool rozbierzLiczbeTekstowa(const QString& tekst, double& wynik)
{
    bool ujemna = false;
    std::string calk, ulamek;
    if (!rozbierzTekstLiczby(tekst, ujemna, calk, ulamek))
        return false;
    bool ok = false;
    wynik = QLocale::c().toDouble(tekst.trimmed(), &ok);
    return ok;
}

template <typename Out> void sformatujRzeczywista(Out& wynik, double d, const DisplayFormat& f)
{
    // Infinity and NaN have no digits to lay out, so they are written as Qt names them.
    if (!std::isfinite(d)) {
        wynik.tekst(QString::number(d));
        return;
    }
    // The digits are made from the absolute value, so the sign is taken here. It is set for -0.0
    // too, and zlozLiczbe drops it when only zeros are shown.
    const bool ujemna = std::signbit(d);
    static constexpr double kPotegi[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double x = std::fabs(d) * kPotegi[f.miejscaMaks];
    // Away from a half unit the binary value and its shortest decimal text round alike, so integer arithmetic
    // gives the same digits much faster; values near a half go through the decimal text.
    if (x < 1e12) {
        const double dol = std::floor(x);
        const double reszta = x - dol;
        // Below 1e12 neighbouring doubles lie about 0.00012 apart at most, well under this margin
        // of 0.001, so the error of the multiplication cannot move a value across the half.
        if (std::fabs(reszta - 0.5) > 1e-3) {
            const auto n = static_cast<qint64>(reszta > 0.5 ? dol + 1 : dol);
            std::string cyfry = std::to_string(n);
            const size_t m = static_cast<size_t>(f.miejscaMaks);
            // Leaves at least one digit before the point. For 0.05 with two places, n is 5 and
            // "005" splits into "0" and "05".
            if (cyfry.size() <= m)
                cyfry.insert(0, m + 1 - cyfry.size(), '0');
            zlozLiczbe(wynik, ujemna, cyfry.substr(0, cyfry.size() - m), cyfry.substr(cyfry.size() - m), f);
            return;
        }
    }
    // The shortest text that reads back as the same double, without an exponent. 1.005 times 100
    // falls just under 100.5 in binary, but its text "1.005" ends in a 5 and rounds to 1,01 as a
    // reader expects.
    const QString tekst = QString::number(std::fabs(d), 'f', QLocale::FloatingPointShortest);
    bool znak = false;
    std::string calk, ulamek;
    if (!rozbierzTekstLiczby(tekst, znak, calk, ulamek)) {
        wynik.tekst(QString::number(d));
        return;
    }
    zlozLiczbe(wynik, ujemna, std::move(calk), std::move(ulamek), f);
}

QString sformatujRzeczywista(double d, const DisplayFormat& f)
{
    QString t;
    TextOut w{t};
    sformatujRzeczywista(w, d, f);
    return t;
}

// Applies a number format to integers, doubles and texts that are plain decimals. Anything else,
// such as NULL, a blob or "abc", sets sformatowano to false, and sformatuj then falls back to the
// plain text.
QString sformatujLiczbe(const QVariant& v, const DisplayFormat& f, bool& sformatowano)
{
    sformatowano = true;
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qint64 n = v.toLongLong();
        // The sign is removed in unsigned arithmetic because the lowest qint64 has no positive
        // counterpart: -9223372036854775808 would overflow if negated directly.
        const quint64 bez = n < 0 ? quint64(0) - static_cast<quint64>(n) : static_cast<quint64>(n);
        return zlozLiczbe(n < 0, std::to_string(bez), std::string(), f);
    }
    case QMetaType::Double:
        return sformatujRzeczywista(v.toDouble(), f);
    case QMetaType::QString: {
        bool ujemna = false;
        std::string calk, ulamek;
        if (rozbierzTekstLiczby(*static_cast<const QString*>(v.constData()), ujemna, calk, ulamek))
            return zlozLiczbe(ujemna, std::move(calk), std::move(ulamek), f);
        break;
    }
    default:
        break;
    }
    sformatowano = false;
    return {};
}

// Reads ile digits from position od, or gives -1 if one of them is not a digit. The range is not
// checked, so the caller must know that the text is long enough.
int cyfry(QStringView t, qsizetype od, qsizetype ile)
{
    int w = 0;
    for (qsizetype i = od; i < od + ile; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        w = w * 10 + (c - u'0');
    }
    return w;
}

bool separatorDaty(QChar c)
{
    return c == u'-' || c == u'.' || c == u'/';
}

// A date written year first ("yyyy-mm-dd", time or more text may follow) or day first ("dd-mm-yyyy",
// also a one-digit day). Separators: '-', '.', '/'.
bool rozbierzDate(QStringView t, int& rok, int& miesiac, int& dzien)
{
    t = t.trimmed();
    // True when no digit follows the date, so "2024-01-151" is refused while "2024-01-15 10:30"
    // passes.
    auto koniec = [&](qsizetype i) { return i >= t.size() || !t[i].isDigit(); };
    // The length is tested before any character is read, and both separators must be the same, so
    // "2024-01.15" is not a date.
    if (t.size() >= 10 && separatorDaty(t[4]) && t[7] == t[4] && koniec(10)) {
        rok = cyfry(t, 0, 4);
        miesiac = cyfry(t, 5, 2);
        dzien = cyfry(t, 8, 2);
    } else {
        // Length of the day part. A two-digit day needs ten characters in all and a one-digit day
        // nine, as in "5-03-2024"; shorter texts stop at the size test in the next step.
        const qsizetype d = t.size() >= 10 && separatorDaty(t[2]) ? 2 : 1;
        if (t.size() < d + 8 || !separatorDaty(t[d]) || t[d + 3] != t[d] || !koniec(d + 8))
            return false;
        dzien = cyfry(t, 0, d);
        miesiac = cyfry(t, d + 1, 2);
        rok = cyfry(t, d + 4, 4);
    }
    // A -1 from cyfry fails here, so non-digits need no test of their own. Parts are held to their
    // ranges, not to the length of the month.
    return rok >= 0 && miesiac >= 1 && miesiac <= 12 && dzien >= 1 && dzien <= 31;
}

// Replaces each run of y, m or d by its number and copies other characters. For 5 March 2024,
// "dd.mm.yyyy" gives 05.03.2024 and "d.m.yy" gives 5.3.24.
QString sformatujDate(const QString& wzor, int rok, int miesiac, int dzien)
{
    auto dwie = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    QString wynik;
    for (qsizetype i = 0; i < wzor.size();) {
        auto ile = [&](QChar c) {
            qsizetype n = 0;
            while (i + n < wzor.size() && wzor[i + n] == c)
                ++n;
            return n;
        };
        const QChar c = wzor[i];
        if (c == u'y') {
            const qsizetype n = ile(c);
            wynik += n >= 4 ? QString::number(rok).rightJustified(4, u'0') : dwie(rok % 100);
            i += n;
        } else if (c == u'm' || c == u'd') {
            const qsizetype n = ile(c);
            const int w = c == u'm' ? miesiac : dzien;
            wynik += n >= 2 ? dwie(w) : QString::number(w);
            i += n;
        } else {
            wynik += c;
            ++i;
        }
    }
    return wynik;
}

// A value that its format does not fit is shown plainly rather than hidden, so "abc" in a number
// column stays "abc". Date formats apply to texts alone; an integer in a date column shows its
// digits.
QString sformatuj(const QVariant& v, const DisplayFormat& f)
{
    if (f.rodzaj == DisplayFormat::Liczba) {
        bool ok = false;
        QString t = sformatujLiczbe(v, f, ok);
        if (ok)
            return t;
    } else if (f.rodzaj == DisplayFormat::Data && v.metaType().id() == QMetaType::QString) {
        int r = 0, m = 0, d = 0;
        if (rozbierzDate(*static_cast<const QString*>(v.constData()), r, m, d))
            return sformatujDate(f.wzor, r, m, d);
    }
    return tekstWartosci(v);
}

} // namespace

// The text of a value without a format: empty for NULL, a fixed mark for a blob, and a decimal
// comma for doubles.
QString tekstWartosci(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return *static_cast<const QString*>(v.constData());
    case QMetaType::LongLong:
        return QString::number(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Double: {
        // Fifteen significant digits hide binary noise: 0.30000000000000004 shows as 0,3.
        QString t = QString::number(*static_cast<const double*>(v.constData()), 'g', 15);
        t.replace(u'.', kPrzecinek);
        return t;
    }
    case QMetaType::QByteArray:
        return kTekstBlob;
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

// Parses the format on each call, which suits single values; columns keep theirs parsed in
// m_formaty.
QString sformatujWartosc(const QVariant& wartosc, const QString& format)
{
    return sformatuj(wartosc, rozbierzFormat(format));
}

// ---------------------------------------------------------------------------------------------------------

RowsModel::RowsModel(QObject* parent) : QAbstractTableModel(parent), m_rows(std::make_shared<const db::Rows>()) {}

RowsModel::~RowsModel() = default;

void RowsModel::ustawWiersze(db::Rows rows)
{
    ustawWiersze(std::make_shared<const db::Rows>(std::move(rows)));
}

void RowsModel::ustawWiersze(std::shared_ptr<const db::Rows> rows)
{
    // A null pointer becomes an empty set, because the other methods use m_rows without checking
    // it.
    if (!rows)
        rows = std::make_shared<const db::Rows>();
    // Remembered before the ticks are cleared, to tell at the end whether the selection changed.
    const bool byloZaznaczenie = m_liczbaZaznaczonych > 0;
    beginResetModel();
    // Raised inside the reset, so that a filter reacting to its end already sees the new version
    // and drops its old index.
    ++m_wersjaTekstow;
    std::shared_ptr<const db::Rows> stare = std::exchange(m_rows, std::move(rows));
    // Must follow the exchange, since field names are looked up in the new rows, and must precede
    // sorting, which needs the field numbers. Ticks are sized anew because they go by source row.
    powiazKolumny();
    m_zaznaczone.assign(static_cast<size_t>(m_rows->rowCount()), false);
    m_liczbaZaznaczonych = 0;
    zastosujSortowanie();
    endResetModel();
    // Freeing a large list's values takes longer than everything else here; when nobody else holds them, a
    // worker frees them and the window stays responsive.
    if (stare.use_count() == 1 && stare->rowCount() >= kWierszeDoZwolnieniaWTle)
        QThreadPool::globalInstance()->start([s = std::move(stare)]() mutable { s.reset(); });
    // Sent after the reset has ended, so a listener that asks for the ticks finds the model whole.
    if (byloZaznaczenie)
        emit zaznaczenieZmienione();
}

void RowsModel::ustawKolumny(QList<GridColumn> kolumny)
{
    beginResetModel();
    ++m_wersjaTekstow;
    m_kolumny = std::move(kolumny);
    // Sort keys hold column numbers, which mean nothing in another list of columns, so the rows
    // return to source order.
    m_sortowanie.clear();
    // m_formaty, m_pola and m_kolumnyHaka run parallel to m_kolumny and are read by the same
    // number, so all of them are rebuilt before the reset ends.
    m_formaty.clear();
    for (const GridColumn& k : std::as_const(m_kolumny))
        m_formaty.push_back(rozbierzFormat(k.format));
    powiazKolumny();
    powiazPolaHaka();
    zastosujSortowanie();
    endResetModel();
}

// Finds each column's field number in the current rows. Tick columns, computed columns and columns
// without a field name get -1, which other methods read as no value.
void RowsModel::powiazKolumny()
{
    m_pola.clear();
    for (const GridColumn& k : std::as_const(m_kolumny))
        m_pola.push_back(k.rodzaj == GridColumn::Zaznaczenie || k.rodzaj == GridColumn::Wyliczana || k.pole.isEmpty()
                             ? -1
                             : m_rows->column(k.pole));
}

void RowsModel::ustawPolaTekstuKomorki(QStringList pola)
{
    beginResetModel();
    ++m_wersjaTekstow;
    m_polaHaka = std::move(pola);
    powiazPolaHaka();
    endResetModel();
}

// Marks the columns whose text the hook may change. An empty list of fields means every column;
// names match whatever their case.
void RowsModel::powiazPolaHaka()
{
    m_kolumnyHaka.clear();
    for (const GridColumn& k : std::as_const(m_kolumny))
        m_kolumnyHaka.push_back(m_polaHaka.isEmpty() || m_polaHaka.contains(k.pole, Qt::CaseInsensitive));
}

// Both the pointer and the function behind it must be set. The column number is not checked here,
// so callers pass a valid one.
bool RowsModel::hakDotyczy(int kolumna) const
{
    return m_tekstKomorki && *m_tekstKomorki && m_kolumnyHaka[static_cast<size_t>(kolumna)];
}

void RowsModel::ustawSzerokosc(int kolumna, int szerokosc)
{
    if (kolumna >= 0 && kolumna < m_kolumny.size())
        m_kolumny[kolumna].szerokosc = szerokosc;
}

void RowsModel::ustawWidocznosc(int kolumna, bool widoczna)
{
    if (kolumna < 0 || kolumna >= m_kolumny.size() || m_kolumny.at(kolumna).widoczna == widoczna)
        return;
    m_kolumny[kolumna].widoczna = widoczna;
    // A filter looks at the texts the list shows: a column shown or hidden changes them.
    odswiezTeksty();
}

// The version goes up even when there is no cell to report; with cells, it must go up before
// dataChanged, whose handler in RowFilterModel compares versions at once.
void RowsModel::odswiezTeksty()
{
    ++m_wersjaTekstow;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RowsModel::ustawFormat(int kolumna, const QString& format)
{
    if (kolumna < 0 || kolumna >= m_kolumny.size())
        return;
    m_kolumny[kolumna].format = format;
    // The parsed format has to follow the written one, since texts, sorting and alignment read the
    // parsed one.
    m_formaty[static_cast<size_t>(kolumna)] = rozbierzFormat(format);
    ++m_wersjaTekstow;
    if (rowCount() > 0)
        emit dataChanged(index(0, kolumna), index(rowCount() - 1, kolumna));
}

// The first column with this field, ignoring case. Columns without a field are skipped, so an
// empty name finds nothing.
int RowsModel::indeksKolumny(const QString& pole) const
{
    for (int i = 0; i < m_kolumny.size(); ++i)
        if (!m_kolumny.at(i).pole.isEmpty() && m_kolumny.at(i).pole.compare(pole, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RowsModel::indeksPola(int kolumna) const
{
    return kolumna >= 0 && kolumna < static_cast<int>(m_pola.size()) ? m_pola[static_cast<size_t>(kolumna)] : -1;
}

// Turns a position in the list into a source row, -1 when out of range. An empty m_kolejnosc
// stands for source order, so an unsorted list carries no table; pozycjaWiersza is the way back.
int RowsModel::wierszZrodlowy(int pozycja) const
{
    if (pozycja < 0 || pozycja >= liczbaWierszy())
        return -1;
    return m_kolejnosc.empty() ? pozycja : m_kolejnosc[static_cast<size_t>(pozycja)];
}

int RowsModel::pozycjaWiersza(int wiersz) const
{
    if (wiersz < 0 || wiersz >= liczbaWierszy())
        return -1;
    return m_pozycje.empty() ? wiersz : m_pozycje[static_cast<size_t>(wiersz)];
}

// --- sorting ---------------------------------------------------------------------------------------------

void RowsModel::sortuj(QList<SortKey> klucze)
{
    // The text version is left alone: sorting changes no text, and RowFilterModel keeps its
    // answers by source row, so it only has to lay out the positions again.
    beginResetModel();
    m_sortowanie = std::move(klucze);
    zastosujSortowanie();
    endResetModel();
}

namespace {

// Sort value of one cell: NULL before numbers, numbers before texts, texts before blobs.
struct SortValue
{
    // The order of these names is the sort order, because their numbers are subtracted in the
    // comparison.
    enum Type : quint8 { Null, Calkowita, Rzeczywista, Tekst, Blob };
    Type klasa = Null;
    qint64 calkowita = 0;
    double rzeczywista = 0;
    int tekst = -1; // index of the collation key, or the source row for a blob
};

int porownajLiczby(const SortValue& a, const SortValue& b)
{
    // Two integers are compared as integers, since beyond 2^53 a double can no longer tell
    // neighbours apart: 9007199254740993 would equal 9007199254740992.
    if (a.klasa == SortValue::Calkowita && b.klasa == SortValue::Calkowita)
        return a.calkowita < b.calkowita ? -1 : (a.calkowita > b.calkowita ? 1 : 0);
    const double x = a.klasa == SortValue::Calkowita ? static_cast<double>(a.calkowita) : a.rzeczywista;
    const double y = b.klasa == SortValue::Calkowita ? static_cast<double>(b.calkowita) : b.rzeczywista;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Puts integers and reals in one rank, so that 2 and 2.5 are ordered by value and not by type.
int rangaKlasy(SortValue::Type k)
{
    return k == SortValue::Rzeczywista ? SortValue::Calkowita : k;
}

} // namespace

// Works out a key for each cell once, then sorts row numbers by these keys, so no text is parsed
// or collated during comparisons. It sends no signal itself; the callers run it inside a model
// reset.
void RowsModel::zastosujSortowanie()
{
    m_kolejnosc.clear();
    m_pozycje.clear();
    const int n = m_rows->rowCount();
    struct ColumnKey
    {
        std::vector<SortValue> wartosci;
        std::vector<QCollatorSortKey> teksty;
        int pole = -1;
        bool malejaco = false;
    };
    std::vector<ColumnKey> klucze;
    // Polish collation, which places letters such as ł next to l instead of after z.
    QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    for (const SortKey& k : std::as_const(m_sortowanie)) {
        const int pole = indeksPola(k.kolumna);
        // A column without a field, such as ticks or computed texts, has nothing to sort by and
        // its key is passed over.
        if (pole < 0)
            continue;
        const DisplayFormat& format = m_formaty[static_cast<size_t>(k.kolumna)];
        ColumnKey kk;
        kk.pole = pole;
        kk.malejaco = k.kierunek == Qt::DescendingOrder;
        kk.wartosci.resize(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            const QVariant& v = m_rows->value(r, pole);
            SortValue& w = kk.wartosci[static_cast<size_t>(r)];
            switch (v.metaType().id()) {
            // NULL keeps the default class, which ranks lowest.
            case QMetaType::UnknownType:
                break;
            case QMetaType::LongLong:
            case QMetaType::Int:
                w.klasa = SortValue::Calkowita;
                w.calkowita = v.toLongLong();
                break;
            case QMetaType::Double:
                w.klasa = SortValue::Rzeczywista;
                w.rzeczywista = v.toDouble();
                break;
            case QMetaType::QByteArray:
                w.klasa = SortValue::Blob;
                // Only the row is noted; the bytes are fetched when two blobs meet.
                w.tekst = r;
                break;
            default: {
                const QString t = v.toString();
                // A column shown as numbers or dates sorts its texts by what they show.
                double liczba = 0;
                int rok = 0, mies = 0, dzien = 0;
                if (format.rodzaj == DisplayFormat::Liczba && rozbierzLiczbeTekstowa(t, liczba)) {
                    w.klasa = SortValue::Rzeczywista;
                    w.rzeczywista = liczba;
                } else if (format.rodzaj == DisplayFormat::Data && rozbierzDate(t, rok, mies, dzien)) {
                    w.klasa = SortValue::Calkowita;
                    // Year, month and day make one number, 5 March 2024 giving 20240305, so dates
                    // written in different ways still sort by time.
                    w.calkowita = rok * 10000LL + mies * 100 + dzien;
                } else {
                    w.klasa = SortValue::Tekst;
                    // The key's place in teksty, not the row number, because rows of other classes
                    // add no key.
                    w.tekst = static_cast<int>(kk.teksty.size());
                    kk.teksty.push_back(collator.sortKey(t));
                }
                break;
            }
            }
        }
        klucze.push_back(std::move(kk));
    }
    // Both tables stay empty here, which means source order.
    if (klucze.empty() || n == 0)
        return;

    m_kolejnosc.resize(static_cast<size_t>(n));
    // Starts from source order, which the stable sort keeps for rows equal under every key.
    std::iota(m_kolejnosc.begin(), m_kolejnosc.end(), 0);
    const db::Rows& rows = *m_rows;
    std::stable_sort(m_kolejnosc.begin(), m_kolejnosc.end(), [&](int a, int b) {
        for (const ColumnKey& kk : klucze) {
            const SortValue& x = kk.wartosci[static_cast<size_t>(a)];
            const SortValue& y = kk.wartosci[static_cast<size_t>(b)];
            // Classes are compared first; values are compared only within one rank.
            int wynik = rangaKlasy(x.klasa) - rangaKlasy(y.klasa);
            if (wynik == 0) {
                switch (rangaKlasy(x.klasa)) {
                case SortValue::Calkowita:
                    wynik = porownajLiczby(x, y);
                    break;
                case SortValue::Tekst:
                    wynik = kk.teksty[static_cast<size_t>(x.tekst)].compare(kk.teksty[static_cast<size_t>(y.tekst)]);
                    break;
                case SortValue::Blob: {
                    const QByteArray p = rows.value(x.tekst, kk.pole).toByteArray();
                    const QByteArray q = rows.value(y.tekst, kk.pole).toByteArray();
                    wynik = p < q ? -1 : (q < p ? 1 : 0);
                    break;
                }
                default:
                    break;
                }
            }
            // The first key that differs decides. Descending turns the test round instead of
            // reversing the result, so equal rows keep their source order while NULLs move to the
            // end.
            if (wynik != 0)
                return kk.malejaco ? wynik > 0 : wynik < 0;
        }
        return false;
    });
    // The inverse table: an order of {2, 0, 1} gives positions {1, 2, 0}.
    m_pozycje.resize(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p)
        m_pozycje[static_cast<size_t>(m_kolejnosc[static_cast<size_t>(p)])] = p;
}

// --- ticked rows -----------------------------------------------------------------------------------------

QList<int> RowsModel::zaznaczone() const
{
    // Source rows in ascending order, whatever the sorting; the search stops once the counted
    // number of ticks is found.
    QList<int> wynik;
    wynik.reserve(m_liczbaZaznaczonych);
    const int n = static_cast<int>(m_zaznaczone.size());
    for (int i = 0; i < n && wynik.size() < m_liczbaZaznaczonych; ++i)
        if (m_zaznaczone[static_cast<size_t>(i)])
            wynik.append(i);
    return wynik;
}

bool RowsModel::czyZaznaczony(int wiersz) const
{
    return wiersz >= 0 && wiersz < static_cast<int>(m_zaznaczone.size()) && m_zaznaczone[static_cast<size_t>(wiersz)];
}

// Reports new texts in one column without raising the version, so RowFilterModel passes the change
// on and does not filter again.
void RowsModel::zmienionoTeksty(int kolumna)
{
    if (kolumna >= 0 && kolumna < m_kolumny.size() && rowCount() > 0)
        emit dataChanged(index(0, kolumna), index(rowCount() - 1, kolumna), {Qt::DisplayRole, Qt::AccessibleTextRole});
}

void RowsModel::ustawZaznaczenie(int wiersz, bool zaznaczony)
{
    // Leaving early when nothing changes keeps the count exact, as each change below moves it by
    // one.
    if (wiersz < 0 || wiersz >= static_cast<int>(m_zaznaczone.size()) || czyZaznaczony(wiersz) == zaznaczony)
        return;
    m_zaznaczone[static_cast<size_t>(wiersz)] = zaznaczony;
    m_liczbaZaznaczonych += zaznaczony ? 1 : -1;
    // Ticks go by source row, but the signal must name the row's present position.
    const int pozycja = pozycjaWiersza(wiersz);
    for (int c = 0; c < m_kolumny.size(); ++c)
        if (m_kolumny.at(c).rodzaj == GridColumn::Zaznaczenie)
            emit dataChanged(index(pozycja, c), index(pozycja, c), {Qt::CheckStateRole});
    emit zaznaczenieZmienione();
}

void RowsModel::przelaczZaznaczenie(int wiersz)
{
    ustawZaznaczenie(wiersz, !czyZaznaczony(wiersz));
}

void RowsModel::zaznaczWszystkie()
{
    if (m_liczbaZaznaczonych == liczbaWierszy())
        return;
    m_zaznaczone.assign(m_zaznaczone.size(), true);
    m_liczbaZaznaczonych = liczbaWierszy();
    zmienionoZaznaczenieWszystkich();
}

void RowsModel::odwrocZaznaczenie()
{
    if (m_zaznaczone.empty())
        return;
    // One bit per row, so the new count is simply all rows less the old count.
    m_zaznaczone.flip();
    m_liczbaZaznaczonych = liczbaWierszy() - m_liczbaZaznaczonych;
    zmienionoZaznaczenieWszystkich();
}

void RowsModel::wyczyscZaznaczenie()
{
    if (m_liczbaZaznaczonych == 0)
        return;
    m_zaznaczone.assign(m_zaznaczone.size(), false);
    m_liczbaZaznaczonych = 0;
    zmienionoZaznaczenieWszystkich();
}

// Ticks, unticks or inverts the given source rows and reports once for the whole batch. Rows out
// of range are skipped, and a row listed twice under Odwroc ends as it began.
void RowsModel::zmienZaznaczenie(const std::vector<int>& wiersze, TickChange zmiana)
{
    bool zmieniono = false;
    const int n = static_cast<int>(m_zaznaczone.size());
    for (int w : wiersze) {
        if (w < 0 || w >= n)
            continue;
        const bool byl = m_zaznaczone[static_cast<size_t>(w)];
        const bool bedzie = zmiana == TickChange::Odwroc ? !byl : zmiana == TickChange::Zaznacz;
        if (byl == bedzie)
            continue;
        m_zaznaczone[static_cast<size_t>(w)] = bedzie;
        m_liczbaZaznaczonych += bedzie ? 1 : -1;
        zmieniono = true;
    }
    if (zmieniono)
        zmienionoZaznaczenieWszystkich();
}

void RowsModel::zmienionoZaznaczenieWszystkich()
{
    // An empty list has no cells to report, though the change of selection is still announced.
    if (rowCount() > 0) {
        for (int c = 0; c < m_kolumny.size(); ++c)
            if (m_kolumny.at(c).rodzaj == GridColumn::Zaznaczenie)
                emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::CheckStateRole});
    }
    emit zaznaczenieZmienione();
}

// --- texts -----------------------------------------------------------------------------------------------

QString RowsModel::tekstPola(int wiersz, int kolumna) const
{
    const int pole = indeksPola(kolumna);
    if (pole < 0 || wiersz < 0 || wiersz >= liczbaWierszy())
        return {};
    return tekstPola(wiersz, kolumna, m_rows->value(wiersz, pole));
}

QString RowsModel::tekstPola(int wiersz, int kolumna, const QVariant& wartosc) const
{
    QString tekst = sformatuj(wartosc, m_formaty[static_cast<size_t>(kolumna)]);
    // The hook gets the formatted text and what it returns replaces it, so it runs after the
    // format.
    if (hakDotyczy(kolumna))
        tekst = (*m_tekstKomorki)(m_kolumny.at(kolumna), wiersz, tekst);
    return tekst;
}

// True when neither a hook nor a format would alter the column's values.
bool RowsModel::tekstBezZmian(int kolumna) const
{
    return !hakDotyczy(kolumna) && m_formaty[static_cast<size_t>(kolumna)].rodzaj == DisplayFormat::Brak;
}

namespace {

int liczbaCyfr(quint64 n)
{
    int c = 1;
    for (; n >= 10; n /= 10)
        ++c;
    return c;
}

} // namespace

// Estimates how many characters a number's text can take without making the text, or gives -1 when
// that cannot be told from the cell, as with a hook, a text, or a real without a number format.
// For -1234567 under "#,##0.00" it counts a sign, seven digits, two separators, a comma and two
// decimals: 13.
int RowsModel::maksZnakowLiczby(int kolumna, const db::Cell& komorka) const
{
    if (hakDotyczy(kolumna))
        return -1;
    const DisplayFormat& f = m_formaty[static_cast<size_t>(kolumna)];
    const bool liczbowy = f.rodzaj == DisplayFormat::Liczba;
    int znak = 0, calk = 0, ulamek = 0;
    if (komorka.type == db::Cell::Integer) {
        const qint64 n = komorka.integer;
        znak = n < 0 ? 1 : 0;
        calk = liczbaCyfr(n < 0 ? quint64(0) - static_cast<quint64>(n) : static_cast<quint64>(n));
        ulamek = liczbowy ? f.miejscaMin : 0;
    } else if (komorka.type == db::Cell::Real && liczbowy) {
        // Rounding can add a digit in front (9.999 as 10.00), never more.
        const double x = std::fabs(komorka.real);
        // Larger values are left out, which also keeps the cast to an integer below within range.
        if (!std::isfinite(x) || x >= 1e15)
            return -1;
        znak = std::signbit(komorka.real) ? 1 : 0;
        calk = liczbaCyfr(static_cast<quint64>(x) + 1);
        ulamek = f.miejscaMaks;
    } else {
        return -1;
    }
    if (liczbowy) {
        calk = std::max(calk, f.cyfryCalkowite);
        // One separator for each full three digits behind the first: none for 3 digits, one for 4,
        // two for 7.
        if (f.grupy)
            calk += (calk - 1) / 3;
    }
    return znak + calk + (ulamek > 0 ? 1 + ulamek : 0);
}

// Takes a source row, not a position, and chooses the text by the kind of column. Only field
// columns go on to tekstPola.
QString RowsModel::tekstWyswietlany(int wiersz, int kolumna) const
{
    if (kolumna < 0 || kolumna >= m_kolumny.size() || wiersz < 0 || wiersz >= liczbaWierszy())
        return {};
    const GridColumn& k = m_kolumny.at(kolumna);
    switch (k.rodzaj) {
    case GridColumn::Zaznaczenie:
        return {};
    case GridColumn::AutoNumer:
        return tekstNumeru(wiersz, pozycjaWiersza(wiersz), kolumna);
    case GridColumn::Wyliczana:
        // A computed column has no value of its own: the hook gets an empty text and supplies the
        // whole content.
        return hakDotyczy(kolumna) ? (*m_tekstKomorki)(k, wiersz, QString()) : QString();
    case GridColumn::Pole:
        break;
    }
    return tekstPola(wiersz, kolumna);
}

// The position is passed apart from the row so that RowFilterModel can number the rows it shows;
// position 0 reads "1.".
QString RowsModel::tekstNumeru(int wiersz, int pozycja, int kolumna) const
{
    QString tekst = QString::number(pozycja + 1) + u'.';
    if (hakDotyczy(kolumna))
        tekst = (*m_tekstKomorki)(m_kolumny.at(kolumna), wiersz, tekst);
    return tekst;
}

bool RowsModel::kolumnaLiczbowa(int kolumna) const
{
    return kolumna >= 0 && kolumna < m_kolumny.size() &&
           m_formaty[static_cast<size_t>(kolumna)].rodzaj == DisplayFormat::Liczba;
}

// Gives the text of tekstPola as UTF-8, going around QVariant and QString for common cells. The
// view may point into bufor, so it holds only until the next call with the same buffer. Columns
// without a field give an empty view, row numbers included.
QByteArrayView RowsModel::tekstUtf8(int wiersz, int kolumna, QByteArray& bufor) const
{
    const int pole = indeksPola(kolumna);
    if (pole < 0 || wiersz < 0 || wiersz >= liczbaWierszy())
        return {};
    const db::Cell& komorka = m_rows->cell(wiersz, pole);
    // Kept, not freed: the caller hands the same buffer in for every cell.
    bufor.resize(0);
    // The hook works on a QString, so its columns take the long way at the end.
    if (!hakDotyczy(kolumna)) {
        const DisplayFormat& f = m_formaty[static_cast<size_t>(kolumna)];
        if (komorka.type == db::Cell::Null)
            return {};
        // Stored text without a format is handed on directly from the rows and bufor stays empty,
        // so callers must read the returned view and not the buffer.
        if (f.rodzaj == DisplayFormat::Brak && komorka.type == db::Cell::Text)
            return m_rows->bytes(komorka);
        if (komorka.type == db::Cell::Integer && f.rodzaj != DisplayFormat::Data) {
            const qint64 n = komorka.integer;
            if (f.rodzaj == DisplayFormat::Brak) {
                // Room enough: the longest qint64 takes 20 characters with its sign.
                char cyfry[24];
                const auto koniec = std::to_chars(cyfry, cyfry + sizeof cyfry, n).ptr;
                bufor.append(cyfry, koniec - cyfry);
                return bufor;
            }
            const quint64 bez = n < 0 ? quint64(0) - static_cast<quint64>(n) : static_cast<quint64>(n);
            {
                // The inner block ends the writer's life before the return, because its destructor
                // adds the last characters to bufor.
                Utf8Out w(bufor);
                zlozLiczbe(w, n < 0, std::to_string(bez), std::string(), f);
            }
            return bufor;
        }
        if (komorka.type == db::Cell::Real && f.rodzaj == DisplayFormat::Liczba) {
            {
                Utf8Out w(bufor);
                sformatujRzeczywista(w, komorka.real, f);
            }
            return bufor;
        }
    }
    // What is left goes through the same code as the display: dates, blobs, reals without a
    // format, texts under a number format and hooked columns.
    bufor = tekstPola(wiersz, kolumna).toUtf8();
    return bufor;
}

// Judges by the cell as well as the column, so a number in a column without a format is also
// aligned to the right.
bool RowsModel::czyLiczbowa(int kolumna, const db::Cell& komorka) const
{
    return m_formaty[static_cast<size_t>(kolumna)].rodzaj == DisplayFormat::Liczba ||
           komorka.type == db::Cell::Integer || komorka.type == db::Cell::Real;
}

// --- model API -------------------------------------------------------------------------------------------

int RowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : liczbaWierszy();
}

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_kolumny.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    // Positions are checked against the present size before use, and the position then becomes a
    // source row, which the text, tick and value lookups expect.
    if (!index.isValid() || index.row() >= liczbaWierszy() || index.column() >= m_kolumny.size())
        return {};
    const int wiersz = wierszZrodlowy(index.row());
    const int kolumna = index.column();
    const GridColumn& k = m_kolumny.at(kolumna);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // A tick column has no visible text; assistive tools get the column's title for a ticked
        // row and an empty text otherwise.
        if (k.rodzaj == GridColumn::Zaznaczenie)
            return role == Qt::AccessibleTextRole ? QVariant(czyZaznaczony(wiersz) ? k.tytul : QString()) : QVariant();
        return tekstWyswietlany(wiersz, kolumna);
    case Qt::CheckStateRole:
        if (k.rodzaj == GridColumn::Zaznaczenie)
            return czyZaznaczony(wiersz) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        if (k.rodzaj == GridColumn::Zaznaczenie)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        const int pole = indeksPola(kolumna);
        const bool prawo =
            k.rodzaj == GridColumn::AutoNumer || (pole >= 0 && czyLiczbowa(kolumna, m_rows->cell(wiersz, pole)));
        return QVariant::fromValue(Qt::Alignment((prawo ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::FontRole:
        if (k.czcionka)
            return *k.czcionka;
        return {};
    case RolaWartosci: {
        const int pole = indeksPola(kolumna);
        // The stored value itself, without format or hook.
        return pole >= 0 ? m_rows->value(wiersz, pole) : QVariant();
    }
    case Qt::ToolTipRole:
        if (m_podpowiedz && *m_podpowiedz) {
            const QString t = (*m_podpowiedz)(k, wiersz);
            // An empty hint counts as none, so no empty tooltip is offered.
            if (!t.isEmpty())
                return t;
        }
        return {};
    default:
        return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return {};
    if (section < 0 || section >= m_kolumny.size())
        return {};
    const GridColumn& k = m_kolumny.at(section);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return k.tytul;
    default:
        return {};
    }
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Neither editable nor user-checkable, so a view cannot change ticks by itself; they change
    // through the methods above.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace kovrel
