// What a send does with checked invoices, and what the user is told about it before: the send-all question and the
// "Błędy" box take the same verdict, in Polish with the right forms for the counts.
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "checks/SendScreening.h"

#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// Each finding carries the same text and KSeF number; only the rule and the severity vary, and
// those are what decide an invoice's fate. The severity is an error unless the caller says
// otherwise.
CheckProblem znalezisko(CheckProblem::Rule regula, CheckProblem::Severity waga = CheckProblem::Blad)
{
    CheckProblem p;
    p.regula = regula;
    p.waga = waga;
    p.tresc = S("powód");
    p.nrKsef = S("5261040828-20261231-0123456789AB-CD");
    return p;
}

// An invoice that passes (0), has a warning (1), is a duplicate of a sent one (2) or has an error (3).
InvoiceCheck faktura(int rodzaj, int nr)
{
    InvoiceCheck w;
    // The number is padded to two digits, so 7 gives a name ending in 07.xml. The invoice number
    // in the key differs too, so no two invoices of a list share a key.
    w.plik = S("/przekazane/FksefFA18000010010000000%1.xml").arg(nr, 2, 10, QLatin1Char('0'));
    w.klucz = {S("5261040828"), S("VAT"), S("FV/%1").arg(nr)};
    if (rodzaj == 1)
        w.dodaj(znalezisko(CheckProblem::Nip, CheckProblem::Ostrzezenie));
    // Added with the default severity, an error like the one of kind 3. The rule, not the
    // severity, is what makes it wait for a question instead of being held back.
    if (rodzaj == 2)
        w.dodaj(znalezisko(CheckProblem::DuplikatWyslanej));
    if (rodzaj == 3)
        w.dodaj(znalezisko(CheckProblem::Sprzedawca));
    return w;
}

// Builds the kinds as consecutive blocks with one running number: faktury(2, 0, 1, 1) gives two
// that pass, FV/1 and FV/2, then the duplicate FV/3 and the faulty FV/4.
QList<InvoiceCheck> faktury(int ok, int zUwaga, int duplikaty, int bledne)
{
    QList<InvoiceCheck> l;
    int nr = 0;
    // The first pair is spelled out because the type of the whole braced list is deduced from it.
    for (auto [rodzaj, ile] : {std::pair{0, ok}, {1, zUwaga}, {2, duplikaty}, {3, bledne}})
        for (int i = 0; i < ile; ++i)
            l << faktura(rodzaj, ++nr);
    return l;
}

} // namespace

