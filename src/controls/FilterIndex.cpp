/*
 * Appends each cell's folded text to one byte block and notes where each row ends, so that buduj
 * can stop at any row and resume there on the next call.
 */
#include "FilterIndex.h"

#include "RowsModel.h"
#include "TextFold.h"

namespace kovrel {

void FilterIndex::wyczysc()
{
    m_bajty.clear();
    m_poczatki.assign(1, 0);
}

void FilterIndex::buduj(const RowsModel& model, const std::vector<int>& kolumny, int doWiersza)
{
    doWiersza = std::min(doWiersza, model.liczbaWierszy());
    for (int w = gotowe(); w < doWiersza; ++w) {
        for (int c : kolumny) {
            const QByteArrayView t = model.tekstUtf8(w, c, m_bufor);
            // zloz gets only a pointer, so room for twice the text's bytes is ensured first.
            if (m_zlozony.size() < static_cast<size_t>(2 * t.size()))
                m_zlozony.resize(static_cast<size_t>(4 * t.size()));
            m_bajty.append(m_zlozony.data(), static_cast<size_t>(TextFold::zloz(t, m_zlozony.data())));
            m_bajty.push_back('\n');
        }
        m_poczatki.push_back(m_bajty.size());
    }
}

} // namespace kovrel
