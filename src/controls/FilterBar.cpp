/*
 * Builds the bar and turns typing into signals: a changed text goes out as zmieniono, and a wish
 * to return to the list as doListy. The event filter sees the field's keys before the field does,
 * which lets it take over Esc, Return, Enter and Down. The owner applies the filter and hands the
 * counts back through pokazLiczbe.
 */
#include "FilterBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace kovrel {

FilterBar::FilterBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pasekFiltru"));
    m_uklad = new QHBoxLayout(this);
    m_uklad->setContentsMargins(4, 2, 4, 2);
    m_podpis = new QLabel(kPodpis + QLatin1Char(':'), this);
    m_pole = new QLineEdit(this);
    m_pole->setObjectName(QStringLiteral("poleFiltru"));
    m_pole->setAccessibleName(kPodpis);
    m_pole->setClearButtonEnabled(true);
    m_pole->setPlaceholderText(QStringLiteral("słowa, które mają się znaleźć w wierszu (Ctrl+L)"));
    m_pole->setMinimumWidth(260);
    m_pole->installEventFilter(this);
    m_podpis->setBuddy(m_pole);
    m_liczba = new QLabel(this);
    m_liczba->setObjectName(QStringLiteral("liczbaPokazanych"));
    m_uklad->addWidget(m_podpis);
    m_uklad->addWidget(m_pole);
    m_uklad->addSpacing(8);
    m_uklad->addWidget(m_liczba);
    // The stretch comes last, so whatever an owner appends through uklad() is pushed to the right
    // end.
    m_uklad->addStretch();

    // A hidden bar's shortcut does not fire, so in a window of several lists Ctrl+L reaches the one on view.
    auto* skrot = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), m_pole);
    skrot->setContext(Qt::WindowShortcut);
    connect(skrot, &QShortcut::activated, this, [this] {
        m_pole->setFocus(Qt::ShortcutFocusReason);
        m_pole->selectAll();
    });
    connect(m_pole, &QLineEdit::textChanged, this, &FilterBar::zmieniono);
}

QString FilterBar::tekst() const
{
    return m_pole->text();
}

void FilterBar::ustawTekst(const QString& tekst)
{
    // A text that differs emits textChanged, and so zmieniono, just as typing does; setting the
    // same text again emits nothing.
    m_pole->setText(tekst);
}

void FilterBar::pokazLiczbe(int pokazane, int wszystkie)
{
    m_liczba->setText(QStringLiteral("Pokazano: %1 z %2").arg(pokazane).arg(wszystkie));
}

QString FilterBar::opisLiczby() const
{
    return m_liczba->text();
}

bool FilterBar::eventFilter(QObject* obiekt, QEvent* event)
{
    if (obiekt == m_pole && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
            // Two steps: the first Esc clears the text and the focus stays, the next one finds the
            // field empty and leaves it.
            if (m_pole->text().isEmpty())
                emit doListy();
            else
                m_pole->clear();
            return true;
        }
        // Enter on the numeric keypad carries KeypadModifier, so that one is disregarded; with
        // Shift, Ctrl or Alt the key stays with the field.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) &&
            !(k->modifiers() & ~Qt::KeypadModifier)) {
            emit doListy();
            return true;
        }
    }
    return QFrame::eventFilter(obiekt, event);
}

} // namespace kovrel