TEST(SendScreening, PytanieOWszystkieLiczyToSamoCoBledy)
{
    const QString wstrzymane = S(" (kolumna „Kontrola”, przycisk „Błędy”).");
    const QString potwierdzenie = S("tylko wtedy, gdy potwierdzisz to w osobnym pytaniu.");
    // The totals are picked for the Polish plural: 1 takes "fakturę", 2 and 22 take "faktury", 5
    // and 12 take "faktur". The first number adds clean and warned invoices, so 3 and 2 make "5
    // faktur". Zero counts leave their paragraph out.
    const struct
    {
        int ok, zUwaga, duplikaty, bledne;
        QString pytanie;
    } przypadki[] = {
        {1, 0, 0, 0, S("Przekazać do KSeF 1 fakturę?")},
        {1, 1, 0, 0, S("Przekazać do KSeF 2 faktury?")},
        {3, 2, 0, 0, S("Przekazać do KSeF 5 faktur?")},
        {12, 0, 0, 0, S("Przekazać do KSeF 12 faktur?")},
        {22, 0, 0, 0, S("Przekazać do KSeF 22 faktury?")},
        {1, 0, 0, 1,
         S("Przekazać do KSeF 1 fakturę?\r\rNie zostanie przekazana 1 faktura, która nie przeszła kontroli") +
             wstrzymane},
        {2, 0, 0, 3,
         S("Przekazać do KSeF 2 faktury?\r\rNie zostaną przekazane 3 faktury, które nie przeszły kontroli") +
             wstrzymane},
        // A duplicate of a sent invoice is not among those that go: it waits for its own question.
        {4, 0, 1, 3,
         S("Przekazać do KSeF 4 faktury?\r\rNie zostaną przekazane 3 faktury, które nie przeszły kontroli") +
             wstrzymane + S("\r\r1 faktura jest duplikatem faktury już wysłanej do KSeF: zostanie przekazana ") +
             potwierdzenie},
        {5, 0, 2, 5,
         S("Przekazać do KSeF 5 faktur?\r\rNie zostanie przekazanych 5 faktur, które nie przeszły kontroli") +
             wstrzymane + S("\r\r2 faktury są duplikatami faktur już wysłanych do KSeF: każda zostanie przekazana ") +
             potwierdzenie},
        {1, 0, 5, 0,
         S("Przekazać do KSeF 1 fakturę?\r\r5 faktur to duplikaty faktur już wysłanych do KSeF: każda zostanie "
           "przekazana ") +
             potwierdzenie},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pytanie.toStdString());
        const QList<InvoiceCheck> wyniki = faktury(p.ok, p.zUwaga, p.duplikaty, p.bledne);
        const SendScreening przeglad(wyniki);
        EXPECT_EQ(przeglad.pytanieOWszystkie(), p.pytanie);
        EXPECT_EQ(przeglad.liczbaDoWyslania(), p.ok + p.zUwaga);
        EXPECT_EQ(przeglad.liczbaDoPotwierdzenia(), p.duplikaty);
        EXPECT_EQ(przeglad.liczbaWstrzymanych(), p.bledne);
        // Each invoice's "Błędy" box says what the question counts it as.
        int idzie = 0, poPytaniu = 0, wstrzymana = 0;
        // Counts the invoices again one at a time by their own verdict. The sums must match the
        // totals above, so the question and the single box cannot drift apart.
        for (const InvoiceCheck& w : wyniki) {
            const QString opis = SendScreening::opisLosu(w);
            switch (SendScreening::los(w)) {
            case SendScreening::Verdict::Idzie:
                ++idzie;
                EXPECT_TRUE(opis == S(":\rFaktura przeszła kontrolę bez uwag.") ||
                            opis == S(" przejdzie kontrolę KSeF, z uwagami:"))
                    << opis.toStdString();
                break;
            case SendScreening::Verdict::PoPytaniu:
                ++poPytaniu;
                EXPECT_TRUE(opis.contains(S("zostanie przekazana tylko wtedy, gdy przed wysłaniem potwierdzisz to")))
                    << opis.toStdString();
                break;
            case SendScreening::Verdict::Wstrzymana:
                ++wstrzymana;
                EXPECT_EQ(opis, S(" nie przejdzie kontroli KSeF i nie zostanie przekazana:"));
                break;
            }
        }
        EXPECT_EQ(idzie, przeglad.liczbaDoWyslania());
        EXPECT_EQ(poPytaniu, przeglad.liczbaDoPotwierdzenia());
        EXPECT_EQ(wstrzymana, przeglad.liczbaWstrzymanych());
    }
}

// Enter (the default) and a closed box send nothing; only Yes does. A duplicate goes only after its own Yes.
TEST(SendScreening, DomyslnieNie)
{
    // It is not passed to SendScreening, yet it answers its questions and records them, so it has
    // to exist before one is asked.
    ScriptedPrompter prompter;
    SendScreening przeglad(faktury(2, 0, 1, 1));
    // PrzyciskBrak stands for a box closed without a choice; it must count as a refusal, just like
    // No.
    for (int odpowiedz : {int(PrzyciskNie), int(PrzyciskBrak), int(PrzyciskTak)}) {
        prompter.wyczysc();
        prompter.setNextAnswer(odpowiedz);
        EXPECT_EQ(przeglad.zapytajOWszystkie(), odpowiedz == PrzyciskTak);
        ASSERT_EQ(prompter.wywolania().size(), 1);
        EXPECT_EQ(prompter.wywolania()[0].domyslny, int(PrzyciskNie));
        EXPECT_EQ(prompter.wywolania()[0].tytul, S("PYTANIE"));
    }
    prompter.wyczysc();
    prompter.setNextAnswer(PrzyciskNie);
    przeglad.zapytajODuplikaty();
    // The list has two clean invoices, one duplicate and one faulty. After No the duplicate joins
    // the withheld: 2 go and 1 + 1 = 2 stay.
    EXPECT_EQ(przeglad.doWyslania().size(), 2);
    EXPECT_EQ(przeglad.liczbaWstrzymanych(), 2);
    // A fresh object, because the refusal above has already settled the duplicate in przeglad.
    // After Yes the numbers are 2 + 1 = 3 to send and 1 withheld.
    SendScreening zgoda(faktury(2, 0, 1, 1));
    prompter.setNextAnswer(PrzyciskTak);
    zgoda.zapytajODuplikaty();
    EXPECT_EQ(zgoda.doWyslania().size(), 3);
    EXPECT_EQ(zgoda.liczbaWstrzymanych(), 1);
}
