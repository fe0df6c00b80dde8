/*
 * Holds the one process-wide Session and derives its folder paths by plain concatenation, so each
 * path depends on the separator that ends the one before it.
 */
#include "Session.h"

namespace kovrel {

Session& sesja()
{
    static Session s;
    return s;
}

void Session::ustawFolderProgramu(const QString& folder)
{
    folderProgramu = folder;
    // Either separator counts, so "C:\kovrel\" stays as it is while "C:/kovrel" becomes
    // "C:/kovrel/".
    if (!folderProgramu.endsWith(QLatin1Char('/')) && !folderProgramu.endsWith(QLatin1Char('\\')))
        folderProgramu += QLatin1Char('/');
    folderDanych = folderProgramu + nazwy::kFolderDanych;
    folderWizualizacji = folderProgramu + nazwy::kFolderWizualizacji;
    folderFaktur = folderProgramu + nazwy::kFolderFaktur;
    folderOdebrane = folderFaktur + nazwy::kFolderOdebrane;
    folderPodpisane = folderFaktur + nazwy::kFolderPodpisane;
    folderPrzekazane = folderFaktur + nazwy::kFolderPrzekazane;
    folderWyslane = folderFaktur + nazwy::kFolderWyslane;
    folderUpo = folderFaktur + nazwy::kFolderUpo;
    folderSchematow = folderProgramu + nazwy::kFolderSchematow;
}

} // namespace kovrel
