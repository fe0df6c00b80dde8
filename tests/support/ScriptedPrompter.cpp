/*
 * Stands in for the user's dialogs: a call is logged first and then answered at once, so nothing
 * waits for input. Questions, paths and column choices each have a queue, read from the front, so
 * a test queues its answers before the code under test asks, in the order the dialogs will come.
 */
#include "ScriptedPrompter.h"

namespace kovrel {

// The scripted prompter installs itself for its lifetime, so a test needs one line.
ScriptedPrompter::ScriptedPrompter() : m_poprzedni(ustawPrompter(this)) {}

// Puts back the prompter found at construction, so nested ones must end in reverse order.
ScriptedPrompter::~ScriptedPrompter()
{
    ustawPrompter(m_poprzedni);
}

// Returns copies in call order; the kind must match exactly, and an unknown one gives an empty
// list.
QList<ScriptedPrompter::Call> ScriptedPrompter::wywolania(const QString& rodzaj) const
{
    QList<Call> wynik;
    for (const auto& w : m_wywolania)
        if (w.rodzaj == rodzaj)
            wynik.append(w);
    return wynik;
}

void ScriptedPrompter::komunikat(const QString& tresc, const QString& tytul)
{
    m_wywolania.append({QStringLiteral("komunikat"), tytul, tresc});
}

int ScriptedPrompter::pytanie(const QString& tresc, const QString& tytul, ButtonSet, int domyslny)
{
    // The empty text fills the filter's place, so that the default button lands in its own field.
    m_wywolania.append({QStringLiteral("pytanie"), tytul, tresc, QString(), domyslny});
    // With no answer queued, the test's domyslnaOdpowiedz decides, not the default button the
    // caller passed.
    if (m_odpowiedzi.empty())
        return domyslnaOdpowiedz;
    const int odp = m_odpowiedzi.front();
    m_odpowiedzi.pop_front();
    return odp;
}

void ScriptedPrompter::blad(const QString& tresc)
{
    m_wywolania.append({QStringLiteral("blad"), QString(), tresc});
}

QString ScriptedPrompter::wybierzPlik(const QString& tytul, const QString& folder, const QString& filtr)
{
    // The proposed folder is stored as the call's text, since a file dialog has no message.
    m_wywolania.append({QStringLiteral("wybierzPlik"), tytul, folder, filtr});
    if (m_pliki.empty())
        return {};
    QString p = m_pliki.front();
    m_pliki.pop_front();
    return p;
}

QString ScriptedPrompter::wybierzPlikDoZapisu(const QString& tytul, const QString& sciezka, const QString& filtr)
{
    m_wywolania.append({QStringLiteral("wybierzPlikDoZapisu"), tytul, sciezka, filtr});
    if (m_pliki.empty())
        return {};
    QString p = m_pliki.front();
    m_pliki.pop_front();
    return p;
}

QString ScriptedPrompter::wybierzFolder(const QString& tytul, const QString& folder)
{
    m_wywolania.append({QStringLiteral("wybierzFolder"), tytul, folder});
    if (m_pliki.empty())
        return {};
    QString p = m_pliki.front();
    m_pliki.pop_front();
    return p;
}

QList<bool> ScriptedPrompter::wybierzKolumny(const QStringList& tytuly, const QList<bool>& widoczne)
{
    m_wywolania.append({QStringLiteral("wybierzKolumny"), QString(), tytuly.join(QLatin1Char('\n'))});
    // Kept apart from the log because a Call has no field for flags.
    ostatnioWidoczne = widoczne;
    if (m_kolumny.empty())
        return {};
    QList<bool> w = m_kolumny.front();
    m_kolumny.pop_front();
    return w;
}

bool ScriptedPrompter::pokazPdf(const QString& sciezka, const QString& tytul)
{
    // The result is a flag rather than a queue: it holds for further calls until setPdfResult
    // changes it.
    m_wywolania.append({QStringLiteral("pokazPdf"), tytul, sciezka});
    return m_wynikPdf;
}

} // namespace kovrel
