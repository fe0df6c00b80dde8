#pragma once

#include "app/Prompter.h"

class QWidget;

namespace kovrel {

// The dialog seam with real Qt dialogs. Message boxes first take the "stay on top" flag off the application's
// top-most windows so that a box can never end up behind them, and put it back afterwards.
class WidgetPrompter : public Prompter
{
public:
    static inline const QString kTytulBledu = QStringLiteral("Błąd");
    // Object name of a question's unseen button that Esc and the window's close button press.
    static inline const QString kPrzyciskZamkniecia = QStringLiteral("zamkniecieBezOdpowiedzi");

    void komunikat(const QString& tresc, const QString& tytul) override;
    int pytanie(const QString& tresc, const QString& tytul, ButtonSet przyciski, int domyslny) override;
    void blad(const QString& tresc) override;
    QString wybierzPlik(const QString& tytul, const QString& folder, const QString& filtr) override;
    QString wybierzPlikDoZapisu(const QString& tytul, const QString& sciezka, const QString& filtr) override;
    QString wybierzFolder(const QString& tytul, const QString& folder) override;
    QList<bool> wybierzKolumny(const QStringList& tytuly, const QList<bool>& widoczne) override;
    bool pokazPdf(const QString& sciezka, const QString& tytul) override;

    // A carriage return starts a new line in a box: "\r\n" and "\r" become "\n".
    static QString tekstOkna(const QString& tresc);
    // File filters may come as "description|*.xml|..." pairs; the Qt dialogs want "description (*.xml);;...".
    static QString filtrQt(const QString& filtr);

private:
    static QWidget* rodzic();
    // The caption of an error box: the title of the program's main window, else the application's name.
    static QString tytulBledu();
};

} // namespace kovrel
