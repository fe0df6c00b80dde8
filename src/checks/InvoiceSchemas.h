#pragma once

#include "app/Result.h"

#include <QString>

#include <memory>
#include <vector>

struct _xmlSchema;

namespace kovrel {

// The official schemas of the invoice forms KSeF takes (FA(3), FA(2)) and the type libraries they import, read
// from the program's schema folder and compiled once. A compiled set is only read afterwards, so any number of
// threads validate against it at once, each with a validation context of its own.
//
// Nothing but files inside the schema folder is ever loaded: libxml2's loader of external resources is replaced,
// for the whole process, by one that refuses every other file and every network address.
class InvoiceSchemas
{
public:
    // One form: the namespace that tells it, what its KodFormularza declares, and its compiled schema.
    struct Form
    {
        QString nazwa;        // as the user reads it: "FA(3)"
        QString przestrzen;   // target namespace
        QString kodSystemowy; // KodFormularza/@kodSystemowy
        QString wersjaSchemy; // KodFormularza/@wersjaSchemy
        QString plik;         // file name in the schema folder
        _xmlSchema* schemat = nullptr;
    };

    // The folder under the program folder and the forms' files in it.
    static inline const QString kFolderFormularzy = QStringLiteral("FA/");

    ~InvoiceSchemas();
    InvoiceSchemas(const InvoiceSchemas&) = delete;
    InvoiceSchemas& operator=(const InvoiceSchemas&) = delete;

    // Reads and compiles every form's schema from the folder (the FA folder, with bazowe/ inside); a failure
    // names the file and why, in Polish.
    static Result<std::shared_ptr<const InvoiceSchemas>> wczytaj(const QString& folder);
    // The same, once per folder and run: later calls answer the set compiled the first time (or its failure).
    static Result<std::shared_ptr<const InvoiceSchemas>> wspolne(const QString& folder);

    // The form whose namespace this is; null for none.
    const Form* formularz(const QString& przestrzen) const;
    const std::vector<Form>& formularze() const { return m_formularze; }

    // Sets libxml2 up for use from several threads and installs the loader that keeps it inside the schema
    // folders; done once, before the first document is read (wczytaj does it too).
    static void przygotujBiblioteke();

private:
    InvoiceSchemas() = default;
    std::vector<Form> m_formularze;
};

} // namespace kovrel
