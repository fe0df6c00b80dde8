#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace kovrel::test {

// A temporary program folder laid out as a deployment has it, installed as the session's folders for the
// lifetime of the object. The folder name may carry blanks and Polish letters on purpose.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString& nazwa = QStringLiteral("program"));
    ~ProgramFolder();

    QString sciezka() const; // ends with "/"
    QString plik(const QString& wzgledna) const { return sciezka() + wzgledna; }
    // Creates the folders the host provides (handed-over, sent, UPO) and those Kovrel creates at start, and installs
    // the KSeF schemas.
    void utworzFoldery();
    // Copies the official KSeF schemas in ("schematy/FA" and its type libraries), as a deployment has them.
    void zainstalujSchematy();
    // Copies the built host simulator in as "holmo.exe"; false when it has not been built.
    bool zainstalujSymulator();
    // Copies the built program in as "kovrel" and answers its path; empty when it has not been built.
    QString zainstalujKovrel();
    // Installs the PDF generator (its scripts, and its packages by a link); false when it is not installed.
    bool zainstalujGenerator();
    void zapisz(const QString& wzgledna, const QByteArray& tresc);
    QByteArray czytaj(const QString& wzgledna) const;
    // The arguments of every run the host simulator logged, oldest first.
    QList<QStringList> wywolaniaGospodarza() const;
    // How each of those runs started, oldest first: "folder", the simulator's current folder, and on Windows
    // "commandLine", the command line as the system handed it to the simulator.
    QList<QVariantMap> startyGospodarza() const;

private:
    QTemporaryDir m_tmp;
    QString m_sciezka;
};

} // namespace kovrel::test
