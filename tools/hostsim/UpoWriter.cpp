/*
 * Builds the XML receipt for one invoice in memory and returns the bytes. The elements appear in
 * the order of the calls, and values are taken from UpoData as given, apart from the context
 * identifier, whose form decides which element carries it. Nothing is validated or reformatted
 * here, so the caller supplies finished dates and digests, and an empty field gives an empty
 * element.
 */
#include "UpoWriter.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace kovrel::hostsim {

QByteArray upoXml(const UpoData& upo)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1); // one tab per level, as the service's own receipts
    w.writeStartDocument();
    // Declared before the root is started, so the declaration lands on Potwierdzenie and its
    // unprefixed children inherit the namespace.
    w.writeDefaultNamespace(QStringLiteral("http://upo.schematy.mf.gov.pl/KSeF/v4-3"));
    w.writeStartElement(QStringLiteral("Potwierdzenie"));
    // The schema fixes this name; the service's test receipts add a suffix that makes them invalid.
    w.writeTextElement(QStringLiteral("NazwaPodmiotuPrzyjmujacego"), QStringLiteral("Ministerstwo Finansów"));
    w.writeTextElement(QStringLiteral("NumerReferencyjnySesji"), upo.sessionReference);
    w.writeStartElement(QStringLiteral("Uwierzytelnienie"));
    w.writeStartElement(QStringLiteral("IdKontekstu"));
    static const QRegularExpression internalId(QStringLiteral("^[0-9]{10}-[0-9]{5}$"));
    // The key's form picks the element: "1234567890-12345" is written whole as IdWewnetrzny, while
    // "1234567890" goes into Nip. Without a full match, anything from the first hyphen on is cut
    // off.
    const bool internal = internalId.match(upo.contextId).hasMatch();
    w.writeTextElement(internal ? QStringLiteral("IdWewnetrzny") : QStringLiteral("Nip"),
                       internal ? upo.contextId : upo.contextId.section(QLatin1Char('-'), 0, 0));
    // Closes IdKontekstu, because the digest that follows is its sibling inside Uwierzytelnienie.
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("SkrotDokumentuUwierzytelniajacego"), upo.authDigest);
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("NazwaStrukturyLogicznej"), upo.logicalStructure);
    w.writeTextElement(QStringLiteral("KodFormularza"), upo.formCode);
    w.writeStartElement(QStringLiteral("Dokument"));
    w.writeTextElement(QStringLiteral("NipSprzedawcy"), upo.sellerNip);
    w.writeTextElement(QStringLiteral("NumerKSeFDokumentu"), upo.ksefNumber);
    w.writeTextElement(QStringLiteral("NumerFaktury"), upo.invoiceNumber);
    w.writeTextElement(QStringLiteral("DataWystawieniaFaktury"), upo.issueDate);
    w.writeTextElement(QStringLiteral("DataPrzeslaniaDokumentu"), upo.sentAt);
    w.writeTextElement(QStringLiteral("DataNadaniaNumeruKSeF"), upo.numberedAt);
    w.writeTextElement(QStringLiteral("SkrotDokumentu"), upo.documentDigest);
    w.writeTextElement(QStringLiteral("TrybWysylki"), upo.mode);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

} // namespace kovrel::hostsim
