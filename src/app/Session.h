#pragma once

#include <QString>

namespace kovrel {

// Folder and file names of the program folder's tree.
namespace nazwy {
inline const QString kFolderDanych = QStringLiteral("dane/");
inline const QString kFolderWizualizacji = QStringLiteral("wiz_pdf/");
inline const QString kFolderFaktur = QStringLiteral("FA_VAT/");
inline const QString kFolderOdebrane = QStringLiteral("odebrane/");
inline const QString kFolderPodpisane = QStringLiteral("podpisane/");
inline const QString kFolderPrzekazane = QStringLiteral("przekazane/");
inline const QString kFolderWyslane = QStringLiteral("wyslane/");
inline const QString kFolderUpo = QStringLiteral("upo/");
// The official KSeF schemas the invoices are checked against (the FA forms in "FA/", their type libraries below).
inline const QString kFolderSchematow = QStringLiteral("schematy/");
inline const QString kPlikKonfiguracji = QStringLiteral("Kovrel.ini");
inline const QString kPlikHolmo = QStringLiteral("holmo.exe");
inline const QString kBazaHolmo = QStringLiteral("holmodb");
inline const QString kBazaWlasna = QStringLiteral("norvankf.sdb");
inline const QString kSkryptGeneratora = QStringLiteral("generate-pdf-wrapper.mjs");
inline const QString kTytulAplikacji = QStringLiteral("kovrel");
} // namespace nazwy

// Session values from the command line and the working folders, fixed at start-up. Every folder ends with "/".
struct Session
{
    int srodowisko = 0;             // 0 test, 1 pre-production ("Demo"), 2 production
    QString nip;                    // replaced by the NIP key once the configuration has been read
    QString nipPolecenia;           // the NIP exactly as the command line gave it
    int sposobUwierzytelnienia = 0; // 0 certificate, 1 token
    int trybWidoku = 0;             // 0 all lists, 1 purchases only, 2 sales side only

    QString folderProgramu;
    QString folderDanych;
    QString folderWizualizacji;
    QString folderFaktur;
    QString folderOdebrane;
    QString folderPodpisane;
    QString folderPrzekazane;
    QString folderWyslane;
    QString folderUpo;
    QString folderSchematow;

    // Derives every working folder from the program folder (a trailing separator is added when missing).
    void ustawFolderProgramu(const QString& folder);
};

Session& sesja();

} // namespace kovrel
