/*
 * Turns the text of a settings file into a Settings value that starts from the built-in defaults,
 * so an absent key leaves its default in place. wczytaj fills and returns an object of its own;
 * the shared one behind ustawienia() changes only when a caller assigns to it.
 */
#include "Settings.h"
#include "Platform.h"

#include <QFile>

namespace kovrel {

Settings& ustawienia()
{
    static Settings u;
    return u;
}

QString Settings::nodeWykonywalny() const
{
    return node.isEmpty() ? platform::domyslnyNode() : node;
}

// An unrecognised or empty value gives domyslnie, for which wczytaj passes the field's current
// value, so a typo leaves the switch as it was.
static bool naPrzelacznik(const QString& v, bool domyslnie)
{
    const QString t = v.trimmed().toLower();
    if (t == u"1" || t == u"tak" || t == u"true" || t == u"on" || t == u"yes")
        return true;
    if (t == u"0" || t == u"nie" || t == u"false" || t == u"off" || t == u"no")
        return false;
    return domyslnie;
}

Result<Settings> Settings::wczytaj(const QString& sciezkaPliku)
{
    Settings u;
    QFile f(sciezkaPliku);
    if (!f.exists())
        return u;
    if (!f.open(QIODevice::ReadOnly))
        return Result<Settings>::failure(
            QStringLiteral("Nie można odczytać pliku ustawień %1: %2").arg(sciezkaPliku, f.errorString()));
    QByteArray dane = f.readAll();
    if (dane.startsWith("\xEF\xBB\xBF"))
        dane.remove(0, 3);
    const QStringList linie = QString::fromUtf8(dane).split(QLatin1Char('\n'));
    for (QString linia : linie) {
        // With Windows line ends the '\r' would otherwise become the last character of a password.
        if (linia.endsWith(QLatin1Char('\r')))
            linia.chop(1);
        const QString t = linia.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char(';')) ||
            t.startsWith(QLatin1Char('[')))
            continue;
        // The first '=' splits the line, so "hasloBazy=a=b" gives the value "a=b".
        const qsizetype eq = linia.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString klucz = linia.left(eq).trimmed();
        // Left untrimmed because blanks may belong to a password; the branches that want none trim
        // for themselves. When a key is repeated, its last accepted line wins.
        const QString wartosc = linia.mid(eq + 1);
        if (klucz == u"kodUruchomienia" && !wartosc.isEmpty())
            u.kodUruchomienia = wartosc;
        else if (klucz == u"hasloBazy" && !wartosc.isEmpty())
            u.hasloBazy = wartosc; // an empty password would silently leave the database unencrypted
        else if (klucz == u"szyfrowanie")
            u.szyfrowanie = naPrzelacznik(wartosc, u.szyfrowanie);
        else if (klucz == u"node")
            u.node = wartosc.trimmed();
        else if (klucz == u"stronaKodowa")
            u.stronaKodowa = wartosc.trimmed();
        else if (klucz == u"numeryPoWysylce")
            u.numeryPoWysylce = naPrzelacznik(wartosc, u.numeryPoWysylce);
    }
    return u;
}

} // namespace kovrel
