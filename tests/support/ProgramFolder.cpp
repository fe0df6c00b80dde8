/*
 * Builds a throwaway program directory and points the process-wide session, configuration and
 * settings at it. Those globals are reset at both ends of the object's life, so a test sets its
 * own values after construction, and two such objects should not overlap. The installers fill the
 * directory from the source and build trees, and the two log readers turn the simulator's
 * line-based files into lists.
 */
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kovrel::test {

ProgramFolder::ProgramFolder(const QString& nazwa)
{
    // The closing slash is relied on throughout: paths are made by plain concatenation.
    m_sciezka = m_tmp.path() + QLatin1Char('/') + nazwa + QLatin1Char('/');
    QDir().mkpath(m_sciezka);
    // The fresh session must come before the folder is set, or the assignment would wipe the paths
    // just derived from it.
    sesja() = Session();
    sesja().ustawFolderProgramu(m_sciezka);
    konfiguracja() = Configuration();
    ustawienia() = Settings();
}

ProgramFolder::~ProgramFolder()
{
    sesja() = Session();
    konfiguracja() = Configuration();
    ustawienia() = Settings();
}

QString ProgramFolder::sciezka() const
{
    return m_sciezka;
}

void ProgramFolder::utworzFoldery()
{
    for (const QString& f :
         {sesja().folderDanych, sesja().folderWizualizacji, sesja().folderOdebrane, sesja().folderPodpisane,
          sesja().folderPrzekazane, sesja().folderWyslane, sesja().folderUpo})
        QDir().mkpath(f);
    zainstalujSchematy();
}

void ProgramFolder::zainstalujSchematy()
{
    const QString zrodlo = ksefDir() + QStringLiteral("/schemas/FA/");
    const QString cel = sesja().folderSchematow + QStringLiteral("FA/");
    // The empty entry stands for the FA folder itself. QFile::copy does not overwrite, so a
    // repeated call leaves schemas already there as they are.
    for (const QString& podfolder : {QString(), QStringLiteral("bazowe/")}) {
        QDir().mkpath(cel + podfolder);
        for (const QString& f : QDir(zrodlo + podfolder).entryList({QStringLiteral("*.xsd")}, QDir::Files))
            QFile::copy(zrodlo + podfolder + f, cel + podfolder + f);
    }
}

namespace {

bool zainstalujProgram(const QString& zrodlo, const QString& cel)
{
    if (!QFile::exists(zrodlo))
        return false;
    // An earlier copy has to go first, because QFile::copy refuses an existing target.
    QFile::remove(cel);
    if (!QFile::copy(zrodlo, cel))
        return false;
    QFile::setPermissions(cel, QFile::permissions(cel) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

} // namespace

bool ProgramFolder::zainstalujSymulator()
{
    return zainstalujProgram(builtProgram(QStringLiteral("hostsim")), m_sciezka + nazwy::kPlikHolmo);
}

QString ProgramFolder::zainstalujKovrel()
{
    const QString cel = m_sciezka + QStringLiteral("kovrel");
    return zainstalujProgram(builtProgram(QStringLiteral("kovrel")), cel) ? cel : QString();
}

bool ProgramFolder::zainstalujGenerator()
{
    const QString zrodlo = sourceDir() + QStringLiteral("/wiz_pdf/");
    // Both the script and its packages are checked before anything is created, so a false from
    // here leaves the folder unchanged.
    if (!QFile::exists(zrodlo + nazwy::kSkryptGeneratora) ||
        !QFileInfo::exists(zrodlo + QStringLiteral("node_modules")))
        return false;
    const QString cel = m_sciezka + nazwy::kFolderWizualizacji;
    QDir().mkpath(cel);
    const QDir z(zrodlo);
    for (const QString& f : z.entryList({QStringLiteral("*.mjs"), QStringLiteral("package.json")}, QDir::Files))
        QFile::copy(zrodlo + f, cel + f);
    if (QFileInfo::exists(zrodlo + QStringLiteral("lib"))) {
        QDir().mkpath(cel + QStringLiteral("lib"));
        for (const QString& f : QDir(zrodlo + QStringLiteral("lib")).entryList(QDir::Files))
            QFile::copy(zrodlo + QStringLiteral("lib/") + f, cel + QStringLiteral("lib/") + f);
    }
    // The link also decides the result: QFile::link does not replace an existing entry, so a
    // second call on the same folder answers false.
    return QFile::link(zrodlo + QStringLiteral("node_modules"), cel + QStringLiteral("node_modules"));
}

void ProgramFolder::zapisz(const QString& wzgledna, const QByteArray& tresc)
{
    (void)writeFile(plik(wzgledna), tresc);
}

QByteArray ProgramFolder::czytaj(const QString& wzgledna) const
{
    return readFile(plik(wzgledna));
}

QList<QStringList> ProgramFolder::wywolaniaGospodarza() const
{
    QList<QStringList> wynik;
    for (const QByteArray& linia : czytaj(QStringLiteral("holmo-log.txt")).split('\n')) {
        // Whatever precedes the first bracket is skipped, and a line without one is no run: x
        // ["5","0"] gives the arguments 5 and 0.
        const qsizetype start = linia.indexOf('[');
        if (start < 0)
            continue;
        QStringList argumenty;
        // Values that are not JSON strings become empty texts, so the positions of the other
        // arguments hold.
        for (const auto& v : QJsonDocument::fromJson(linia.mid(start)).array())
            argumenty << v.toString();
        wynik << argumenty;
    }
    return wynik;
}

QList<QVariantMap> ProgramFolder::startyGospodarza() const
{
    // A line that is not a JSON object still adds an empty map, which keeps the entries in step
    // with the lines.
    QList<QVariantMap> wynik;
    for (const QByteArray& linia : czytaj(QStringLiteral("holmo-start.txt")).split('\n'))
        if (!linia.trimmed().isEmpty())
            wynik << QJsonDocument::fromJson(linia).object().toVariantMap();
    return wynik;
}

} // namespace kovrel::test
