#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace kovrel {

// A framed group of radio buttons, one item chosen at a time, addressed by the item's index.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString& tytul, const QStringList& pozycje, QWidget* parent = nullptr);

    int indeks() const;
    void ustawIndeks(int indeks);
    QRadioButton* pozycja(int indeks) const { return m_pozycje.value(indeks); }
    int liczbaPozycji() const { return static_cast<int>(m_pozycje.size()); }

signals:
    void indeksZmieniony(int indeks);

private:
    QButtonGroup* m_grupa = nullptr;
    QList<QRadioButton*> m_pozycje;
};

} // namespace kovrel
