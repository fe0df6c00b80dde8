#include "Helpers.h"
#include "Clock.h"
#include "ModuleNames.h"
#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <vector>

namespace kovrel {

QString nazwaSrodowiska(int srodowisko)
{
    switch (srodowisko) {
    case 0:
        return QStringLiteral("Środowisko testowe KSeF");
    case 1:
        return QStringLiteral("Środowisko przedprodukcyjne (Demo) KSeF");
    case 2:
        return QStringLiteral("Środowisko produkcyjne KSeF");
    default:
        return {};
    }
}

QString nazwaModulu(int modul)
{
    for (const auto& m : nazwyModulow())
        if (m.numer == modul)
            return m.nazwa;
    return {};
}

QString literaModulu(int modul)
{
    switch (modul) {
    case 10:
    case 23:
    case 34:
        return QStringLiteral("M");
    case 15:
    case 27:
        return QStringLiteral("I");
    case 16:
    case 30:
        return QStringLiteral("C");
    case 18:
    case 29:
    case 44:
        return QStringLiteral("F");
    case 20:
    case 32:
        return QStringLiteral("K");
    case 22:
    case 35:
        return QStringLiteral("S");
    case 42:
    case 43:
        return QStringLiteral("P");
    default:
        return QStringLiteral("_");
    }
}

static bool obcinany(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0);
}

QString obetnij(const QString& tekst)
{
    qsizetype poczatek = 0;
    qsizetype koniec = tekst.size();
    while (poczatek < koniec && obcinany(tekst.at(poczatek)))
        ++poczatek;
    while (koniec > poczatek && obcinany(tekst.at(koniec - 1)))
        --koniec;
    return tekst.mid(poczatek, koniec - poczatek);
}

QString odmiana(long long ile, const QString& jeden, const QString& kilka, const QString& wiele)
{
    const long long n = ile < 0 ? -ile : ile;
    if (n == 1)
        return jeden;
    const long long j = n % 10, d = n % 100;
    return j >= 2 && j <= 4 && (d < 12 || d > 14) ? kilka : wiele;
}

std::int32_t naLiczbe(const QString& tekst)
{
    const QString t = obetnij(tekst);
    static const QRegularExpression wzor(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!wzor.match(t).hasMatch())
        return 0;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(v);
}

