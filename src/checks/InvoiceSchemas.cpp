/*
 * Compiles the XML schemas of the invoice forms with libxml2 and hands them out as shared,
 * read-only sets. wspolne looks the folder up in its cache and calls wczytaj only when it finds
 * neither a set nor a failure there; wczytaj goes through kFormularze and fails as a whole if one
 * schema is missing or does not compile. While a schema compiles, a thread-local pointer tells the
 * replaced resource loader which folder it may read from; at other times the loader answers null.
 */
#include "InvoiceSchemas.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <mutex>

namespace kovrel {

namespace {

// libxml2's own loader, kept from before the replacement; wczytajBezpiecznie hands it the paths it
// accepts.
xmlExternalEntityLoader g_domyslneWczytywanie = nullptr;

// The folder a thread may load from while it compiles a schema; outside a compilation nothing may be loaded. A
// pointer to the compiling call's own text: a thread_local with a destructor can crash a MinGW build as its thread
// ends (GCC bug 80816).
thread_local const QString* t_dozwolonyFolder = nullptr;

QString sciezkaLokalna(const char* url)
{
    const QString u = QString::fromUtf8(url);
    if (u.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(u).toLocalFile();
    // Any other scheme (http, ftp, …) is not a local path.
    const qsizetype dwukropek = u.indexOf(QLatin1Char(':'));
    if (dwukropek > 1) {
        const QStringView schemat = QStringView(u).first(dwukropek);
        if (std::all_of(schemat.begin(), schemat.end(),
                        [](QChar c) { return c.isLetterOrNumber() || c == u'+' || c == u'.' || c == u'-'; }))
            return {};
    }
    return u;
}

xmlParserInputPtr wczytajBezpiecznie(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    if (url == nullptr || t_dozwolonyFolder == nullptr || g_domyslneWczytywanie == nullptr)
        return nullptr;
    QString sciezka = sciezkaLokalna(url);
    if (sciezka.isEmpty())
        return nullptr;
    // libxml2 resolves an import against the schema's address, escaping what a URI may not hold (blanks, Polish
    // letters).
    if (!QFileInfo::exists(sciezka))
        sciezka = QUrl::fromPercentEncoding(sciezka.toUtf8());
    const QFileInfo plik(sciezka);
    // The canonical path has links and ".." resolved, so neither can lead out of the folder past
    // the prefix comparison. It is empty for a file that does not exist.
    const QString kanoniczna = plik.canonicalFilePath();
    if (kanoniczna.isEmpty() || !plik.isFile() || !kanoniczna.startsWith(*t_dozwolonyFolder))
        return nullptr;
    return g_domyslneWczytywanie(QFile::encodeName(kanoniczna).constData(), id, ctxt);
}

void zbierzBledySchematu(void* dane, xmlErrorPtr blad)
{
    // dane is the list wczytaj registered with the parser context; errors after the fifth are
    // dropped to keep the message short.
    auto* bledy = static_cast<QStringList*>(dane);
    if (blad == nullptr || bledy->size() >= 5)
        return;
    QString tekst = QString::fromUtf8(blad->message ? blad->message : "").trimmed();
    if (blad->file)
        tekst = QFileInfo(QString::fromUtf8(blad->file)).fileName() + QStringLiteral(", wiersz %1: ").arg(blad->line) +
                tekst;
    bledy->append(tekst);
}

struct SchemaDescription
{
    const char* nazwa;
    const char* przestrzen;
    const char* kodSystemowy;
    const char* wersjaSchemy;
    const char* plik;
};

constexpr SchemaDescription kFormularze[] = {
    {"FA(3)", "http://crd.gov.pl/wzor/2025/06/25/13775/", "FA (3)", "1-0E", "schemat_FA(3)_v1-0E.xsd"},
    {"FA(2)", "http://crd.gov.pl/wzor/2023/06/29/12648/", "FA (2)", "1-0E", "schemat_FA(2)_v1-0E.xsd"},
};

} // namespace

void InvoiceSchemas::przygotujBiblioteke()
{
    static std::once_flag raz;
    std::call_once(raz, [] {
        xmlInitParser();
        // The default loader must be fetched before the new one is set, or wczytajBezpiecznie
        // would end up calling itself.
        g_domyslneWczytywanie = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(wczytajBezpiecznie);
    });
}

InvoiceSchemas::~InvoiceSchemas()
{
    // The set owns the compiled schemas, as Form has no destructor. This also frees the forms
    // already compiled when wczytaj gives up on a later one.
    for (Form& f : m_formularze)
        if (f.schemat)
            xmlSchemaFree(f.schemat);
}

Result<std::shared_ptr<const InvoiceSchemas>> InvoiceSchemas::wczytaj(const QString& folder)
{
    using SchemasResult = Result<std::shared_ptr<const InvoiceSchemas>>;
    przygotujBiblioteke();
    // The loader compares canonical paths, so the allowed folder must be canonical too; one
    // reached through a link would otherwise match none of its own files.
    const QString kanoniczny = QFileInfo(folder).canonicalFilePath();
    if (kanoniczny.isEmpty() || !QFileInfo(kanoniczny).isDir())
        return SchemasResult::failure(
            QStringLiteral("Brak folderu schematów KSeF: %1").arg(QDir::toNativeSeparators(folder)));
    std::shared_ptr<InvoiceSchemas> zestaw(new InvoiceSchemas);
    for (const SchemaDescription& o : kFormularze) {
        Form f;
        f.nazwa = QString::fromUtf8(o.nazwa);
        f.przestrzen = QString::fromUtf8(o.przestrzen);
        f.kodSystemowy = QString::fromUtf8(o.kodSystemowy);
        f.wersjaSchemy = QString::fromUtf8(o.wersjaSchemy);
        f.plik = QString::fromUtf8(o.plik);
        const QString sciezka = kanoniczny + QLatin1Char('/') + f.plik;
        if (!QFileInfo(sciezka).isFile())
            return SchemasResult::failure(QStringLiteral("Brak schematu %1 w folderze schematów KSeF: %2")
                                              .arg(f.nazwa, QDir::toNativeSeparators(sciezka)));
        QStringList bledy;
        // The closing slash keeps a sibling out: "/p/FA/" is no prefix of "/p/FA2/x.xsd", while
        // "/p/FA" would be.
        const QString dozwolony = kanoniczny + QLatin1Char('/');
        t_dozwolonyFolder = &dozwolony;
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(sciezka).constData());
        if (parser) {
            xmlSchemaSetParserStructuredErrors(parser, zbierzBledySchematu, &bledy);
            f.schemat = xmlSchemaParse(parser);
            xmlSchemaFreeParserCtxt(parser);
        }
        // Must be cleared before dozwolony goes out of scope, on the failure path as well, or the
        // loader would read a dangling pointer.
        t_dozwolonyFolder = nullptr;
        if (!f.schemat)
            return SchemasResult::failure(
                QStringLiteral("Nie można wczytać schematu %1 (%2): %3")
                    .arg(f.nazwa, QDir::toNativeSeparators(sciezka), bledy.join(QStringLiteral("; "))));
        zestaw->m_formularze.push_back(std::move(f));
    }
    return std::shared_ptr<const InvoiceSchemas>(std::move(zestaw));
}

Result<std::shared_ptr<const InvoiceSchemas>> InvoiceSchemas::wspolne(const QString& folder)
{
    using SchemasResult = Result<std::shared_ptr<const InvoiceSchemas>>;
    static QMutex blokada;
    static QHash<QString, std::shared_ptr<const InvoiceSchemas>> zestawy;
    static QHash<QString, QString> bledy;
    const QString klucz = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Held during the compilation too, so threads asking at the same time wait for one result
    // instead of compiling the folder twice.
    QMutexLocker zamek(&blokada);
    if (auto it = zestawy.constFind(klucz); it != zestawy.constEnd())
        return *it;
    // A failure is remembered like a set: files put right later are seen only after a restart.
    if (auto it = bledy.constFind(klucz); it != bledy.constEnd())
        return SchemasResult::failure(*it);
    auto wynik = wczytaj(folder);
    if (wynik)
        zestawy.insert(klucz, wynik.value());
    else
        bledy.insert(klucz, wynik.error());
    return wynik;
}

// The pointer is into the set, so it is valid only as long as the caller keeps the set alive.
const InvoiceSchemas::Form* InvoiceSchemas::formularz(const QString& przestrzen) const
{
    for (const Form& f : m_formularze)
        if (f.przestrzen == przestrzen)
            return &f;
    return nullptr;
}

} // namespace kovrel
