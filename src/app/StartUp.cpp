/*
 * Prepares the session before any window opens: creates the working folders, loads the settings,
 * compares the launch code and parses the numeric arguments, in that order. A failed step returns
 * at once with the kind, exit code and message for the caller. The environment, NIP, method and
 * view mode are stored after all the numbers have parsed, so a refused start leaves them
 * untouched.
 */
#include "StartUp.h"
#include "Helpers.h"
#include "Session.h"
#include "Settings.h"

#include <QRegularExpression>

namespace kovrel {

namespace {

// Indexed by the 1-based argument number; entry 0 is filler, so the number needs no shift.
const char* const kNazwyArgumentow[] = {"",    "kod uruchomienia",        "środowisko KSeF",
                                        "NIP", "sposób uwierzytelnienia", "tryb widoku"};

// A session number must be a whole decimal integer that fits 32 bits; anything else stops the start.
bool liczbaArgumentu(const QStringList& argumenty, int numer, int& wynik, QString& blad)
{
    const QString nazwa = QString::fromUtf8(kNazwyArgumentow[numer]);
    if (argumenty.size() < numer) {
        blad = QStringLiteral("kovrel: brak argumentu %1 (%2)").arg(numer).arg(nazwa);
        return false;
    }
    const QString t = argumenty.at(numer - 1);
    static const QRegularExpression wzor(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    bool ok = false;
    // Without a match ok stays false. Digits too long for 64 bits fail in toLongLong, while
    // 3000000000 parses and is caught by the range test below.
    const qlonglong v = wzor.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
    if (!ok || v < INT32_MIN || v > INT32_MAX) {
        blad = QStringLiteral("kovrel: argument %1 (%2) nie jest liczbą całkowitą: \"%3\"").arg(numer).arg(nazwa, t);
        return false;
    }
    wynik = static_cast<int>(v);
    return true;
}

} // namespace

StartResult przygotujStart(const QStringList& argumenty, const QString& folderProgramu)
{
    StartResult w;
    Session& s = sesja();
    s.ustawFolderProgramu(folderProgramu);

    // The folders come first, before anything else is looked at. Creation failures are not reported: the
    // operation that needs a folder fails in its own words.
    for (const QString& f : {s.folderDanych, s.folderWizualizacji, s.folderFaktur, s.folderOdebrane, s.folderPodpisane})
        utworzFolder(f);

    auto u = Settings::wczytaj(s.folderProgramu + QString::fromLatin1(Settings::kNazwaPliku));
    if (!u) {
        w.rodzaj = StartResult::Blad;
        w.kodWyjscia = 3;
        w.komunikat = QStringLiteral("kovrel: ") + u.error();
        return w;
    }
    ustawienia() = u.value();

    // A missing or different code ends the start quietly, with exit code 0 and no message.
    if (argumenty.isEmpty() || argumenty.first() != ustawienia().kodUruchomienia) {
        w.rodzaj = StartResult::Zakoncz;
        return w;
    }

    int srodowisko = 0, sposob = 0, tryb = 0;
    QString blad;
    // The tests stop at the first bad argument, so blad describes that one. Argument 3, the NIP,
    // is kept as text.
    if (!liczbaArgumentu(argumenty, 2, srodowisko, blad) || !liczbaArgumentu(argumenty, 4, sposob, blad) ||
        !liczbaArgumentu(argumenty, 5, tryb, blad)) {
        w.rodzaj = StartResult::Blad;
        w.kodWyjscia = 2;
        w.komunikat = blad;
        return w;
    }
    s.srodowisko = srodowisko;
    s.nipPolecenia = s.nip = argumenty.size() >= 3 ? argumenty.at(2) : QString();
    s.sposobUwierzytelnienia = sposob;
    s.trybWidoku = tryb;
    return w;
}

} // namespace kovrel