double naLiczbeRzeczywista(const QString& tekst)
{
    const QString t = obetnij(tekst);
    static const QRegularExpression wzor(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    if (!wzor.match(t).hasMatch())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble always uses the C locale
    return ok ? v : 0.0;
}

QString liczbaNaTekst(double wartosc, int szerokosc, int miejsca)
{
    // Right-aligned in the width and then trimmed: the width never shows in the result.
    Q_UNUSED(szerokosc);
    return obetnij(QString::number(wartosc, 'f', miejsca));
}

QString calkowitaNaTekst(double wartosc)
{
    return liczbaNaTekst(wartosc, 16, 0);
}

QString powtorzZnak(QChar znak, int ile)
{
    return ile > 0 ? QString(ile, znak) : QString();
}

QString zerami(int szerokosc, long long wartosc)
{
    QString t = QString::number(wartosc);
    if (t.size() < szerokosc)
        t.prepend(QString(szerokosc - t.size(), QLatin1Char('0')));
    return t;
}

static QString dwie(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

static QString tekstDaty(int d, int m, int r)
{
    return dwie(d) + QLatin1Char('/') + dwie(m) + QLatin1Char('/') +
           QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
}

QString dzisiaj()
{
    const QDate d = zegar().today();
    return tekstDaty(d.day(), d.month(), d.year());
}

PackedDate spakujDate(int dzien, int miesiac, int rok)
{
    const long long v = ((static_cast<long long>(rok) - 1900) * 13 + miesiac) * 32 + dzien;
    return static_cast<PackedDate>(static_cast<unsigned long long>(v) & 0xFFFFu);
}

PackedDate dataNaLiczbe(const QString& data)
{
    if (data.isEmpty() || data.contains(QLatin1Char('_')))
        return 0;
    const QString t = data.left(10);
    const int rok = naLiczbe(t.mid(6, 4));
    const int miesiac = naLiczbe(t.mid(3, 2));
    const int dzien = naLiczbe(t.mid(0, 2));
    return spakujDate(dzien, miesiac, rok);
}

QString liczbaNaDate(PackedDate wartosc)
{
    if (wartosc == 0)
        return kPustaData;
    const int dzien = wartosc % 32;
    const int miesiac = (wartosc / 32) % 13;
    const int rok = wartosc / 416 + 1900;
    return tekstDaty(dzien, miesiac, rok);
}

namespace {

struct DateParts
{
    int dzien;
    int miesiac;
    int rok;
};

DateParts czytajDate(const QString& data)
{
    // A leading "0" of day or month is skipped; an unreadable part counts as 0.
    auto czesc = [](QString t) {
        if (t.startsWith(QLatin1Char('0')))
            t.remove(0, 1);
        return naLiczbe(t);
    };
    return {czesc(data.mid(0, 2)), czesc(data.mid(3, 2)), naLiczbe(data.mid(6, 4))};
}

bool miesiacTrzydziestodniowy(int m)
{
    return m == 4 || m == 6 || m == 9 || m == 11;
}

// Leap years follow the four-year rule only (2100 counts as leap), as the stored dates always have.
bool przestepny(int rok)
{
    return rok % 4 == 0;
}

} // namespace

QString nastepnyDzien(const QString& data)
{
    auto [d, m, r] = czytajDate(data);
    if (d == 31 || (d == 30 && miesiacTrzydziestodniowy(m))) {
        d = 1;
        ++m;
    } else if (m == 2 && d == 29) {
        d = 1;
        m = 3;
    } else if (m == 2 && d == 28) {
        if (przestepny(r)) {
            d = 29;
        } else {
            d = 1;
            m = 3;
        }
    } else {
        ++d;
    }
    if (m == 13) {
        m = 1;
        ++r;
    }
    return tekstDaty(d, m, r);
}

QString poprzedniDzien(const QString& data)
{
    auto [d, m, r] = czytajDate(data);
    if (d == 1) {
        if (m == 1) {
            d = 31;
            m = 12;
            --r;
        } else {
            --m;
            if (m == 2)
                d = przestepny(r) ? 29 : 28;
            else
                d = miesiacTrzydziestodniowy(m) ? 30 : 31;
        }
    } else {
        --d;
    }
    return tekstDaty(d, m, r);
}

PackedDate dodajDni(PackedDate data, int dni)
{
    // The count's size is taken in 64 bits: the negation of the smallest int does not fit an int.
    const qint64 ile = dni < 0 ? -qint64(dni) : qint64(dni);
    const auto krok = [dni](PackedDate v) {
        const QString t = liczbaNaDate(v);
        return dataNaLiczbe(dni > 0 ? nastepnyDzien(t) : poprzedniDzien(t));
    };
    // A step depends on the 16-bit value alone, so after at most 65536 steps the values repeat in a cycle: a long
    // count walks into the cycle and then only the remainder of it, with the same result as every single step.
    constexpr qint64 kWartosci = 65536;
    PackedDate wynik = data;
    if (ile <= kWartosci) {
        for (qint64 i = 0; i < ile; ++i)
            wynik = krok(wynik);
        return wynik;
    }
    std::vector<qint64> kiedy(kWartosci, -1);
    qint64 i = 0;
    for (; i < ile && kiedy[wynik] < 0; ++i) {
        kiedy[wynik] = i;
        wynik = krok(wynik);
    }
    if (i < ile)
        for (qint64 reszta = (ile - i) % (i - kiedy[wynik]); reszta > 0; --reszta)
            wynik = krok(wynik);
    return wynik;
}

bool kopiujPlik(const QString& zrodlo, const QString& cel, bool nadpisz)
{
    // QFile::copy writes a temporary file and gives it the target's name without replacing anything.
    if (!nadpisz)
        return QFile::copy(zrodlo, cel);
    QFile wejscie(zrodlo);
    if (!wejscie.open(QIODevice::ReadOnly))
        return false;
    QSaveFile wyjscie(cel);
    if (!wyjscie.open(QIODevice::WriteOnly))
        return false;
    char blok[64 * 1024];
    for (;;) {
        const qint64 n = wejscie.read(blok, sizeof blok);
        if (n < 0 || (n > 0 && wyjscie.write(blok, n) != n)) {
            wyjscie.cancelWriting();
            break;
        }
        if (n == 0)
            break;
    }
    // A cancelled or failed save removes its temporary file and leaves the target as it was.
    return wyjscie.commit();
}

bool przeniesPlik(const QString& zrodlo, const QString& cel, bool usunZrodlo)
{
    if (!kopiujPlik(zrodlo, cel, false))
        return false;
    // The source goes only once the copy is whole and on the disk: a power cut right after the move must not find
    // the source deleted and the copy still in the system's cache. Otherwise both stay.
    if (usunZrodlo && QFileInfo(cel).size() == QFileInfo(zrodlo).size() && platform::zapiszNaDysk(cel))
        QFile::remove(zrodlo);
    return true;
}

bool jestNazwaPliku(const QString& nazwa)
{
    static const QString kZnakiSciezki = QStringLiteral("/\\:");
    if (nazwa.isEmpty() || nazwa == u"." || nazwa == u"..")
        return false;
    for (QChar z : nazwa)
        if (kZnakiSciezki.contains(z) || z.unicode() < 32)
            return false;
    return true;
}

QString nazwaJakWindows(const QString& nazwa)
{
    qsizetype n = nazwa.size();
    while (n > 0 && (nazwa.at(n - 1) == QLatin1Char('.') || nazwa.at(n - 1) == QLatin1Char(' ')))
        --n;
    return nazwa.left(n);
}

QString nazwaKopiiDoArchiwum(const QString& nazwa)
{
    static const QString kPdf = QStringLiteral(".pdf");
    static const QString kXml = QStringLiteral(".xml");
    QString rdzen = nazwa;
    const bool pdf = rdzen.endsWith(kPdf, Qt::CaseInsensitive);
    const QString koncowka = pdf ? rdzen.right(kPdf.size()) : QString();
    if (pdf)
        rdzen.chop(kPdf.size());
    // Only ".xml" as a whole part of the name counts: "a.xmlb.c" has no inner extension.
    QString rozszerzenie = kXml;
    for (qsizetype i = rdzen.lastIndexOf(kXml, -1, Qt::CaseInsensitive); i >= 0;
         i = i == 0 ? -1 : rdzen.lastIndexOf(kXml, i - 1, Qt::CaseInsensitive)) {
        const qsizetype po = i + kXml.size();
        if (po == rdzen.size() || rdzen.at(po) == QLatin1Char('.')) {
            rozszerzenie = rdzen.mid(i, kXml.size());
            rdzen.remove(i, kXml.size());
            break;
        }
    }
    return rdzen + (pdf ? koncowka : rozszerzenie);
}

bool usunPlik(const QString& sciezka)
{
    QFileInfo fi(sciezka);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    return QFile::remove(sciezka);
}

bool utworzFolder(const QString& sciezka)
{
    QDir d(sciezka);
    if (d.exists())
        return true;
    return QDir().mkpath(sciezka);
}

void ostrzezenie(const QString& tresc)
{
    prompter().komunikat(tresc, kTytulOstrzezenia);
}

int pytanie(const QString& tresc, const QString& tytul, ButtonSet przyciski, int domyslny)
{
    return prompter().pytanie(tresc, tytul, przyciski, domyslny);
}

} // namespace kovrel
