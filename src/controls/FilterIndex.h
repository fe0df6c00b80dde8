#pragma once

#include "data/BlockArray.h"

#include <QByteArray>

#include <string_view>
#include <vector>

namespace kovrel {

class RowsModel;

// The texts a list shows, folded for its filter (TextFold), kept row after row in one block: what the filter reads
// at every keystroke instead of making and folding every cell again. Each row holds its searched columns' texts, each
// followed by a line feed (no folded text holds one, so a word never matches across two cells). It is made a piece at
// a time, so that a long list can be made ready while the window is idle.
class FilterIndex
{
public:
    // Forgets everything (other rows, other texts).
    void wyczysc();
    int gotowe() const { return static_cast<int>(m_poczatki.size()) - 1; }
    // Bytes held (texts and row starts).
    size_t rozmiar() const { return m_bajty.size() + m_poczatki.size() * sizeof(size_t); }
    // Makes the rows from gotowe() up to doWiersza (source rows) of the columns given.
    void buduj(const RowsModel& model, const std::vector<int>& kolumny, int doWiersza);
    std::string_view tekst(int wiersz) const
    {
        const size_t od = m_poczatki[static_cast<size_t>(wiersz)];
        return {m_bajty.data() + od, m_poczatki[static_cast<size_t>(wiersz) + 1] - od};
    }

private:
    db::BlockArray<char> m_bajty;
    std::vector<size_t> m_poczatki{0};
    QByteArray m_bufor;
    std::vector<char> m_zlozony;
};

} // namespace kovrel
