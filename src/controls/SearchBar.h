#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kovrel {

// A find bar: caption, search text, previous and next buttons, the outcome and a close button. It only asks;
// the owner searches and tells it what came of that. Return, the next button and F3 ask for the next match,
// the previous button and Shift+F3 for the one before; typing asks again from where the search stands; Esc
// and the close button ask to close.
class SearchBar : public QFrame
{
    Q_OBJECT
public:
    static inline const QString kPodpis = QStringLiteral("Znajdź:");
    static inline const QString kNieZnaleziono = QStringLiteral("Nie znaleziono");

    explicit SearchBar(QWidget* parent = nullptr);

    QLineEdit* pole() const { return m_pole; }
    void ustawPodpis(const QString& podpis);
    void pokazPrzyciskZamknij(bool widoczny);

    // "Nie znaleziono" when there is a text and nothing was found; nothing otherwise.
    void pokazWynik(bool znaleziono);
    // Any other outcome (a count of matches, say); an empty text hides it.
    void pokazOpisWyniku(const QString& opis);

signals:
    void szukaj(const QString& tekst, bool wPrzod, bool odBiezacej);
    void zamknij();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_podpis = nullptr;
    QLineEdit* m_pole = nullptr;
    QToolButton* m_zamknij = nullptr;
    QLabel* m_wynik = nullptr;
};

} // namespace kovrel
