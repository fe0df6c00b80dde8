#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kovrel {

// A CSV text as Excel and LibreOffice open it with a Polish system: UTF-8 with a byte-order mark (without it Excel
// reads the ANSI code page), ";" between fields (the list separator where the decimal point is a comma), a field in
// double quotes when it holds ";", a quote (doubled), a line end or blanks at either end, and lines ended by CR LF.
//
// A text field that begins with "=", "+", "-" or "@" (or a tab or carriage return) gets an apostrophe in front: a
// spreadsheet would otherwise take it for a formula, and the texts come from other people's invoices. Numbers are
// written as they are.
class CsvWriter
{
public:
    CsvWriter();

    void reserve(qsizetype bajty) { m_dane.reserve(bajty); }
    // A field of UTF-8 text.
    void tekst(QByteArrayView utf8);
    // A number as the list shows it (a decimal comma, perhaps a minus in front); it is never made safe, only
    // quoted when needed.
    void liczba(QByteArrayView utf8);
    void koniecWiersza();

    const QByteArray& dane() const { return m_dane; }

private:
    void pole(QByteArrayView utf8, bool zabezpiecz);

    QByteArray m_dane;
    bool m_pierwszePole = true;
};

} // namespace kovrel
