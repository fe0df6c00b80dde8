#include "TextFold.h"

#include <array>
#include <cstring>

namespace kovrel {

namespace {

constexpr char32_t kZakres = 0x800; // one- and two-byte UTF-8

struct Folded
{
    std::array<char, 4> bajty{};
    quint8 dlugosc = 0;
};

QChar bezZnakow(QChar c)
{
    // Letters with a stroke have no canonical decomposition but are read as their base letter.
    switch (c.unicode()) {
    case 0x0142: // ł
        return u'l';
    case 0x0111: // đ
        return u'd';
    case 0x00F8: // ø
        return u'o';
    case 0x0127: // ħ
        return u'h';
    default:
        break;
    }
    while (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (d.isEmpty())
            break;
        c = d.at(0);
    }
    return c;
}

const std::array<Folded, kZakres>& tablica()
{
    static const std::array<Folded, kZakres> t = [] {
        std::array<Folded, kZakres> w;
        for (char32_t cp = 0; cp < kZakres; ++cp) {
            QString tekst;
            const QChar c(static_cast<char16_t>(cp));
            if (cp == 0x00A0)
                tekst.clear();
            else if (cp == u'\t' || cp == u'\n' || cp == u'\r')
                tekst = QStringLiteral(" ");
            else if (cp == 0x00DF)
                tekst = QStringLiteral("ss");
            else
                tekst = bezZnakow(c.toLower()).toLower();
            const QByteArray b = tekst.toUtf8();
            Folded& f = w[cp];
            f.dlugosc = static_cast<quint8>(std::min<qsizetype>(b.size(), 4));
            std::memcpy(f.bajty.data(), b.constData(), f.dlugosc);
        }
        return w;
    }();
    return t;
}

} // namespace

qsizetype TextFold::zloz(QByteArrayView utf8, char* wynik)
{
    static const std::array<Folded, kZakres>& t = tablica();
    static const std::array<char, 128> ascii = [] {
        std::array<char, 128> a{};
        for (int c = 0; c < 128; ++c)
            a[static_cast<size_t>(c)] = tablica()[static_cast<size_t>(c)].bajty[0];
        return a;
    }();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const koniec = p + utf8.size();
    char* w = wynik;
    while (p < koniec) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *w++ = ascii[b];
            ++p;
        } else if ((b & 0xE0) == 0xC0 && p + 1 < koniec && (p[1] & 0xC0) == 0x80) {
            const Folded& f = t[(char32_t(b & 0x1F) << 6) | char32_t(p[1] & 0x3F)];
            std::memcpy(w, f.bajty.data(), 4);
            w += f.dlugosc;
            p += 2;
        } else {
            // Longer sequences (and stray bytes) stay as they are, so that a word typed with them still matches.
            *w++ = static_cast<char>(b);
            ++p;
        }
    }
    return w - wynik;
}

void TextFold::dopisz(QByteArrayView utf8, std::string& wynik)
{
    const size_t przed = wynik.size();
    // Room for the memcpy of a whole table entry past the last character too.
    wynik.resize(przed + 2 * static_cast<size_t>(utf8.size()) + 4);
    wynik.resize(przed + static_cast<size_t>(zloz(utf8, wynik.data() + przed)));
}

std::string TextFold::zloz(const QString& tekst)
{
    std::string w;
    const QByteArray b = tekst.toUtf8();
    w.reserve(static_cast<size_t>(b.size()));
    dopisz(b, w);
    return w;
}

QList<std::string> TextFold::slowa(const QString& tekst)
{
    QList<std::string> w;
    // Any white space separates words, a no-break space too.
    for (const QString& s : tekst.simplified().split(QChar(u' '), Qt::SkipEmptyParts)) {
        std::string z = zloz(s);
        if (!z.empty() && !w.contains(z))
            w.append(std::move(z));
    }
    return w;
}

} // namespace kovrel
