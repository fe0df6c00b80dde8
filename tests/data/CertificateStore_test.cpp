// The statements of the certificate store that the certificate windows use.
#include "TestSupport.h"
#include "data/CertificateStore.h"
#include "data/SchemaCheck.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// Fixture over two real SQLite files in a temporary folder, one for the program and one for the
// host. Members are destroyed in reverse order, so the store goes before the databases it was
// built on, and the folder is removed once both connections are gone. Keep dir first and rekordy
// last.
class CertificateStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    db::Database baza;
    db::Database holmo;
    std::unique_ptr<CertificateStore> rekordy;

    void SetUp() override
    {
        ASSERT_TRUE(baza.open(dir.filePath(QStringLiteral("norvankf.sdb"))));
        // The schema checks create the tables in the empty files, so they must run before a test
        // uses the store. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(sprawdzSchemat(baza));
        ASSERT_TRUE(holmo.open(dir.filePath(QStringLiteral("holmodb"))));
        ASSERT_TRUE(sprawdzSchematHolmo(holmo));
        rekordy = std::make_unique<CertificateStore>(baza, holmo);
    }

    // Matches the NIP, module and user that rekord() fills in, so a default record belongs to this
    // owner. The environment is 1 here and 0 there, which the list does not mind.
    static CertificateOwner wlasciciel(const QString& nip = S("5265877635-00001"))
    {
        CertificateOwner w;
        w.srodowisko = 1;
        w.nip = nip;
        w.modul = 18;
        w.uzytkownik = 2;
        return w;
    }

    // idx keeps its default, which makes zapisz() insert a new row; a test sets it to an existing
    // id to update that row instead. In the tests below sposob 0 marks a certificate and 1 a
    // token.
    static CertificateEntry rekord(const QString& nazwa, int srodowisko = 0, int sposob = 0,
                                   const QString& nip = S("5265877635-00001"), int modul = 18, int us = 2)
    {
        CertificateEntry r;
        r.nip = nip;
        r.srodowisko = srodowisko;
        r.rodzaj = 1;
        r.sposob = sposob;
        r.nazwa = nazwa;
        r.token = S("tok");
        r.plikPfx = S("a.pfx");
        r.modul = modul;
        r.uzytkownik = us;
        r.plikCertyfikatu = S("a.crt");
        r.plikKlucza = S("a.key");
        r.haslo = S("hasło");
        return r;
    }

    // Reads one column straight from the table, past the store, to show what was really written.
    // SQL can bind a value but not a column name, hence arg() for the name and :i for the id. A
    // failed query or a missing row gives an invalid QVariant.
    QVariant kolumna(int idx, const char* nazwa)
    {
        auto r = baza.query(S("select %1 from cer where ce_idx=:i").arg(QLatin1String(nazwa)), {{S(":i"), idx}});
        return r && !r->isEmpty() ? r->value(0, 0) : QVariant();
    }
};

