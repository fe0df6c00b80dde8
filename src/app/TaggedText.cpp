#include "TaggedText.h"
#include "Platform.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace kovrel {

std::optional<QString> tekstWedlugZnacznika(const QByteArray& bajty)
{
    if (bajty.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bajty.constData() + 3, bajty.size() - 3);
    if (bajty.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringConverter::Utf16LE);
        return QString(d.decode(bajty.mid(2)));
    }
    if (bajty.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringConverter::Utf16BE);
        return QString(d.decode(bajty.mid(2)));
    }
    return std::nullopt;
}

Result<QString> wczytajPlikTekstowy(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.exists())
        return QString();
    if (!f.open(QIODevice::ReadOnly))
        return Result<QString>::failure(
            QStringLiteral("Nie można otworzyć pliku \"%1\". %2").arg(sciezka, f.errorString()));
    const QByteArray bajty = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Result<QString>::failure(QStringLiteral("Błąd odczytu pliku \"%1\". %2").arg(sciezka, f.errorString()));

    return tekstPliku(bajty);
}

QString tekstPliku(const QByteArray& bajty)
{
    if (auto tekst = tekstWedlugZnacznika(bajty))
        return *tekst;
    return platform::zAnsi(bajty);
}

// Positions below are 1-based, 0 meaning "not found", as the algorithm is stated.
static qsizetype pozycja(const QString& tekst, const QString& wzor)
{
    return tekst.indexOf(wzor) + 1;
}

QString wartoscZnacznika(const QString& nazwa, const QString& tekst)
{
    const qsizetype n = nazwa.size();
    const QString otw = QLatin1Char('<') + nazwa;
    const qsizetype A = pozycja(tekst, otw);
    if (A == 0)
        return {};
    const qsizetype P = pozycja(tekst, otw + QLatin1Char('>'));
    const qsizetype B = pozycja(tekst, otw + QLatin1Char(' '));
    const qsizetype C = pozycja(tekst, QStringLiteral("</") + nazwa + QLatin1Char('>'));
    qsizetype O;
    if (P > 0 && P < C)
        O = P;
    else if (B > 0 && B < C)
        O = B;
    else
        O = A;
    if (O > 0 && C > 0 && O < C) {
        const qsizetype dlugosc = C - O - n - 2;
        if (dlugosc <= 0)
            return {};
        return tekst.mid(O + n + 1, dlugosc);
    }
    return {};
}

QString wytnijZnacznik(const QString& nazwa, QString& tekst)
{
    const qsizetype n = nazwa.size();
    const qsizetype O = pozycja(tekst, QLatin1Char('<') + nazwa);
    const qsizetype C = pozycja(tekst, QStringLiteral("</") + nazwa + QLatin1Char('>'));
    if (O > 0 && C > 0 && O < C) {
        const qsizetype koniec = C + n + 2; // last character of the closing tag, 1-based
        const QString element = tekst.mid(O - 1, koniec - O + 1);
        tekst = tekst.left(O - 1) + tekst.mid(koniec);
        return element;
    }
    return {};
}

QString pobierzZnacznik(const QString& nazwa, QString& tekst)
{
    const QString element = wytnijZnacznik(nazwa, tekst);
    return wartoscZnacznika(nazwa, element);
}

// The text after k takes is kept as `przed` (what stood before the elements taken, which holds no whole tag of
// the name, since each take cut at the first one) followed by the original text from `k` on. A tag is therefore
// either in that rest or across the seam, so nothing is ever copied twice.
QStringList pobierzWszystkie(const QString& nazwa, const QString& tekst)
{
    const QString otw = QLatin1Char('<') + nazwa;
    const QString zam = QStringLiteral("</") + nazwa + QLatin1Char('>');
    QString przed;
    qsizetype k = 0;
    // First position of a tag in przed + tekst[k..], or -1.
    auto znajdz = [&](const QString& wzor) -> qsizetype {
        const qsizetype z = std::min(przed.size(), wzor.size() - 1);
        const QString szew = przed.right(z) + QStringView(tekst).mid(k, wzor.size() - 1);
        const qsizetype s = szew.indexOf(wzor);
        if (s >= 0 && s < z)
            return przed.size() - z + s;
        const qsizetype r = tekst.indexOf(wzor, k);
        return r < 0 ? -1 : przed.size() + r - k;
    };
    QStringList wartosci;
    for (;;) {
        const qsizetype O = znajdz(otw);
        const qsizetype C = znajdz(zam);
        if (O < 0 || C < 0 || O >= C)
            break;
        const qsizetype koniec = k + C + zam.size() - przed.size(); // in tekst: just after the closing tag
        const QString element = (O < przed.size() ? przed.mid(O) + QStringView(tekst).mid(k, koniec - k)
                                                  : tekst.mid(k + O - przed.size(), koniec - (k + O - przed.size())));
        if (O < przed.size())
            przed.truncate(O);
        else
            przed += QStringView(tekst).mid(k, O - przed.size());
        k = koniec;
        const QString wartosc = wartoscZnacznika(nazwa, element);
        if (wartosc.isEmpty())
            break;
        wartosci.append(wartosc);
    }
    return wartosci;
}

} // namespace kovrel
