// How long a certificate record stays valid, as the header, the certificate list and the checks before an action
// tell it: from the record's days and a fixed today.
#include "TestSupport.h"
#include "certificates/CertificateValidity.h"

#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// The dates expected in the texts are counted from this day: -1 is 14.03.2026 and -400 is
// 08.02.2025, so a change here has to be carried into the table.
const QDate kDzis(2026, 3, 15);

// The day that many days from kDzis, as the record holds it: iso(30) is "2026-04-14" and iso(-1)
// is "2026-03-14".
QString iso(int dni)
{
    return kDzis.addDays(dni).toString(Qt::ISODate);
}

TEST(CertificateValidity, TekstyWNaglowkuNaGranicach)
{
    using State = CertificateValidity::State;
    // The rows stand on both sides of each border: 31 days bring no warning and 30 bring the
    // first, 0 is still valid and -1 is expired. The row for 1 is there for the singular "dzień".
    const struct
    {
        int dni;
        State stan;
        const char* uwierzytelniajacy;
        const char* weryfikacyjny;
        const char* lista;
    } przypadki[] = {
        {31, State::Wazny, "", "", "31"},
        {30, State::Wygasajacy, "Certyfikat uwierzytelniający wygasa za 30 dni",
         "Certyfikat weryfikacyjny wygasa za 30 dni", "30 – wygasa"},
        {2, State::Wygasajacy, "Certyfikat uwierzytelniający wygasa za 2 dni",
         "Certyfikat weryfikacyjny wygasa za 2 dni", "2 – wygasa"},
        {1, State::Wygasajacy, "Certyfikat uwierzytelniający wygasa za 1 dzień",
         "Certyfikat weryfikacyjny wygasa za 1 dzień", "1 – wygasa"},
        // The last day still counts: the certificate ends with it.
        {0, State::Wygasajacy, "Certyfikat uwierzytelniający wygasa dzisiaj", "Certyfikat weryfikacyjny wygasa dzisiaj",
         "0 – wygasa dziś"},
        {-1, State::Wygasly, "Certyfikat uwierzytelniający wygasł 14.03.2026",
         "Certyfikat weryfikacyjny wygasł 14.03.2026", "wygasł"},
        {-400, State::Wygasly, "Certyfikat uwierzytelniający wygasł 08.02.2025",
         "Certyfikat weryfikacyjny wygasł 08.02.2025", "wygasł"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dni);
        // The start lies a year back, so the state depends on the end day alone.
        const auto w = CertificateValidity::z(iso(-365), iso(p.dni), kDzis);
        EXPECT_EQ(w.stan(), p.stan);
        EXPECT_EQ(w.dni(), p.dni);
        EXPECT_EQ(w.wygasl(), p.dni < 0);
        EXPECT_EQ(w.ostrzezenie(CertificatePurpose::Uwierzytelnienie), S(p.uwierzytelniajacy));
        EXPECT_EQ(w.ostrzezenie(CertificatePurpose::Weryfikacja), S(p.weryfikacyjny));
        EXPECT_EQ(w.tekstDni(), S(p.lista));
    }
}

TEST(CertificateValidity, RekordBezDatIJeszczeNiewazny)
{
    // A record the host never read has no days: nothing is told about it.
    for (const QString& brak : {QString(), S("   "), S("nieznana"), S("2026-02-30"), S("20260315")}) {
        SCOPED_TRACE(brak.toStdString());
        const auto w = CertificateValidity::z(QString(), brak, kDzis);
        EXPECT_EQ(w.stan(), CertificateValidity::State::Nieznany);
        EXPECT_TRUE(w.ostrzezenie(CertificatePurpose::Uwierzytelnienie).isEmpty());
        EXPECT_TRUE(w.tekstDni().isEmpty());
        // An unknown end is not an expired one, so a check on wygasl() alone does not stop such a
        // record.
        EXPECT_FALSE(w.wygasl());
    }
    // Starts three days after kDzis. The list still counts the days to the end, 400, and not the 3
    // to the start.
    const auto przyszly = CertificateValidity::z(iso(3), iso(400), kDzis);
    EXPECT_EQ(przyszly.stan(), CertificateValidity::State::Przyszly);
    EXPECT_EQ(przyszly.tekstDni(), S("400 – jeszcze nieważny"));
    EXPECT_TRUE(przyszly.ostrzezenie(CertificatePurpose::Weryfikacja).isEmpty());
}

TEST(CertificateValidity, DatyJakZapisujeJeGospodarzILudzie)
{
    // With day 31 a mix-up of day and month cannot pass unseen, as there is no month 31.
    const QDate d(2026, 1, 31);
    // A time after the date is ignored, even with "Z", so no time zone can move the day.
    for (const QString& t : {S("2026-01-31"), S(" 2026-01-31 "), S("2026-01-31 23:59:59"), S("2026-01-31T12:00:00Z"),
                             S("31.01.2026"), S("31-01-2026"), S("31/01/2026"), S("2026/01/31")}) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(CertificateValidity::data(t), d);
    }
    // The extra digit makes the text invalid; cutting it off would quietly give 31 January.
    EXPECT_FALSE(CertificateValidity::data(S("2026-01-311")).isValid());
    // Month first is not tried as a fallback, since it would make dates such as 01/02/2026
    // ambiguous.
    EXPECT_FALSE(CertificateValidity::data(S("01/31/2026")).isValid());
    EXPECT_EQ(CertificateValidity::tekstDaty(d), S("31.01.2026"));
}

} // namespace
