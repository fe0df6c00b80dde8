/*
 * Sorts checked invoices into those that go to KSeF, those that go only after a question, and
 * those held back. The constructor gives each result its verdict and a flag saying whether it
 * goes; zapytajODuplikaty may clear that flag later, and doWyslania reads it. The verdicts
 * themselves stay as first set, so counts made with liczba do not change with the user's answers.
 */
#include "SendScreening.h"
#include "app/Helpers.h"

#include <QFileInfo>

namespace kovrel {

namespace {

// Gives the first problem's description and the number of further errors: with three errors it
// ends in "(i 2 dalszych błędów)". Without any problem the text is empty.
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

SendScreening::Verdict SendScreening::los(const InvoiceCheck& w)
{
    // Passing is tested first, so an invoice that has only remarks goes without a question; being
    // a duplicate matters only for one that fails.
    if (w.przechodzi())
        return Verdict::Idzie;
    return w.tylkoDuplikatWyslanej() ? Verdict::PoPytaniu : Verdict::Wstrzymana;
}

// Each text continues a sentence the caller has begun, hence the leading space or colon.
QString SendScreening::opisLosu(const InvoiceCheck& w)
{
    if (w.problemy.isEmpty())
        return QStringLiteral(":\rFaktura przeszła kontrolę bez uwag.");
    switch (los(w)) {
    case Verdict::Idzie:
        return QStringLiteral(" przejdzie kontrolę KSeF, z uwagami:");
    case Verdict::PoPytaniu:
        return QStringLiteral(" jest duplikatem faktury już wysłanej i KSeF ją odrzuci; zostanie przekazana tylko "
                              "wtedy, gdy przed wysłaniem potwierdzisz to w osobnym pytaniu:");
    case Verdict::Wstrzymana:
        break;
    }
    return QStringLiteral(" nie przejdzie kontroli KSeF i nie zostanie przekazana:");
}

SendScreening::SendScreening(QList<InvoiceCheck> wyniki) : m_wyniki(std::move(wyniki))
{
    // Builds m_losy and m_idzie in step with m_wyniki: the same index means the same invoice in
    // all three, so none may be reordered or filtered alone.
    for (const InvoiceCheck& w : std::as_const(m_wyniki)) {
        const Verdict l = los(w);
        m_losy.append(l);
        // A duplicate may still go, once its question is answered.
        m_idzie.append(l != Verdict::Wstrzymana);
        if (l == Verdict::Wstrzymana)
            m_wstrzymane.append({QFileInfo(w.plik).fileName(), w.klucz.numer, powodBledu(w)});
    }
}

int SendScreening::liczba(Verdict los) const
{
    return int(m_losy.count(los));
}

QString SendScreening::pytanieOWszystkie() const
{
    const int n = liczbaDoWyslania();
    QString tresc =
        QStringLiteral("Przekazać do KSeF %1 %2?")
            .arg(n)
            .arg(odmiana(n, QStringLiteral("fakturę"), QStringLiteral("faktury"), QStringLiteral("faktur")));
    // The sentences on held-back invoices and on duplicates are added only when there are any, so
    // a batch without them gets just the question.
    if (const int m = liczbaWstrzymanych(); m > 0)
        tresc += kPytanieWstrzymane.arg(
            odmiana(m, QStringLiteral("Nie zostanie przekazana 1 faktura, która nie przeszła kontroli"),
                    QStringLiteral("Nie zostaną przekazane %1 faktury, które nie przeszły kontroli"),
                    QStringLiteral("Nie zostanie przekazanych %1 faktur, które nie przeszły kontroli"))
                .arg(m));
    if (const int k = liczbaDoPotwierdzenia(); k > 0)
        tresc +=
            QStringLiteral("\r\r") +
            odmiana(k,
                    QStringLiteral("1 faktura jest duplikatem faktury już wysłanej do KSeF: zostanie przekazana "
                                   "tylko wtedy, gdy potwierdzisz to w osobnym pytaniu."),
                    QStringLiteral("%1 faktury są duplikatami faktur już wysłanych do KSeF: każda zostanie "
                                   "przekazana tylko wtedy, gdy potwierdzisz to w osobnym pytaniu."),
                    QStringLiteral("%1 faktur to duplikaty faktur już wysłanych do KSeF: każda zostanie przekazana "
                                   "tylko wtedy, gdy potwierdzisz to w osobnym pytaniu."))
                .arg(k);
    return tresc;
}

// Only reports the answer; no flag or list changes here, so a refusal must be acted on by the
// caller.
bool SendScreening::zapytajOWszystkie() const
{
    // Enter must not send every invoice: a send cannot be taken back.
    return pytanie(pytanieOWszystkie(), kTytulPytania, ButtonSet::TakNie, PrzyciskNie) == PrzyciskTak;
}

void SendScreening::zapytajODuplikaty()
{
    for (qsizetype i = 0; i < m_wyniki.size(); ++i) {
        const InvoiceCheck& w = m_wyniki[i];
        // What is left after this test are the duplicates not yet refused. A second call would
        // skip the refused ones but ask about the confirmed ones again.
        if (!m_idzie[i] || w.przechodzi())
            continue;
        QString numer;
        for (const CheckProblem& p : w.problemy)
            if (p.regula == CheckProblem::DuplikatWyslanej) {
                numer = p.nrKsef;
                break;
            }
        const QString plik = QFileInfo(w.plik).fileName();
        // The three values go into one arg call, which replaces all places in a single pass;
        // chained calls could take a "%2" inside an invoice number for a place to fill.
        if (pytanie(kPytanieDuplikat.arg(w.klucz.numer, plik, numer), kTytulPytania, ButtonSet::TakNie, PrzyciskNie) ==
            PrzyciskTak)
            continue;
        m_idzie[i] = false;
        // A refused duplicate joins the held-back list with the same three fields the constructor
        // fills: file name, invoice number, reason.
        m_wstrzymane.append({plik, w.klucz.numer,
                             QStringLiteral("duplikat faktury wysłanej pod numerem %1; nie przekazano na życzenie "
                                            "użytkownika.")
                                 .arg(numer)});
    }
}

// Gives paths in the order of the results. Call it after zapytajODuplikaty: before that,
// duplicates nobody has confirmed are still in the list.
QStringList SendScreening::doWyslania() const
{
    QStringList pliki;
    for (qsizetype i = 0; i < m_wyniki.size(); ++i)
        if (m_idzie[i])
            pliki << m_wyniki[i].plik;
    return pliki;
}

} // namespace kovrel