TEST_F(CertificateStoreTest, NowyRekordZPlikamiIPonownyZapisBezPlikow)
{
    // Every byte of both files, zeros and non-text bytes included.
    const QByteArray crt("-----BEGIN\0\x01\xff CERT\r\n", 20), key("\x00\x7f\x80 KEY\n", 8);
    // Takes id 1, so the record under test becomes id 2 and a write to the wrong row would show.
    ASSERT_TRUE(rekordy->zapisz(rekord(S("pierwszy")), {}, {}));
    // Quotes, a comment opener, a semicolon, a backslash and LIKE wildcards would break or alter a
    // statement pasted together from text. Bound values come back exactly as given.
    CertificateEntry r = rekord(S("O'Brien \"cudzysłów\" -- ; \\ % _"));
    r.haslo = S("a'b\"c d\\e%f_g;h--");
    // Both arrays were built with explicit lengths, 20 and 8 bytes. Without them QByteArray would
    // stop at the first zero byte, and key, which begins with one, would be empty.
    auto id = rekordy->zapisz(r, crt, key);
    ASSERT_TRUE(id);
    EXPECT_EQ(id.value(), 2); // the largest id of the table

    const auto wczytany = rekordy->wczytaj(2);
    ASSERT_TRUE(wczytany.has_value());
    EXPECT_EQ(wczytany->idx, 2);
    EXPECT_EQ(wczytany->nazwa, r.nazwa);
    // The password is stored exactly, and a window is only told that there is one.
    EXPECT_EQ(kolumna(2, "ce_haslo").toString(), r.haslo);
    EXPECT_TRUE(wczytany->haslo.isEmpty());
    EXPECT_TRUE(wczytany->hasloZapisane);
    EXPECT_EQ(wczytany->nip, r.nip);
    EXPECT_EQ(wczytany->rodzaj, 1);
    EXPECT_EQ(wczytany->token, S("tok"));
    EXPECT_EQ(wczytany->plikPfx, S("a.pfx"));
    EXPECT_EQ(wczytany->plikCertyfikatu, S("a.crt"));
    EXPECT_EQ(wczytany->plikKlucza, S("a.key"));
    EXPECT_EQ(wczytany->modul, 18);
    EXPECT_EQ(wczytany->uzytkownik, 2);
    EXPECT_EQ(kolumna(2, "ce_crt").toByteArray(), crt);
    EXPECT_EQ(kolumna(2, "ce_pkey").toByteArray(), key);
    EXPECT_FALSE(kolumna(1, "ce_crt").isValid()); // no file picked: none stored

    // Saving again without files changes the values and keeps the stored files.
    r.idx = 2;
    r.nazwa = S("zmieniony");
    r.srodowisko = 2;
    ASSERT_EQ(rekordy->zapisz(r, {}, {}).value(), 2);
    EXPECT_EQ(rekordy->wczytaj(2)->nazwa, S("zmieniony"));
    EXPECT_EQ(rekordy->wczytaj(2)->srodowisko, 2);
    EXPECT_EQ(kolumna(2, "ce_crt").toByteArray(), crt);
    EXPECT_EQ(kolumna(2, "ce_pkey").toByteArray(), key);
    // A new key file alone replaces only the key.
    ASSERT_TRUE(rekordy->zapisz(r, {}, QByteArray("nowy")));
    EXPECT_EQ(kolumna(2, "ce_crt").toByteArray(), crt);
    EXPECT_EQ(kolumna(2, "ce_pkey").toByteArray(), QByteArray("nowy"));
    EXPECT_FALSE(rekordy->wczytaj(99).has_value());

    // Saved from a window that got no new password: the stored one stays; a typed one replaces it.
    CertificateEntry zOkna = *rekordy->wczytaj(2);
    // wczytaj() left haslo empty, and zapisz() takes an empty password as "keep the stored one",
    // just as it does with empty files.
    zOkna.nazwa = S("bez nowego hasła");
    ASSERT_TRUE(rekordy->zapisz(zOkna, {}, {}));
    EXPECT_EQ(kolumna(2, "ce_nazwa").toString(), S("bez nowego hasła"));
    EXPECT_EQ(kolumna(2, "ce_haslo").toString(), r.haslo);
    zOkna.haslo = S("nowe ' hasło");
    ASSERT_TRUE(rekordy->zapisz(zOkna, {}, {}));
    EXPECT_EQ(kolumna(2, "ce_haslo").toString(), S("nowe ' hasło"));
    // rekord() does hand out the password, unlike wczytaj().
    EXPECT_EQ(rekordy->rekord(2)->haslo, S("nowe ' hasło"));
}

TEST_F(CertificateStoreTest, ListaFirmyBezTokenowIObcych)
{
    // The records get ids 1 to 7 in this order. Those left out of the list differ from the owner
    // in one respect: id 2 is a token, id 4 has another NIP, id 5 another module and id 6 another
    // user.
    for (const CertificateEntry& r :
         {rekord(S("test"), 0), rekord(S("token"), 0, 1), rekord(S("produkcja"), 2),
          rekord(S("inny NIP"), 0, 0, S("1")), rekord(S("inny moduł"), 0, 0, S("5265877635-00001"), 19),
          rekord(S("inny użytkownik"), 0, 0, S("5265877635-00001"), 18, 3), rekord(S("demo"), 1)})
        ASSERT_TRUE(rekordy->zapisz(r, QByteArray("C"), QByteArray("K")));
    auto lista = rekordy->lista(wlasciciel());
    ASSERT_TRUE(lista);
    QStringList nazwy;
    for (int i = 0; i < lista->rowCount(); ++i)
        nazwy << lista->text(i, S("ce_nazwa"));
    // Ids 1, 3 and 7, with environments 0, 2 and 1: the owner's environment does not filter the
    // list.
    EXPECT_EQ(nazwy, (QStringList{S("test"), S("produkcja"), S("demo")}));
    // The list's rows carry no secret.
    EXPECT_EQ(lista->columns(), (QStringList{S("ce_idx"), S("ce_nazwa"), S("ce_ksefmod"), S("ce_rodzaj"),
                                             S("ce_nrsercrt"), S("ce_od"), S("ce_do"), S("dni_waznosci")}));
    // A NIP key with an apostrophe is a value like any other.
    ASSERT_TRUE(rekordy->zapisz(rekord(S("apostrof"), 0, 0, S("12'34")), {}, {}));
    EXPECT_EQ(rekordy->lista(wlasciciel(S("12'34")))->rowCount(), 1);

    ASSERT_TRUE(rekordy->usun(1));
    EXPECT_EQ(rekordy->lista(wlasciciel())->rowCount(), 2);
    // Id 3 is "produkcja", still there after id 1 was deleted. The last field of the reading ends
    // up in ce_arch.
    ASSERT_TRUE(rekordy->zapiszOdczyt(3, {S("0A1B"), S("2025-01-02"), S("2026-01-02"), S("0")}));
    auto w = rekordy->wiersz(3);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->rowCount(), 1);
    EXPECT_EQ(w->text(0, S("ce_nrsercrt")), S("0A1B"));
    EXPECT_EQ(w->text(0, S("ce_od")), S("2025-01-02"));
    EXPECT_EQ(w->text(0, S("ce_do")), S("2026-01-02"));
    // Despite its name the column holds the end date itself, not a number of days.
    EXPECT_EQ(w->text(0, S("dni_waznosci")), S("2026-01-02"));
    EXPECT_EQ(kolumna(3, "ce_arch").toInt(), 0);
    // The lookup's record carries what the host read, for the checks of its validity.
    const auto znaleziony = rekordy->rekord(3);
    ASSERT_TRUE(znaleziony.has_value());
    EXPECT_EQ(znaleziony->nrSeryjny, S("0A1B"));
    EXPECT_EQ(znaleziony->waznyOd, S("2025-01-02"));
    EXPECT_EQ(znaleziony->waznyDo, S("2026-01-02"));
}

