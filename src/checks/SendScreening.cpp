#include "SendScreening.h"
#include "app/Helpers.h"

#include <QFileInfo>

namespace kovrel {

namespace {

QString powodBledu(const InvoiceCheck& w)
{
    const CheckProblem* p = w.pierwszyProblem();
    QString powod = p ? p->opis() : QString();
    const int dalsze = w.liczbaBledow() - 1;
    if (dalsze > 0)
        powod += QStringLiteral(" (i %1 dalszych błędów)").arg(dalsze);
    return powod;
}

} // namespace

SendScreening::SendScreening(QList<InvoiceCheck> wyniki) : m_wyniki(std::move(wyniki))
{
    for (const InvoiceCheck& w : std::as_const(m_wyniki)) {
        const bool idzie = w.przechodzi() || w.tylkoDuplikatWyslanej();
        m_idzie.append(idzie);
        if (!idzie)
            m_wstrzymane.append({QFileInfo(w.plik).fileName(), w.klucz.numer, powodBledu(w)});
    }
}

int SendScreening::liczbaDoWyslania() const
{
    return int(m_idzie.count(true));
}

bool SendScreening::zapytajOWszystkie() const
{
    QString tresc = kPytanieWszystkie.arg(liczbaDoWyslania());
    if (!m_wstrzymane.isEmpty())
        tresc += kPytanieWstrzymane.arg(m_wstrzymane.size());
    return pytanie(tresc, kTytulPytania, ButtonSet::TakNie) == PrzyciskTak;
}

void SendScreening::zapytajODuplikaty()
{
    for (qsizetype i = 0; i < m_wyniki.size(); ++i) {
        const InvoiceCheck& w = m_wyniki[i];
        if (!m_idzie[i] || w.przechodzi())
            continue;
        QString numer;
        for (const CheckProblem& p : w.problemy)
            if (p.regula == CheckProblem::DuplikatWyslanej) {
                numer = p.nrKsef;
                break;
            }
        const QString plik = QFileInfo(w.plik).fileName();
        if (pytanie(kPytanieDuplikat.arg(w.klucz.numer, plik, numer), kTytulPytania, ButtonSet::TakNie, PrzyciskNie) ==
            PrzyciskTak)
            continue;
        m_idzie[i] = false;
        m_wstrzymane.append({plik, w.klucz.numer,
                             QStringLiteral("duplikat faktury wysłanej pod numerem %1; nie przekazano na życzenie "
                                            "użytkownika.")
                                 .arg(numer)});
    }
}

QStringList SendScreening::doWyslania() const
{
    QStringList pliki;
    for (qsizetype i = 0; i < m_wyniki.size(); ++i)
        if (m_idzie[i])
            pliki << m_wyniki[i].plik;
    return pliki;
}

} // namespace kovrel
