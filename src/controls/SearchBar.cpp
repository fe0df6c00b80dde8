/*
 * Lays out the bar's widgets and turns typing, Return, the buttons and the keys into the signals
 * szukaj and zamknij; no search runs here. Each szukaj carries the field's current text, the
 * direction and whether the current match may be kept. The owner answers through pokazWynik or
 * pokazOpisWyniku, which end in the same label, so the last answer replaces the one before.
 */
#include "SearchBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kovrel {

namespace {

const QString kPrzyciskNastepny = QStringLiteral("Następny");
const QString kPrzyciskPoprzedni = QStringLiteral("Poprzedni");
const QString kPrzyciskZamknij = QStringLiteral("✕");
const QString kOpisZamknij = QStringLiteral("Zamknij");
const QString kNazwaPola = QStringLiteral("Szukany tekst");

} // namespace

SearchBar::SearchBar(QWidget* parent) : QFrame(parent)
{
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(4, 2, 4, 2);
    m_podpis = new QLabel(kPodpis, this);
    m_pole = new QLineEdit(this);
    m_pole->setObjectName(QStringLiteral("poleSzukania"));
    m_pole->setAccessibleName(kNazwaPola);
    m_pole->setClearButtonEnabled(true);
    m_podpis->setBuddy(m_pole);
    auto* poprzedni = new QToolButton(this);
    poprzedni->setText(kPrzyciskPoprzedni);
    poprzedni->setObjectName(QStringLiteral("szukajPoprzedni"));
    auto* nastepny = new QToolButton(this);
    nastepny->setText(kPrzyciskNastepny);
    nastepny->setObjectName(QStringLiteral("szukajNastepny"));
    m_wynik = new QLabel(this);
    // A hidden widget takes no room in the layout, so the field has that width until there is an
    // outcome to show.
    m_wynik->hide();
    m_zamknij = new QToolButton(this);
    m_zamknij->setText(kPrzyciskZamknij);
    m_zamknij->setToolTip(kOpisZamknij);
    m_zamknij->setAccessibleName(kOpisZamknij);
    m_zamknij->setObjectName(QStringLiteral("szukajZamknij"));
    m_zamknij->setAutoRaise(true);
    uklad->addWidget(m_podpis);
    uklad->addWidget(m_pole, 1);
    uklad->addWidget(poprzedni);
    uklad->addWidget(nastepny);
    uklad->addWidget(m_wynik);
    uklad->addWidget(m_zamknij);

    // textEdited comes only from the user's edits, not from setText, so an owner that fills the
    // field from code starts no search. The last argument is true here alone.
    connect(m_pole, &QLineEdit::textEdited, this, [this](const QString& tekst) { emit szukaj(tekst, true, true); });
    connect(m_pole, &QLineEdit::returnPressed, this, [this] { emit szukaj(m_pole->text(), true, false); });
    connect(nastepny, &QToolButton::clicked, this, [this] { emit szukaj(m_pole->text(), true, false); });
    connect(poprzedni, &QToolButton::clicked, this, [this] { emit szukaj(m_pole->text(), false, false); });
    connect(m_zamknij, &QToolButton::clicked, this, &SearchBar::zamknij);
}

void SearchBar::ustawPodpis(const QString& podpis)
{
    m_podpis->setText(podpis);
}

void SearchBar::pokazPrzyciskZamknij(bool widoczny)
{
    m_zamknij->setVisible(widoczny);
}

void SearchBar::pokazWynik(bool znaleziono)
{
    // An empty field counts as no outcome: even with znaleziono false it passes an empty string,
    // and that hides the label.
    pokazOpisWyniku(!znaleziono && !m_pole->text().isEmpty() ? kNieZnaleziono : QString());
}

void SearchBar::pokazOpisWyniku(const QString& opis)
{
    m_wynik->setText(opis);
    m_wynik->setVisible(!opis.isEmpty());
}

// Keys the line edit leaves alone come here; taking Esc also keeps it from closing a dialog around the bar.
void SearchBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit zamknij();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        // Shift turns the direction round: with it testFlag gives true, so wPrzod is false.
        emit szukaj(m_pole->text(), !event->modifiers().testFlag(Qt::ShiftModifier), false);
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace kovrel
