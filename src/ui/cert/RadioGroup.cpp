/*
 * Builds radio buttons from a list of texts and uses each one's list position as its button group
 * id.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovrel {

RadioGroup::RadioGroup(const QString& tytul, const QStringList& pozycje, QWidget* parent)
    : QGroupBox(tytul, parent), m_grupa(new QButtonGroup(this))
{
    setAccessibleName(tytul.trimmed());
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(6, 2, 4, 2);
    uklad->setSpacing(0);
    for (const QString& tekst : pozycje) {
        auto* p = new QRadioButton(tekst, this);
        p->setAccessibleName(tekst);
        m_grupa->addButton(p, static_cast<int>(m_pozycje.size()));
        m_pozycje.append(p);
        uklad->addWidget(p);
    }
    // A change of choice toggles two buttons, one off and one on; only the latter is announced.
    connect(m_grupa, &QButtonGroup::idToggled, this, [this](int id, bool wlaczona) {
        if (wlaczona)
            emit indeksZmieniony(id);
    });
}

int RadioGroup::indeks() const
{
    return m_grupa->checkedId();
}

void RadioGroup::ustawIndeks(int indeks)
{
    // An index out of range yields a null pointer and leaves the choice as it is.
    if (QRadioButton* p = pozycja(indeks))
        p->setChecked(true);
}

} // namespace kovrel
