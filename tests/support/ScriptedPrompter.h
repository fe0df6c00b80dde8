#pragma once

#include "app/Prompter.h"

#include <QList>
#include <QString>
#include <deque>

namespace kovrel {

// Test double of the dialog seam: records every call and answers from queues (defaults when a queue is empty).
class ScriptedPrompter : public Prompter
{
public:
    struct Call
    {
        QString
            rodzaj; // "komunikat", "pytanie", "blad", "wybierzPlik", "wybierzPlikDoZapisu", "wybierzFolder", "pokazPdf"
        QString tytul;
        QString tresc;
        QString filtr;    // file dialogs only
        int domyslny = 0; // questions only: the button Enter presses
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    void setNextAnswer(int przycisk) { m_odpowiedzi.push_back(przycisk); }
    // The next question is closed without a button (Esc, the window's close button).
    void setNextDismissed() { m_odpowiedzi.push_back(PrzyciskBrak); }
    void setNextFile(const QString& sciezka) { m_pliki.push_back(sciezka); }
    void setPdfResult(bool wynik) { m_wynikPdf = wynik; }
    // What the next column chooser answers (empty: left without "&Wpis").
    void setNextColumns(const QList<bool>& widoczne) { m_kolumny.push_back(widoczne); }
    int domyslnaOdpowiedz = PrzyciskNie;

    const QList<Call>& wywolania() const { return m_wywolania; }
    QList<Call> wywolania(const QString& rodzaj) const;
    void wyczysc() { m_wywolania.clear(); }
    // Answers queued and not asked for.
    void wyczyscOdpowiedzi() { m_odpowiedzi.clear(); }

    void komunikat(const QString& tresc, const QString& tytul) override;
    int pytanie(const QString& tresc, const QString& tytul, ButtonSet przyciski, int domyslny) override;
    void blad(const QString& tresc) override;
    QString wybierzPlik(const QString& tytul, const QString& folder, const QString& filtr) override;
    // Answers from the same queue as wybierzPlik (setNextFile); recorded as "wybierzPlikDoZapisu".
    QString wybierzPlikDoZapisu(const QString& tytul, const QString& sciezka, const QString& filtr) override;
    // Answers from the same queue too; recorded as "wybierzFolder" with the folder proposed as its text.
    QString wybierzFolder(const QString& tytul, const QString& folder) override;
    // Recorded as "wybierzKolumny" with the titles, one a line, as its text; the offered state is kept too.
    QList<bool> wybierzKolumny(const QStringList& tytuly, const QList<bool>& widoczne) override;
    bool pokazPdf(const QString& sciezka, const QString& tytul) override;
    // The visible flags offered to the last column chooser.
    QList<bool> ostatnioWidoczne;

private:
    QList<Call> m_wywolania;
    std::deque<int> m_odpowiedzi;
    std::deque<QString> m_pliki;
    std::deque<QList<bool>> m_kolumny;
    bool m_wynikPdf = true;
    Prompter* m_poprzedni = nullptr;
};

} // namespace kovrel
