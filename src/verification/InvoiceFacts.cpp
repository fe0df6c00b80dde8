#include "InvoiceFacts.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QXmlStreamReader>

namespace kovrel {

Result<InvoiceFacts> InvoiceFacts::zPliku(const QByteArray& bajty)
{
    using R = Result<InvoiceFacts>;
    QXmlStreamReader xml(bajty);
    // The elements are found by their place under the root, whatever prefix the file gives the schema's namespace.
    QStringList sciezka;
    QString nip;
    QString p1;
    bool faktura = false;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            sciezka << xml.name().toString();
            if (sciezka.size() == 1) {
                faktura = sciezka.first() == QLatin1String("Faktura");
                if (!faktura)
                    break;
            }
            const QString p = sciezka.join(QLatin1Char('/'));
            if (nip.isEmpty() && p == QLatin1String("Faktura/Podmiot1/DaneIdentyfikacyjne/NIP"))
                nip = xml.readElementText().trimmed();
            else if (p1.isEmpty() && p == QLatin1String("Faktura/Fa/P_1"))
                p1 = xml.readElementText().trimmed();
            else
                continue;
            // readElementText has consumed the end of the element.
            sciezka.removeLast();
        } else if (t == QXmlStreamReader::EndElement) {
            if (!sciezka.isEmpty())
                sciezka.removeLast();
        }
    }
    if (xml.hasError() || !faktura)
        return R::failure(QStringLiteral("plik nie jest poprawnym plikiem XML faktury"));
    if (nip.isEmpty())
        return R::failure(QStringLiteral("w pliku faktury brak NIP sprzedawcy (Podmiot1)"));
    const QDate data = QDate::fromString(p1, QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        return R::failure(QStringLiteral("w pliku faktury brak poprawnej daty wystawienia (P_1)"));
    return InvoiceFacts{nip, data, QCryptographicHash::hash(bajty, QCryptographicHash::Sha256)};
}

} // namespace kovrel
