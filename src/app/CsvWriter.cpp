/*
 * Builds the CSV in one buffer, field by field. A field writes its separator before itself, so
 * koniecWiersza must end a row before the next row's first field. tekst and liczba share pole and
 * differ only in whether a formula-like start gets an apostrophe.
 */
#include "CsvWriter.h"

namespace kovrel {

namespace {

bool wymagaCudzyslowu(QByteArrayView t)
{
    if (t.isEmpty())
        return false;
    if (t.front() == ' ' || t.back() == ' ' || t.front() == '\t' || t.back() == '\t')
        return true;
    for (char c : t)
        if (c == ';' || c == '"' || c == '\n' || c == '\r')
            return true;
    return false;
}

bool wygladaJakFormula(QByteArrayView t)
{
    // front() needs a non-empty view.
    if (t.isEmpty())
        return false;
    const char c = t.front();
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

} // namespace

CsvWriter::CsvWriter()
{
    m_dane.append("\xEF\xBB\xBF");
}

void CsvWriter::tekst(QByteArrayView utf8)
{
    pole(utf8, true);
}

void CsvWriter::liczba(QByteArrayView utf8)
{
    pole(utf8, false);
}

void CsvWriter::pole(QByteArrayView utf8, bool zabezpiecz)
{
    if (!m_pierwszePole)
        m_dane.append(';');
    m_pierwszePole = false;
    const bool apostrof = zabezpiecz && wygladaJakFormula(utf8);
    if (!wymagaCudzyslowu(utf8)) {
        if (apostrof)
            m_dane.append('\'');
        m_dane.append(utf8.data(), utf8.size());
        return;
    }
    // The apostrophe goes inside the quotes, as part of the value: =a"b is written as "'=a""b".
    m_dane.append('"');
    if (apostrof)
        m_dane.append('\'');
    // od is the first byte not yet copied; each run ends with its quote, which is then written
    // again.
    qsizetype od = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i)
        if (utf8[i] == '"') {
            m_dane.append(utf8.data() + od, i + 1 - od);
            m_dane.append('"');
            od = i + 1;
        }
    m_dane.append(utf8.data() + od, utf8.size() - od);
    m_dane.append('"');
}

void CsvWriter::koniecWiersza()
{
    m_dane.append("\r\n");
    m_pierwszePole = true;
}

} // namespace kovrel