TEST_F(CertificateStoreTest, PlikKtoregoNieMoznaZapisacZostawiaRekordJakByl)
{
    CertificateEntry r = rekord(S("stary"));
    ASSERT_TRUE(rekordy->zapisz(r, QByteArray("stary certyfikat"), QByteArray("stary klucz")));
    // From here on an update that gives ce_pkey a non-null value aborts. The trigger comes after
    // the first save, which has to succeed, and stands in for a disk that fills up while the key
    // is written.
    ASSERT_TRUE(baza.exec(S("create trigger bez_klucza before update of ce_pkey on cer when new.ce_pkey is not null "
                            "begin select raise(abort, 'dysk pełny'); end")));
    r.idx = 1;
    r.nazwa = S("nowy");
    const auto wynik = rekordy->zapisz(r, QByteArray("nowy certyfikat"), QByteArray("nowy klucz"));
    EXPECT_FALSE(wynik);
    // Neither the values nor the earlier files are lost half-way.
    EXPECT_EQ(rekordy->wczytaj(1)->nazwa, S("stary"));
    EXPECT_EQ(kolumna(1, "ce_crt").toByteArray(), QByteArray("stary certyfikat"));
    EXPECT_EQ(kolumna(1, "ce_pkey").toByteArray(), QByteArray("stary klucz"));
    // And a new record is not left behind without its files.
    r.idx = 0;
    // With idx 0 this is an insert, yet the trigger watches updates alone. The save can fail only
    // because the key is written by an update after the row exists, so the row must be rolled back
    // too; the count below stays 1.
    EXPECT_FALSE(rekordy->zapisz(r, {}, QByteArray("klucz")));
    EXPECT_EQ(baza.query(S("select count(*) from cer"))->value(0, 0).toInt(), 1);
}

TEST_F(CertificateStoreTest, RekordWedlugIdIOdczytPrzekazania)
{
    ASSERT_TRUE(rekordy->zapisz(rekord(S("token"), 2, 1), {}, {}));
    ASSERT_TRUE(rekordy->zapisz(rekord(S("certyfikat"), 2), QByteArray("C"), QByteArray("K")));
    const auto r = rekordy->rekord(2);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->haslo, S("hasło"));
    EXPECT_EQ(r->certyfikat, QByteArray("C"));
    EXPECT_EQ(r->klucz, QByteArray("K"));
    EXPECT_EQ(r->sposob, 0);
    EXPECT_EQ(rekordy->rekord(1)->sposob, 1);
    EXPECT_FALSE(rekordy->rekord(3).has_value());

    // Without a hand-over row there is nothing to read, and nothing to clear.
    const CertificateOwner w = wlasciciel();
    EXPECT_TRUE(rekordy->odczytPrzekazania(CertificatePurpose::Weryfikacja, w).nrSeryjny.isEmpty());
    EXPECT_TRUE(rekordy->wyczyscDatyPrzekazania(CertificatePurpose::Weryfikacja, w));
    // Two hand-over rows that differ in mod. The owner's environment is 1, so the reading must
    // take '0A' and not 'inny'.
    ASSERT_TRUE(holmo.exec(S("insert into cw (mod, us, nip, prg, crnr, crod, crdo, arch) values "
                             "(1, 2, '5265877635-00001', 18, '0A', '2025-01-01', '2026-01-01', 1), "
                             "(0, 2, '5265877635-00001', 18, 'inny', '', '', 0)")));
    const CertificateReading o = rekordy->odczytPrzekazania(CertificatePurpose::Weryfikacja, w);
    EXPECT_EQ(o.nrSeryjny, S("0A"));
    EXPECT_EQ(o.waznyOd, S("2025-01-01"));
    EXPECT_EQ(o.waznyDo, S("2026-01-01"));
    EXPECT_EQ(o.arch, S("1"));
    // The rows in cw belong to Weryfikacja; the other purpose must not see them.
    EXPECT_TRUE(rekordy->odczytPrzekazania(CertificatePurpose::Uwierzytelnienie, w).nrSeryjny.isEmpty());
    ASSERT_TRUE(rekordy->wyczyscDatyPrzekazania(CertificatePurpose::Weryfikacja, w));
    const CertificateReading po = rekordy->odczytPrzekazania(CertificatePurpose::Weryfikacja, w);
    EXPECT_EQ(po.nrSeryjny, S("0A")); // only the dates are cleared
    EXPECT_TRUE(po.waznyOd.isEmpty() && po.waznyDo.isEmpty());
}

} // namespace
