/*
 * Reads an invoice in one pass over the XML stream and picks its facts by element path, such as
 * Faktura/Fa/P_1. The path grows at a start element and shrinks at its end, or in the text helper
 * when a leaf is read whole. Nothing is checked against a schema here; a separate function only
 * picks a schema's file name from the form code.
 */
#include "InvoiceXml.h"

#include <QList>
#include <QXmlStreamReader>

namespace kovrel::hostsim {

InvoiceFacts readInvoice(const QByteArray& bytes)
{
    InvoiceFacts f;
    QXmlStreamReader xml(bytes);
    // The path of the open elements, kept as one text with the length it had before each: a file nested
    // thousands of levels deep is read in linear time.
    QString p;
    QList<qsizetype> before;
    // Entering P_1 under Faktura/Fa stores the length 10; leaving cuts the path back to those 10
    // characters.
    auto leave = [&] { p.truncate(before.takeLast()); };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            before.append(p.size());
            if (!p.isEmpty())
                p += QLatin1Char('/');
            // name() comes without the namespace prefix, so f:Faktura and Faktura give the same
            // path.
            p += xml.name();
            const qsizetype depth = before.size();
            if (depth == 1) {
                f.root = p;
                f.nameSpace = xml.namespaceUri().toString();
            }
            if (p == u"Faktura/Naglowek/KodFormularza") {
                f.kodSystemowy = xml.attributes().value(QStringLiteral("kodSystemowy")).toString();
                f.wersjaSchemy = xml.attributes().value(QStringLiteral("wersjaSchemy")).toString();
            }
            // Leaf values are read by readElementText, which consumes the end element too.
            auto text = [&] {
                const QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                // The main loop will not see this element's end, so the path must shrink here, or
                // every later path would be a level too deep.
                leave();
                return t;
            };
            if (depth == 2 && p == u"Faktura/Zalacznik")
                f.attachment = true;
            if (depth == 4 && p.endsWith(u"/DaneIdentyfikacyjne/NIP") &&
                (p.startsWith(u"Faktura/Podmiot3/") || p.startsWith(u"Faktura/PodmiotUpowazniony/"))) {
                f.nips << text();
                // text() has already cut p back to the parent, so the comparisons below would test
                // the wrong path.
                continue;
            }
            if (p == u"Faktura/Podmiot1/DaneIdentyfikacyjne/NIP")
                f.sellerNip = text();
            else if (p == u"Faktura/Podmiot1/DaneIdentyfikacyjne/Nazwa")
                f.sellerName = text();
            else if (p == u"Faktura/Podmiot2/DaneIdentyfikacyjne/NIP")
                f.buyerNip = text();
            else if (p == u"Faktura/Podmiot2/DaneIdentyfikacyjne/Nazwa")
                f.buyerName = text();
            else if (p == u"Faktura/Fa/KodWaluty")
                f.currency = text();
            else if (p == u"Faktura/Fa/P_1") {
                // The text stays in p1 even when it is no ISO date; issueDate is then a null date.
                f.p1 = text();
                f.issueDate = QDate::fromString(f.p1, Qt::ISODate);
            } else if (p == u"Faktura/Fa/P_2")
                f.p2 = text();
            else if (p == u"Faktura/Fa/P_15")
                f.gross = text().toDouble();
            else if (p == u"Faktura/Fa/RodzajFaktury")
                f.rodzaj = text();
            else if (depth == 3 && p.startsWith(u"Faktura/Fa/P_13_"))
                f.net += text().toDouble();
            else if (depth == 3 && p.startsWith(u"Faktura/Fa/P_14_") && !p.endsWith(QLatin1Char('W')))
                f.vat += text().toDouble();
        } else if (token == QXmlStreamReader::ProcessingInstruction) {
            ++f.processingInstructions;
        } else if (token == QXmlStreamReader::DTD) {
            f.dtd = true;
        } else if (token == QXmlStreamReader::EndElement) {
            if (!before.isEmpty())
                leave();
        }
    }
    // On broken XML the values read so far are returned, but without the seller's and buyer's
    // numbers in nips.
    if (xml.hasError()) {
        f.error = xml.errorString();
        f.errorLine = xml.lineNumber();
        return f;
    }
    // Prepending in this order puts the buyer first: seller 1, buyer 2 and a third party 3 give 2,
    // 1, 3.
    for (const QString& nip : {f.sellerNip, f.buyerNip})
        if (!nip.isEmpty())
            f.nips.prepend(nip);
    f.wellFormed = !f.root.isEmpty();
    if (!f.wellFormed)
        f.error = QStringLiteral("Brak elementu głównego");
    return f;
}

QString logicalStructureName(const QString& kodSystemowy)
{
    // The blank in "FA (2)" counts; any other text, even an empty one, gets the FA(3) name.
    if (kodSystemowy == u"FA (2)")
        return QStringLiteral("Schemat_FA(2)_v1-0E.xsd");
    return QStringLiteral("Schemat_FA(3)_v1-0E.xsd");
}

} // namespace kovrel::hostsim
