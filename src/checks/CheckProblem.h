#pragma once

#include <QString>

namespace kovrel {

// One finding of the invoice checks: what KSeF would refuse (an error) or what the user should know before sending
// (a warning), with the element and the line of the file it concerns where there is one.
struct CheckProblem
{
    enum Severity { Blad, Ostrzezenie };
    // Which of KSeF's rules the finding belongs to.
    enum Rule {
        Xml,
        Kodowanie,
        Prolog,
        InstrukcjaPrzetwarzania,
        NiezalecanyZnak,
        Schemat,
        Rozmiar,
        Zalacznik,
        DataWystawienia,
        Nip,
        Sprzedawca,
        Duplikat,
        DuplikatWyslanej,
        Schematy,
    };

    Severity waga = Blad;
    Rule regula = Xml;
    QString tresc;   // the message, Polish, without the place
    QString sciezka; // element path ("/Faktura/Fa/P_1"); empty when the finding concerns the whole file
    int wiersz = 0;  // line of the file, 1-based; 0 when none
    QString nrKsef;  // a duplicate of a sent invoice: the KSeF number (or reference) it was sent under

    // The message with its place: "… (element /Faktura/Fa/P_1, wiersz 45)".
    QString opis() const;
};

} // namespace kovrel
