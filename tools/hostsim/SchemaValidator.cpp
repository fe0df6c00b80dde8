#include "SchemaValidator.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef HOSTSIM_XERCES
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <memory>
#endif

namespace kovrel::hostsim {

#ifdef HOSTSIM_XERCES

namespace {

using namespace xercesc;

QString text(const XMLCh* s)
{
    return s ? QString::fromUtf16(reinterpret_cast<const char16_t*>(s)) : QString();
}

// Keeps the first error (warnings do not refuse a file).
class FirstError : public DefaultHandler
{
public:
    std::optional<QString> first;

    void error(const SAXParseException& e) override { keep(e); }
    void fatalError(const SAXParseException& e) override { keep(e); }
    void warning(const SAXParseException&) override {}

private:
    void keep(const SAXParseException& e)
    {
        if (!first)
            first = QStringLiteral("%1 (wiersz %2)").arg(text(e.getMessage())).arg(e.getLineNumber());
    }
};

// While the schema is loaded its imports are found beside it; afterwards nothing may be loaded.
class NoEntities : public EntityResolver
{
public:
    bool allow = true;
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override
    {
        if (allow)
            return nullptr; // the parser's own resolution, relative to the schema file
        static const XMLByte nothing[] = {0};
        return new MemBufInputSource(nothing, 0, "refused", false);
    }
};

} // namespace

bool SchemaValidator::available()
{
    return true;
}

std::optional<QString> SchemaValidator::firstError(const QByteArray& bytes, const QString& schemaFile)
{
    static const bool initialised = [] {
        XMLPlatformUtils::Initialize();
        return true;
    }();
    Q_UNUSED(initialised);
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    FirstError handler;
    NoEntities resolver;
    SecurityManager security;
    security.setEntityExpansionLimit(100);
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    reader->setEntityResolver(&resolver);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader->setFeature(XMLUni::fgXercesDynamic, false);
    reader->setFeature(XMLUni::fgXercesSchema, true);
    reader->setFeature(XMLUni::fgXercesSchemaFullChecking, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesHandleMultipleImports, true);
    reader->setProperty(XMLUni::fgXercesSecurityManager, &security);
    // Xerces-C builds a finite automaton with a state per allowed occurrence: the form's maxOccurs of 10,000 lines
    // would take it minutes and gigabytes. Above a hundred occurrences the simulated service counts no longer.
    QFile file(schemaFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("nie można wczytać schematu %1").arg(schemaFile);
    QString schemaText = QString::fromUtf8(file.readAll());
    static const QRegularExpression large(QStringLiteral(R"re(maxOccurs="(\d{4,}|[2-9]\d\d|1\d[1-9]|1[1-9]\d)")re"));
    schemaText.replace(large, QStringLiteral("maxOccurs=\"unbounded\""));
    const QByteArray schemaBytes = schemaText.toUtf8();
    // Named by its own path, so that its imports are found beside it.
    const QByteArray systemId = QFileInfo(schemaFile).absoluteFilePath().toUtf8();
    MemBufInputSource schema(reinterpret_cast<const XMLByte*>(schemaBytes.constData()), XMLSize_t(schemaBytes.size()),
                             systemId.constData(), false);
    if (!reader->loadGrammar(schema, Grammar::SchemaGrammarType, true))
        return QStringLiteral("nie można wczytać schematu %1").arg(schemaFile);
    if (handler.first)
        return QStringLiteral("schemat %1: %2").arg(schemaFile, *handler.first);
    // The document gets the loaded grammar only: its own schema location is not followed, nothing is fetched.
    resolver.allow = false;
    reader->setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
    reader->setFeature(XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    MemBufInputSource input(reinterpret_cast<const XMLByte*>(bytes.constData()), XMLSize_t(bytes.size()), "faktura",
                            false);
    try {
        reader->parse(input);
    } catch (const SAXParseException& e) {
        if (!handler.first)
            return text(e.getMessage());
    } catch (...) {
        if (!handler.first)
            return QStringLiteral("dokument nie daje się odczytać");
    }
    return handler.first;
}

#else

bool SchemaValidator::available()
{
    return false;
}

std::optional<QString> SchemaValidator::firstError(const QByteArray&, const QString&)
{
    return std::nullopt;
}

#endif

} // namespace kovrel::hostsim
