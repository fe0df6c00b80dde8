/*
 * Picks the fixed help text for a context and shows it through the prompter under the title
 * "Pomoc".
 */
#include "ControlsHelp.h"

#include "app/Prompter.h"

#include <QString>

namespace kovrel {

void pokazPomoc(HelpContext kontekst)
{
    QString tresc;
    switch (kontekst) {
    case HelpContext::WyborKolumn:
        tresc = QStringLiteral("Zaznaczone kolumny będą widoczne w tabeli, pozostałe zostaną ukryte.\r"
                               "Spacja zaznacza lub odznacza kolumnę, \"Wpis\" zapisuje wybór, "
                               "\"Wyjście\" zamyka okno bez zmian.\rMusi pozostać widoczna co najmniej jedna kolumna.");
        break;
    case HelpContext::WyborDaty:
        tresc =
            QStringLiteral("Kliknij dzień albo wybierz go strzałkami i naciśnij Enter lub \"Wpis\".\r"
                           "PageUp i PageDown zmieniają miesiąc, strzałki w polu miesiąca i roku "
                           "zmieniają miesiąc i rok.\r\"Wyjście\" (Esc) zamyka okno i zostawia datę w polu bez zmian.");
        break;
    }
    // Both contexts end in this one call, so a new context needs just its own case above; without
    // one the message would have no text.
    prompter().komunikat(tresc, QStringLiteral("Pomoc"));
}

} // namespace kovrel
