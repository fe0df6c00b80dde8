#include "Configuration.h"
#include "Helpers.h"
#include "Platform.h"
#include "Session.h"
#include "TaggedText.h"

namespace kovrel {

namespace {

constexpr int kMaksTekstu = 255;

int liczba(const QString& klucz, const QString& tekst)
{
    return naLiczbe(wartoscZnacznika(klucz, tekst));
}

QString tekstAnsi(const QString& klucz, const QString& tekst, int maks = kMaksTekstu)
{
    return platform::przezAnsi(wartoscZnacznika(klucz, tekst)).left(maks);
}

} // namespace

Configuration& konfiguracja()
{
    static Configuration k;
    return k;
}

QString kluczNip(const QString& nip, const QString& idWewnetrzny)
{
    if (idWewnetrzny.isEmpty())
        return nip;
    return QString(nip + QLatin1Char('-') + idWewnetrzny).left(kMaksTekstu);
}

Configuration konfiguracjaZTekstu(QString tekst)
{
    // The list of handed-over files goes first, so that nothing inside it can be read as another key.
    const QString kseffv = platform::przezAnsi(pobierzZnacznik(QStringLiteral("kseffv"), tekst));

    Configuration k;
    k.kseffv = kseffv;
    k.ksefMod = liczba(QStringLiteral("ksefMod"), tekst);
    k.ksefRodz = liczba(QStringLiteral("ksefRodz"), tekst);
    k.prksef = liczba(QStringLiteral("prksef"), tekst);
    k.ksefUs = liczba(QStringLiteral("ksefUs"), tekst);
    k.ksefUN = tekstAnsi(QStringLiteral("ksefUN"), tekst);
    k.ksefModul = liczba(QStringLiteral("ksefModul"), tekst);
    k.ksefKsieg = liczba(QStringLiteral("ksefKsieg"), tekst);
    // "ksefNIP" is deliberately ignored: the NIP always comes from the command line.
    k.ksefIDwew = tekstAnsi(QStringLiteral("ksefIDwew"), tekst);
    k.ksefNazwa = tekstAnsi(QStringLiteral("ksefNazwa"), tekst);
    // The remaining keys of the file ("ksefDir", "ksefIR", "ksefRejMd", "signMod", "ksefPEM", "maxzippart",
    // "ksefVal", "ksefSch", "ksefUrlSch", "ksefTok", "ksefOd", "ksefDo", "kseftimst") are the host's own.
    return k;
}

Status czytajKonfiguracje()
{
    const auto plik = wczytajPlikTekstowy(sesja().folderProgramu + nazwy::kPlikKonfiguracji);
    if (!plik)
        return Status::failure(plik.error());
    konfiguracja() = konfiguracjaZTekstu(plik.value());
    sesja().nip = kluczNip(sesja().nipPolecenia, konfiguracja().ksefIDwew);
    return {};
}

} // namespace kovrel
