/*
 * Splits CSV bytes into rows of text fields in one pass, steered by a single flag for being inside
 * quotes. Separators and line ends count only while that flag is off.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace kovrel::test {

// A CSV text read back as a spreadsheet reads it: fields between ";", quoted fields with doubled quotes inside.
inline QList<QStringList> czytajCsv(const QByteArray& bajty)
{
    QList<QStringList> wiersze;
    QStringList wiersz;
    QByteArray pole;
    bool wCudzyslowie = false, byloPole = false;
    for (qsizetype i = 0; i < bajty.size(); ++i) {
        const char c = bajty[i];
        if (wCudzyslowie) {
            // One byte of look-ahead tells a doubled quote from a closing one: "a""b" gives a"b.
            if (c == '"' && i + 1 < bajty.size() && bajty[i + 1] == '"') {
                pole += '"';
                ++i;
            } else if (c == '"') {
                wCudzyslowie = false;
            } else {
                pole += c;
            }
        } else if (c == '"' && pole.isEmpty()) {
            wCudzyslowie = true;
        } else if (c == ';') {
            wiersz << QString::fromUtf8(pole);
            pole.clear();
        } else if (c == '\r' && i + 1 < bajty.size() && bajty[i + 1] == '\n') {
            // Only CR LF ends a row; a lone CR or LF stays in the field as text.
            wiersz << QString::fromUtf8(pole);
            wiersze << wiersz;
            wiersz.clear();
            pole.clear();
            ++i;
        } else {
            pole += c;
        }
        byloPole = true;
    }
    // Keeps a last row that has no line end, while a text ending in CR LF gains no empty row.
    if (byloPole && (!pole.isEmpty() || !wiersz.isEmpty()))
        wiersze << (wiersz << QString::fromUtf8(pole));
    return wiersze;
}

} // namespace kovrel::test
