#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kovrel::hostsim {

// The service's schema check of a sent file, made with Xerces-C (another library than Kovrel's own check, so that
// neither hides the other's mistake). Built only where Xerces-C is found; without it every file passes.
class SchemaValidator
{
public:
    // Whether this build validates at all.
    static bool available();

    // Validates against the schema file (its imports resolved beside it); nothing else is ever loaded: a schema
    // location the document names is ignored and an external entity is refused. Answers the first error as
    // "message (wiersz N)", or nothing when the file is valid.
    static std::optional<QString> firstError(const QByteArray& bytes, const QString& schemaFile);
};

} // namespace kovrel::hostsim
