#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <string>

namespace kovrel {

// Texts as the list filter compares them: lower case, letters without their diacritics (ą as a, ł as l, é as e),
// no-break spaces (the thousands groups of an amount) left out, tabs and line ends as spaces. Works on UTF-8 bytes
// without making a QString, so that a whole list can be folded quickly; characters beyond the first 2048 code
// points are kept as they are.
class TextFold
{
public:
    // Appends the folded text of the UTF-8 bytes.
    static void dopisz(QByteArrayView utf8, std::string& wynik);
    // Writes the folded text of the UTF-8 bytes at wynik, which has room for twice as many bytes (no character
    // folds into more than twice its bytes), and answers how many it wrote.
    static qsizetype zloz(QByteArrayView utf8, char* wynik);
    static std::string zloz(const QString& tekst);
    // The words of a typed filter, folded, each once, in the order typed; blanks separate them.
    static QList<std::string> slowa(const QString& tekst);
};

} // namespace kovrel
