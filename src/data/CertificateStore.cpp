/*
 * Keeps certificate records in the table cer of one database and passes their files to the host
 * through the hand-over tables of a second one. A record found by its owner or id is written with
 * przekazPliki as a fresh hand-over row; wyczyscDatyPrzekazania empties that row's dates,
 * odczytPrzekazania reads back what stands there, and zapiszOdczyt stores such a reading in cer.
 * The window side lists, loads, saves and deletes records, with kopiaRekordu and przywroc as a
 * pair that puts a record back as it was. Both sides share the two connections, m_wlasna for cer
 * and m_holmo for the hand-over, and a transaction on one does not cover the other.
 */
#include "CertificateStore.h"

#include <algorithm>

namespace kovrel {

namespace {

// The answer goes into the SQL text through arg(), since a table name cannot be a bound parameter;
// it is one of two constants, so no outside text reaches the statement that way.
QString tabelaPrzekazania(CertificatePurpose cel)
{
    return cel == CertificatePurpose::Uwierzytelnienie ? QStringLiteral("c") : QStringLiteral("cw");
}

// A hand-over row is addressed by environment, NIP key, module and user.
const QString kWarunekPrzekazania = QStringLiteral(" where mod=:mod and nip=:nip and prg=:prg and us=:us");

// The parameter names must match those in kWarunekPrzekazania and in the insert of przekazPliki,
// which binds the same four values as the new row's columns.
db::Params adresPrzekazania(const CertificateOwner& w)
{
    return {{QStringLiteral(":mod"), w.srodowisko},
            {QStringLiteral(":nip"), w.nip},
            {QStringLiteral(":prg"), w.modul},
            {QStringLiteral(":us"), w.uzytkownik}};
}

db::Params parametrIdx(int idx)
{
    return {{QStringLiteral(":idx"), idx}};
}

// The columns a list of records shows. The password, the token and the files stay out of the list's rows.
// Environment and purpose come as text: a list shows them as words. The last day of validity comes twice: once as
// stored, once for the days left, which depend on the day the list is shown.
const QString kKolumnyListy =
    QStringLiteral("select ce_idx, ce_nazwa, cast(ce_ksefmod as text) as ce_ksefmod, cast(ce_rodzaj as text) as "
                   "ce_rodzaj, ce_nrsercrt, ce_od, ce_do, ce_do as dni_waznosci from cer");

// Used by both znajdzRekordy and rekord, which append their own where clause. Each column
// rekordZWiersza asks for by name has to be selected here.
const QString kKolumnyRekordu =
    QStringLiteral("select ce_idx, ce_haslo, ce_crt, ce_pkey, ce_sposuw, ce_nrsercrt, ce_od, ce_do from cer");

// Turns row w of a kKolumnyRekordu result into a record. A NULL number becomes 0, so a record
// without a stored method counts as a certificate, and a NULL file becomes an empty buffer, which
// przekazPliki skips.
CertificateRecord rekordZWiersza(const db::Rows& r, int w = 0)
{
    // The braces fill the first three fields by position: haslo, certyfikat, klucz. The two files
    // have the same type, so swapping those fields in the struct would still compile and exchange
    // certificate and key.
    CertificateRecord c{r.text(w, QStringLiteral("ce_haslo")), r.value(w, QStringLiteral("ce_crt")).toByteArray(),
                        r.value(w, QStringLiteral("ce_pkey")).toByteArray()};
    c.sposob = r.value(w, QStringLiteral("ce_sposuw")).toInt();
    c.nrSeryjny = r.text(w, QStringLiteral("ce_nrsercrt"));
    c.waznyOd = r.text(w, QStringLiteral("ce_od"));
    c.waznyDo = r.text(w, QStringLiteral("ce_do"));
    c.idx = r.value(w, QStringLiteral("ce_idx")).toInt();
    return c;
}

// A file column is set to NULL before it takes the bytes; an empty buffer leaves the stored file alone.
Status zapiszPlik(db::Database& baza, int idx, const QString& kolumna, const QByteArray& bajty)
{
    if (bajty.isEmpty())
        return {};
    // Only the column name is put into the text, as names cannot be bound; zapisz passes the
    // literals ce_crt and ce_pkey. If this step fails the bytes are not tried and its error is
    // returned.
    if (auto s = baza.exec(QStringLiteral("update cer set %1=null where ce_idx=:idx").arg(kolumna), parametrIdx(idx));
        !s)
        return s;
    return baza.exec(QStringLiteral("update cer set %1=:dane where ce_idx=:idx").arg(kolumna),
                     {{QStringLiteral(":dane"), QVariant(bajty)}, {QStringLiteral(":idx"), idx}});
}

} // namespace

// Finds the records that match the purpose and every field of the owner, lowest id first. For
// environment 2, verification, method 0, module 3 and user 7 the condition reads ce_ksefmod=2 and
// ce_nip=:nip and ce_rodzaj=1 and ce_sposuw=0 and ce_modul=3 and ce_usmodul=7. A failed query
// gives the same empty vector as no match.
std::vector<CertificateRecord> CertificateStore::znajdzRekordy(CertificatePurpose cel,
                                                               const CertificateOwner& wlasciciel) const
{
    // Numbers the program computes itself go into the text; the NIP key is bound.
    const QString sql = kKolumnyRekordu + QStringLiteral(" where ce_ksefmod=%1 and ce_nip=:nip and ce_rodzaj=%2 and "
                                                         "ce_sposuw=%3 and ce_modul=%4 and ce_usmodul=%5 order by "
                                                         "ce_idx")
                                              .arg(wlasciciel.srodowisko)
                                              .arg(cel == CertificatePurpose::Uwierzytelnienie ? 0 : 1)
                                              .arg(wlasciciel.sposobUwierzytelnienia)
                                              .arg(wlasciciel.modul)
                                              .arg(wlasciciel.uzytkownik);
    std::vector<CertificateRecord> wynik;
    auto r = m_wlasna.query(sql, {{QStringLiteral(":nip"), wlasciciel.nip}});
    if (!r)
        return wynik;
    for (int w = 0; w < r->rowCount(); ++w)
        wynik.push_back(rekordZWiersza(r.value(), w));
    return wynik;
}

// Looks the record up by id alone, whatever its owner, purpose or method. A failed query and a
// missing record both answer nullopt.
std::optional<CertificateRecord> CertificateStore::rekord(int idx) const
{
    auto r = m_wlasna.query(kKolumnyRekordu + QStringLiteral(" where ce_idx=:idx"), parametrIdx(idx));
    if (!r || r->isEmpty())
        return std::nullopt;
    return rekordZWiersza(r.value());
}

// Replaces the hand-over row of this purpose and owner with a new one holding the given files.
// Because the row is new, an empty buffer leaves its column without the file of an earlier
// hand-over, unlike in zapiszPlik, where skipping keeps the stored one.
Status CertificateStore::przekazPliki(CertificatePurpose cel, const CertificateOwner& wlasciciel,
                                      const QByteArray& certyfikat, const QByteArray& klucz)
{
    const QString tabela = tabelaPrzekazania(cel);
    const db::Params adres = adresPrzekazania(wlasciciel);
    // The first statement that fails ends the hand-over: under a lock held by the other program each would wait in
    // vain, and a row written in part would hand over another certificate's files.
    Status wynik;
    // Once wynik holds a failure, later calls no longer touch the database, so the steps below
    // need no checks of their own and the caller gets the error of the first statement that
    // failed.
    auto wykonaj = [&](const QString& sql, const db::Params& p) {
        if (wynik)
            wynik = m_holmo.exec(sql, p);
    };
    auto ustawPlik = [&](const QString& kolumna, const QByteArray& bajty) {
        if (bajty.isEmpty())
            return;
        wykonaj(QStringLiteral("update %1 set %2=null").arg(tabela, kolumna) + kWarunekPrzekazania, adres);
        // The bytes go into a copy of the address: :dane belongs to this statement alone, and
        // adres is used again for the second file.
        db::Params p = adres;
        p.emplace_back(QStringLiteral(":dane"), QVariant(bajty));
        wykonaj(QStringLiteral("update %1 set %2=:dane").arg(tabela, kolumna) + kWarunekPrzekazania, p);
    };
    // The statements go to the disk in one commit: the hand-over comes before every host run of a batch. A
    // hand-over that cannot be written whole leaves the row as it was.
    const bool transakcja = m_holmo.begin().ok();
    // Deleting before inserting leaves one row for the address, so the updates that follow, which
    // find it by the same four values, fill just that row.
    wykonaj(QStringLiteral("delete from %1").arg(tabela) + kWarunekPrzekazania, adres);
    wykonaj(QStringLiteral("insert into %1 (us, mod, nip, prg) values (:us, :mod, :nip, :prg)").arg(tabela), adres);
    ustawPlik(QStringLiteral("cr"), certyfikat);
    ustawPlik(QStringLiteral("pk"), klucz);
    // Only a transaction begun here is ended here. A failed commit also turns wynik into a
    // failure, so the test after it rolls back for a failed statement and a failed commit alike.
    if (transakcja) {
        if (wynik)
            wynik = m_holmo.commit();
        if (!wynik)
            m_holmo.rollback();
    }
    return wynik;
}

// Works on an existing row: with no row at the address the update changes nothing, so the
// hand-over has to come first. Once it has succeeded, dates found later by odczytPrzekazania were
// written after this call. The serial number and the archive mark keep their values.
Status CertificateStore::wyczyscDatyPrzekazania(CertificatePurpose cel, const CertificateOwner& wlasciciel)
{
    return m_holmo.exec(QStringLiteral("update %1 set crod='', crdo=''").arg(tabelaPrzekazania(cel)) +
                            kWarunekPrzekazania,
                        adresPrzekazania(wlasciciel));
}

// Reads row 0 only, as przekazPliki keeps one row per address. A failed query or a missing row
// leaves every field empty, and the caller cannot tell the two apart.
CertificateReading CertificateStore::odczytPrzekazania(CertificatePurpose cel, const CertificateOwner& wlasciciel) const
{
    CertificateReading odczyt;
    auto r = m_holmo.query(QStringLiteral("select crnr, crod, crdo, arch from %1").arg(tabelaPrzekazania(cel)) +
                               kWarunekPrzekazania,
                           adresPrzekazania(wlasciciel));
    if (r && !r->isEmpty()) {
        odczyt.nrSeryjny = r->text(0, QStringLiteral("crnr"));
        odczyt.waznyOd = r->text(0, QStringLiteral("crod"));
        odczyt.waznyDo = r->text(0, QStringLiteral("crdo"));
        odczyt.arch = r->text(0, QStringLiteral("arch"));
    }
    return odczyt;
}

// The owner's environment and authentication method play no part: the list covers the records of
// all environments, and the fixed ce_sposuw=0 keeps tokens out. Unlike in znajdzRekordy, a failed
// query reaches the caller as an error.
Result<db::Rows> CertificateStore::lista(const CertificateOwner& wlasciciel) const
{
    return m_wlasna.query(kKolumnyListy + QStringLiteral(" where ce_nip=:nip and ce_modul=:modul and ce_sposuw=0 and "
                                                         "ce_usmodul=:us order by ce_idx"),
                          {{QStringLiteral(":nip"), wlasciciel.nip},
                           {QStringLiteral(":modul"), wlasciciel.modul},
                           {QStringLiteral(":us"), wlasciciel.uzytkownik}});
}

// Has the same columns as lista, so one row of a shown list can be refreshed from it. There is no
// filter on the method here, so the id of a token record gives a row too.
Result<db::Rows> CertificateStore::wiersz(int idx) const
{
    return m_wlasna.query(kKolumnyListy + QStringLiteral(" where ce_idx=:idx"), parametrIdx(idx));
}

// Leaves haslo empty and sets hasloZapisane instead. Handing the entry back to zapisz unchanged
// therefore keeps the stored password.
std::optional<CertificateEntry> CertificateStore::wczytaj(int idx) const
{
    auto r = m_wlasna.query(QStringLiteral("select ce_idx, ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, "
                                           "ce_token, ce_nazwapfx, ce_modul, ce_usmodul, ce_crtfn, ce_pkeyfn, ce_haslo "
                                           "from cer where ce_idx=:idx"),
                            parametrIdx(idx));
    if (!r || r->isEmpty())
        return std::nullopt;
    const db::Rows& w = r.value();
    // Both helpers read row 0 by column name, so each name used below must also stand in the
    // select above.
    auto tekst = [&](const char* kolumna) { return w.text(0, QLatin1String(kolumna)); };
    auto liczba = [&](const char* kolumna) { return w.value(0, QLatin1String(kolumna)).toInt(); };
    CertificateEntry c;
    c.idx = liczba("ce_idx");
    c.nip = tekst("ce_nip");
    c.srodowisko = liczba("ce_ksefmod");
    c.rodzaj = liczba("ce_rodzaj");
    c.sposob = liczba("ce_sposuw");
    c.nazwa = tekst("ce_nazwa");
    c.token = tekst("ce_token");
    c.plikPfx = tekst("ce_nazwapfx");
    c.modul = liczba("ce_modul");
    c.uzytkownik = liczba("ce_usmodul");
    c.plikCertyfikatu = tekst("ce_crtfn");
    c.plikKlucza = tekst("ce_pkeyfn");
    // The password stays here: a window only needs to know there is one.
    c.hasloZapisane = !tekst("ce_haslo").isEmpty();
    return c;
}

// Takes all columns, also those wczytaj leaves out: the password, both files and the data read
// from the certificate. The copy therefore holds secrets and should live no longer than przywroc
// may need it.
std::optional<db::Rows> CertificateStore::kopiaRekordu(int idx) const
{
    auto r = m_wlasna.query(QStringLiteral("select * from cer where ce_idx=:idx"), {{QStringLiteral(":idx"), idx}});
    if (!r || r->rowCount() != 1)
        return std::nullopt;
    return std::move(r.value());
}

// Writes every column of a copy back to the record with the copy's id. It is an update, so a
// record deleted in the meantime is not created again. The copy must have exactly one row and the
// ce_idx column, without which the where clause would have no id.
Status CertificateStore::przywroc(const db::Rows& kopia)
{
    if (kopia.rowCount() != 1 || !kopia.hasColumn(QStringLiteral("ce_idx")))
        return Status::failure(QStringLiteral("brak kopii rekordu"));
    // The names are the table's own, as the copy read them.
    QStringList pola;
    db::Params p;
    // Builds one numbered parameter per column: a copy with ce_idx and ce_nip gives
    // ce_idx=:p0,ce_nip=:p1. The id is thus set to its own value, and is bound once more as :idx
    // for the condition.
    for (int c = 0; c < kopia.columnCount(); ++c) {
        const QString parametr = QStringLiteral(":p%1").arg(c);
        pola << kopia.columns().at(c) + u'=' + parametr;
        p.emplace_back(parametr, kopia.value(0, c));
    }
    p.emplace_back(QStringLiteral(":idx"), kopia.value(0, QStringLiteral("ce_idx")));
    return m_wlasna.exec(QStringLiteral("update cer set ") + pola.join(u',') + QStringLiteral(" where ce_idx=:idx"), p);
}

Result<int> CertificateStore::zapisz(const CertificateEntry& wpis, const QByteArray& certyfikat,
                                     const QByteArray& klucz)
{
    // Shared by both branches: the insert binds all of it, the update a copy with the id added
    // and, at times, the password taken out.
    const db::Params wartosci{{QStringLiteral(":nip"), wpis.nip},
                              {QStringLiteral(":ksefmod"), wpis.srodowisko},
                              {QStringLiteral(":rodzaj"), wpis.rodzaj},
                              {QStringLiteral(":sposuw"), wpis.sposob},
                              {QStringLiteral(":nazwa"), wpis.nazwa},
                              {QStringLiteral(":token"), wpis.token},
                              {QStringLiteral(":nazwapfx"), wpis.plikPfx},
                              {QStringLiteral(":modul"), wpis.modul},
                              {QStringLiteral(":usmodul"), wpis.uzytkownik},
                              {QStringLiteral(":crtfn"), wpis.plikCertyfikatu},
                              {QStringLiteral(":pkeyfn"), wpis.plikKlucza},
                              {QStringLiteral(":haslo"), wpis.haslo}};
    // One transaction: a file that cannot be written must not leave the record without its earlier file.
    if (auto s = m_wlasna.begin(); !s)
        return Result<int>::failure(s.error());
    // Each failure after begin leaves through here, so that no transaction stays open on the
    // shared connection. A failed begin returns directly, as there is nothing to roll back.
    auto nieudany = [this](const QString& blad) {
        m_wlasna.rollback();
        return Result<int>::failure(blad);
    };
    int idx = wpis.idx;
    if (idx != 0) {
        db::Params p = wartosci;
        p.emplace_back(QStringLiteral(":idx"), idx);
        // A typed password is stored, and an empty one with hasloZapisane set keeps the stored
        // one. An empty one without the flag is written as it is, so clearing the flag is how a
        // caller removes a password.
        const bool zachowajHaslo = wpis.haslo.isEmpty() && wpis.hasloZapisane;
        // The statement below then has no :haslo, so its value must go as well. The search result
        // is erased unchecked, which holds only while wartosci contains that name.
        if (zachowajHaslo)
            p.erase(std::find_if(p.begin(), p.end(), [](const auto& w) { return w.first == QLatin1String(":haslo"); }));
        if (auto s = m_wlasna.exec(
                QStringLiteral("update cer set ce_nip=:nip, ce_ksefmod=:ksefmod, ce_rodzaj=:rodzaj, ce_sposuw=:sposuw, "
                               "ce_nazwa=:nazwa, ce_token=:token, ce_nazwapfx=:nazwapfx, ce_modul=:modul, "
                               "ce_usmodul=:usmodul, ce_crtfn=:crtfn, ce_pkeyfn=:pkeyfn") +
                    (zachowajHaslo ? QString() : QStringLiteral(", ce_haslo=:haslo")) +
                    QStringLiteral(" where ce_idx=:idx"),
                p);
            !s)
            return nieudany(s.error());
    } else {
        if (auto s = m_wlasna.exec(
                QStringLiteral("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_token, "
                               "ce_nazwapfx, ce_modul, ce_usmodul, ce_crtfn, ce_pkeyfn, ce_haslo) values (:nip, "
                               ":ksefmod, :rodzaj, :sposuw, :nazwa, :token, :nazwapfx, :modul, :usmodul, :crtfn, "
                               ":pkeyfn, :haslo)"),
                wartosci);
            !s)
            return nieudany(s.error());
        // The insert does not name ce_idx, so the id is read back as the largest in the table.
        // This happens inside the inserting transaction, where no other connection can add a
        // record in between, and it counts on new ids being higher than the existing ones.
        auto r = m_wlasna.query(QStringLiteral("select max(ce_idx) from cer"));
        if (!r)
            return nieudany(r.error());
        idx = r->isEmpty() ? 0 : r->value(0, 0).toInt();
    }
    // The files are written by id, after either branch has settled idx: a new record has no row to
    // update before its insert.
    if (idx > 0) {
        if (auto s = zapiszPlik(m_wlasna, idx, QStringLiteral("ce_crt"), certyfikat); !s)
            return nieudany(s.error());
        if (auto s = zapiszPlik(m_wlasna, idx, QStringLiteral("ce_pkey"), klucz); !s)
            return nieudany(s.error());
    }
    if (auto s = m_wlasna.commit(); !s)
        return nieudany(s.error());
    return idx;
}

// The files and the password are columns of the row and go with it. A hand-over row written
// earlier lies in the other database and stays.
Status CertificateStore::usun(int idx)
{
    return m_wlasna.exec(QStringLiteral("delete from cer where ce_idx=:idx"), parametrIdx(idx));
}

// Overwrites all four values as they come. An all-empty reading, which odczytPrzekazania also
// gives after a failed query, replaces earlier data with empty texts, so a caller who wants to
// keep that data must check the reading first.
Status CertificateStore::zapiszOdczyt(int idx, const CertificateReading& odczyt)
{
    return m_wlasna.exec(QStringLiteral("update cer set ce_nrsercrt=:nr, ce_od=:od, ce_do=:do, ce_arch=:arch "
                                        "where ce_idx=:idx"),
                         {{QStringLiteral(":nr"), odczyt.nrSeryjny},
                          {QStringLiteral(":od"), odczyt.waznyOd},
                          {QStringLiteral(":do"), odczyt.waznyDo},
                          {QStringLiteral(":arch"), odczyt.arch},
                          {QStringLiteral(":idx"), idx}});
}

} // namespace kovrel
