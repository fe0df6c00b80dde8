#pragma once

#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace kovrel {

// The bar above a list: the field "Filtr" and how many rows the list shows. It only asks; the list filters. Ctrl+L
// (wherever the focus is in the window the bar is shown in) puts the focus into the field; Esc empties it, and in an
// empty field gives the focus back to the list, as Return and Down do.
class FilterBar : public QFrame
{
    Q_OBJECT
public:
    static inline const QString kPodpis = QStringLiteral("Filtr");

    explicit FilterBar(QWidget* parent = nullptr);

    QLineEdit* pole() const { return m_pole; }
    QString tekst() const;
    void ustawTekst(const QString& tekst);
    // "Pokazano: k z n".
    void pokazLiczbe(int pokazane, int wszystkie);
    QString opisLiczby() const;
    // Where an owner adds its own controls, at the bar's right end.
    QHBoxLayout* uklad() const { return m_uklad; }

signals:
    void zmieniono(const QString& tekst);
    void doListy();

protected:
    bool eventFilter(QObject* obiekt, QEvent* event) override;

private:
    QHBoxLayout* m_uklad = nullptr;
    QLabel* m_podpis = nullptr;
    QLineEdit* m_pole = nullptr;
    QLabel* m_liczba = nullptr;
};

} // namespace kovrel
