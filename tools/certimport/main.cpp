// Saves a certificate record into a program folder's own database through Kovrel's own certificate store and has
// the host read the certificate, as the edit window's "&Wpis" does: for set-up scripts (the demo) that need a
// company able to work with KSeF at once. The key's password never comes on the command line: it is read from a
// file (--password-file) or from the variable KOVREL_KEY_PASSWORD.
//
//   certimport --program DIR --nip NIPKEY --module N --user N [--env 0|1|2] [--purpose 0|1] [--name TEXT]
//              --cert FILE.crt --key FILE.key [--password-file FILE] [--skip-if-present]
//
// Exit codes: 0 saved (or already there with --skip-if-present), 1 wrong call, 2 a file or database could not be
// read or written, 3 the host could not read the certificate with that key and password (the record is kept).
#include "app/Configuration.h"
#include "app/Helpers.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "hostlink/CertificateDates.h"
#include "hostlink/HostRunner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>

using namespace kovrel;

namespace {

void wypisz(FILE* strumien, const QString& tekst)
{
    std::fprintf(strumien, "certimport: %s\n", tekst.toLocal8Bit().constData());
}

// The program's messages go to standard error; none of them carries a secret.
class ConsolePrompter : public Prompter
{
public:
    void komunikat(const QString& tresc, const QString& tytul) override
    {
        wypisz(stderr, tytul + QStringLiteral(": ") + tresc);
    }
    int pytanie(const QString& tresc, const QString&, ButtonSet, int) override
    {
        wypisz(stderr, tresc);
        return PrzyciskBrak; // nobody answers at a console: nothing is done
    }
    void blad(const QString& tresc) override { wypisz(stderr, tresc); }
    QString wybierzPlik(const QString&, const QString&, const QString&) override { return {}; }
    bool pokazPdf(const QString&, const QString&) override { return false; }
};

bool czytaj(const QString& sciezka, QByteArray& bajty)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bajty = f.readAll();
    return f.error() == QFileDevice::NoError;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    const QCommandLineOption program(QStringLiteral("program"), QStringLiteral("program folder"),
                                     QStringLiteral("DIR"));
    const QCommandLineOption nip(QStringLiteral("nip"), QStringLiteral("NIP key"), QStringLiteral("NIPKEY"));
    const QCommandLineOption modul(QStringLiteral("module"), QStringLiteral("module number"), QStringLiteral("N"));
    const QCommandLineOption uzytkownik(QStringLiteral("user"), QStringLiteral("user number"), QStringLiteral("N"));
    const QCommandLineOption srodowisko(QStringLiteral("env"), QStringLiteral("environment"), QStringLiteral("N"),
                                        QStringLiteral("0"));
    const QCommandLineOption rodzaj(QStringLiteral("purpose"), QStringLiteral("0 authentication, 1 verification"),
                                    QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption nazwa(QStringLiteral("name"), QStringLiteral("the record's own name"),
                                   QStringLiteral("TEXT"), QStringLiteral("Certyfikat"));
    const QCommandLineOption certyfikat(QStringLiteral("cert"), QStringLiteral("certificate file"),
                                        QStringLiteral("FILE"));
    const QCommandLineOption klucz(QStringLiteral("key"), QStringLiteral("private key file"), QStringLiteral("FILE"));
    const QCommandLineOption plikHasla(QStringLiteral("password-file"),
                                       QStringLiteral("file holding the key's password"), QStringLiteral("FILE"));
    const QCommandLineOption pomin(QStringLiteral("skip-if-present"),
                                   QStringLiteral("save nothing when the owner already has a record for the purpose"));
    p.addOptions({program, nip, modul, uzytkownik, srodowisko, rodzaj, nazwa, certyfikat, klucz, plikHasla, pomin});
    p.process(app);

    bool ok = true;
    auto liczba = [&](const QCommandLineOption& o) {
        bool jest = false;
        const int n = p.value(o).toInt(&jest);
        ok = ok && jest;
        return n;
    };
    const int env = liczba(srodowisko), cel = liczba(rodzaj), mod = liczba(modul), us = liczba(uzytkownik);
    if (!ok || p.value(program).isEmpty() || p.value(nip).isEmpty() || p.value(certyfikat).isEmpty() ||
        p.value(klucz).isEmpty() || env < 0 || env > 2 || cel < 0 || cel > 1) {
        wypisz(stderr, QStringLiteral("--program, --nip, --module, --user, --cert and --key are needed; --env 0-2, "
                                      "--purpose 0-1"));
        return 1;
    }
    QString haslo;
    if (p.isSet(plikHasla)) {
        QByteArray bajty;
        if (!czytaj(p.value(plikHasla), bajty)) {
            wypisz(stderr, QStringLiteral("cannot read the password file"));
            return 2;
        }
        haslo = QString::fromUtf8(bajty);
        if (haslo.endsWith(QLatin1Char('\n')))
            haslo.chop(haslo.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
    } else {
        haslo = qEnvironmentVariable("KOVREL_KEY_PASSWORD");
    }
    if (haslo.isEmpty()) {
        wypisz(stderr, QStringLiteral("no password: give --password-file or set KOVREL_KEY_PASSWORD"));
        return 1;
    }
    QByteArray crt, key;
    if (!czytaj(p.value(certyfikat), crt) || !czytaj(p.value(klucz), key)) {
        wypisz(stderr, QStringLiteral("cannot read the certificate or the key file"));
        return 2;
    }

    Session& s = sesja();
    s.ustawFolderProgramu(p.value(program));
    // As at Kovrel's start: the data folder is made when it is not there yet.
    utworzFolder(s.folderDanych);
    auto u = Settings::wczytaj(s.folderProgramu + QString::fromLatin1(Settings::kNazwaPliku));
    if (!u) {
        wypisz(stderr, u.error());
        return 2;
    }
    ustawienia() = u.value();
    s.srodowisko = env;
    s.nip = s.nipPolecenia = p.value(nip);
    s.sposobUwierzytelnienia = 0;
    konfiguracja().prksef = mod;
    konfiguracja().ksefUs = us;

    ConsolePrompter dialogi;
    ustawPrompter(&dialogi);
    const auto przywroc = qScopeGuard([] { ustawPrompter(nullptr); });
    DataModule dm;
    if (auto st = dm.otworzBaze(); !st) {
        wypisz(stderr, st.error());
        return 2;
    }
    if (auto st = dm.otworzBazeHolmo(s.nip); !st) {
        wypisz(stderr, st.error());
        return 2;
    }
    HostRunner host(dm.certyfikaty(), dm.opcjeHolmo());
    host.ustawSesje(HostSession::zUstawien());
    const CertificatePurpose przeznaczenie =
        cel == 0 ? CertificatePurpose::Uwierzytelnienie : CertificatePurpose::Weryfikacja;
    if (p.isSet(pomin) && !dm.certyfikaty().znajdzRekordy(przeznaczenie, host.sesja().wlasciciel).empty()) {
        wypisz(stdout, QStringLiteral("a record is already there; nothing saved"));
        return 0;
    }

    CertificateEntry wpis;
    wpis.nip = s.nip;
    wpis.srodowisko = env;
    wpis.rodzaj = cel;
    wpis.nazwa = p.value(nazwa);
    wpis.modul = mod;
    wpis.uzytkownik = us;
    wpis.plikCertyfikatu = QFileInfo(p.value(certyfikat)).fileName();
    wpis.plikKlucza = QFileInfo(p.value(klucz)).fileName();
    wpis.haslo = haslo;
    const int id = zapiszCertyfikat(host, wpis, crt, key);
    if (id <= 0)
        return 2;
    const auto zapisany = dm.certyfikaty().wiersz(id);
    const QString nr = zapisany && !zapisany->isEmpty() ? zapisany->text(0, QStringLiteral("ce_nrsercrt")) : QString();
    if (nr.isEmpty()) {
        wypisz(stderr, QStringLiteral("record %1 saved, but the host could not read the certificate with that key and "
                                      "password")
                           .arg(id));
        return 3;
    }
    wypisz(stdout,
           QStringLiteral("record %1 saved: serial %2, valid %3 to %4")
               .arg(id)
               .arg(nr, zapisany->text(0, QStringLiteral("ce_od")), zapisany->text(0, QStringLiteral("ce_do"))));
    return 0;
}
