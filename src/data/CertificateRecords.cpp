/*
 * Reads and writes the records of the table "cer", with values bound as parameters. The list and
 * the single row share one select, so both give the same columns, while wczytaj fetches the fields
 * for editing. Saving writes the fields and then the two files in one transaction. The data read
 * from a certificate has its own update, and neither of the two writes touches the other's
 * columns.
 */
#include "CertificateRecords.h"

namespace kovrel {

namespace {

// The columns a list of records shows. The password, the token and the files stay out of the list's rows.
// Environment and purpose come as text: a list shows them as words.
const QString kKolumnyListy =
    QStringLiteral("select ce_idx, ce_nazwa, cast(ce_ksefmod as text) as ce_ksefmod, cast(ce_rodzaj as text) as "
                   "ce_rodzaj, ce_nrsercrt, ce_od, ce_do from cer");

db::Params parametrIdx(int idx)
{
    return {{QStringLiteral(":idx"), idx}};
}

// A file column is set to NULL before it takes the bytes; an empty buffer leaves the stored file alone.
Status zapiszPlik(db::Database& baza, int idx, const QString& kolumna, const QByteArray& bajty)
{
    // An empty buffer counts as success, so a record can be saved again without loading its files
    // first.
    if (bajty.isEmpty())
        return {};
    // A placeholder can stand for a value but not for a column name, so the name is put into the
    // text itself. It must be a fixed name from this code, as it is in both calls in zapisz.
    if (auto s = baza.exec(QStringLiteral("update cer set %1=null where ce_idx=:idx").arg(kolumna), parametrIdx(idx));
        !s)
        return s;
    return baza.exec(QStringLiteral("update cer set %1=:dane where ce_idx=:idx").arg(kolumna),
                     {{QStringLiteral(":dane"), QVariant(bajty)}, {QStringLiteral(":idx"), idx}});
}

} // namespace

// The condition ce_sposuw=0 keeps token records out of the list; it holds records of the
// certificate method for one company, module and user, in the order of their numbers.
Result<db::Rows> CertificateRecords::lista(const QString& nip, int modul, int uzytkownik) const
{
    return m_baza.query(kKolumnyListy + QStringLiteral(" where ce_nip=:nip and ce_modul=:modul and ce_sposuw=0 and "
                                                       "ce_usmodul=:us order by ce_idx"),
                        {{QStringLiteral(":nip"), nip},
                         {QStringLiteral(":modul"), modul},
                         {QStringLiteral(":us"), uzytkownik}});
}

// Finds the record by its number alone, so it also returns one that lista would leave out, such as
// a token record.
Result<db::Rows> CertificateRecords::wiersz(int idx) const
{
    return m_baza.query(kKolumnyListy + QStringLiteral(" where ce_idx=:idx"), parametrIdx(idx));
}

// A failed query and a missing record both give nullopt, so the caller cannot tell them apart. The
// password and the token are loaded, but of the files just the names, not the contents.
std::optional<CertificateRecord> CertificateRecords::wczytaj(int idx) const
{
    auto r = m_baza.query(QStringLiteral("select ce_idx, ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_token, "
                                         "ce_nazwapfx, ce_modul, ce_usmodul, ce_crtfn, ce_pkeyfn, ce_haslo from cer "
                                         "where ce_idx=:idx"),
                          parametrIdx(idx));
    if (!r || r->isEmpty())
        return std::nullopt;
    const db::Rows& w = r.value();
    // Both helpers read row 0, which the check above has made sure exists.
    auto tekst = [&](const char* kolumna) { return w.text(0, QLatin1String(kolumna)); };
    auto liczba = [&](const char* kolumna) { return w.value(0, QLatin1String(kolumna)).toInt(); };
    CertificateRecord c;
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
    c.haslo = tekst("ce_haslo");
    return c;
}

// A record with idx 0 is inserted, any other is updated under its number. The result is the
// record's number, which is how the caller learns the number of a new one.
Result<int> CertificateRecords::zapisz(const CertificateRecord& rekord, const QByteArray& certyfikat,
                                       const QByteArray& klucz)
{
    // Shared by the insert and the update. The number is added for the update alone, as the insert
    // has no :idx placeholder.
    const db::Params wartosci{{QStringLiteral(":nip"), rekord.nip},
                              {QStringLiteral(":ksefmod"), rekord.srodowisko},
                              {QStringLiteral(":rodzaj"), rekord.rodzaj},
                              {QStringLiteral(":sposuw"), rekord.sposob},
                              {QStringLiteral(":nazwa"), rekord.nazwa},
                              {QStringLiteral(":token"), rekord.token},
                              {QStringLiteral(":nazwapfx"), rekord.plikPfx},
                              {QStringLiteral(":modul"), rekord.modul},
                              {QStringLiteral(":usmodul"), rekord.uzytkownik},
                              {QStringLiteral(":crtfn"), rekord.plikCertyfikatu},
                              {QStringLiteral(":pkeyfn"), rekord.plikKlucza},
                              {QStringLiteral(":haslo"), rekord.haslo}};
    // One transaction: a file that cannot be written must not leave the record without its earlier file.
    if (auto s = m_baza.begin(); !s)
        return Result<int>::failure(s.error());
    // Once begin has succeeded, every failure must leave through here, or the transaction would
    // stay open. The error text is that of the failed step; the outcome of the rollback is not
    // reported.
    auto nieudany = [this](const QString& blad) {
        m_baza.rollback();
        return Result<int>::failure(blad);
    };
    int idx = rekord.idx;
    if (idx != 0) {
        db::Params p = wartosci;
        p.emplace_back(QStringLiteral(":idx"), idx);
        if (auto s = m_baza.exec(
                QStringLiteral("update cer set ce_nip=:nip, ce_ksefmod=:ksefmod, ce_rodzaj=:rodzaj, ce_sposuw=:sposuw, "
                               "ce_nazwa=:nazwa, ce_token=:token, ce_nazwapfx=:nazwapfx, ce_modul=:modul, "
                               "ce_usmodul=:usmodul, ce_crtfn=:crtfn, ce_pkeyfn=:pkeyfn, ce_haslo=:haslo "
                               "where ce_idx=:idx"),
                p);
            !s)
            return nieudany(s.error());
    } else {
        if (auto s = m_baza.exec(
                QStringLiteral("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_token, "
                               "ce_nazwapfx, ce_modul, ce_usmodul, ce_crtfn, ce_pkeyfn, ce_haslo) values (:nip, "
                               ":ksefmod, :rodzaj, :sposuw, :nazwa, :token, :nazwapfx, :modul, :usmodul, :crtfn, "
                               ":pkeyfn, :haslo)"),
                wartosci);
            !s)
            return nieudany(s.error());
        // Read inside the same transaction, after the insert. This relies on a new record getting
        // the highest ce_idx in the table.
        auto r = m_baza.query(QStringLiteral("select max(ce_idx) from cer"));
        if (!r)
            return nieudany(r.error());
        idx = r->isEmpty() ? 0 : r->value(0, 0).toInt();
    }
    // The files come after the record because their updates find it by its number, which for a new
    // record is known only now.
    if (idx > 0) {
        if (auto s = zapiszPlik(m_baza, idx, QStringLiteral("ce_crt"), certyfikat); !s)
            return nieudany(s.error());
        if (auto s = zapiszPlik(m_baza, idx, QStringLiteral("ce_pkey"), klucz); !s)
            return nieudany(s.error());
    }
    // A failed commit is rolled back as well, so the fields and both files are kept or dropped
    // together.
    if (auto s = m_baza.commit(); !s)
        return nieudany(s.error());
    return idx;
}

Status CertificateRecords::usun(int idx)
{
    // The files are columns of the same row, so they go with the record.
    return m_baza.exec(QStringLiteral("delete from cer where ce_idx=:idx"), parametrIdx(idx));
}

// All four columns are replaced at once, so an empty reading also overwrites what an earlier one
// left. Since zapisz does not write these columns, editing a record keeps its last reading. The
// serial number and the two dates are what the list then shows.
Status CertificateRecords::zapiszOdczyt(int idx, const CertificateReading& odczyt)
{
    return m_baza.exec(QStringLiteral("update cer set ce_nrsercrt=:nr, ce_od=:od, ce_do=:do, ce_arch=:arch "
                                      "where ce_idx=:idx"),
                       {{QStringLiteral(":nr"), odczyt.nrSeryjny},
                        {QStringLiteral(":od"), odczyt.waznyOd},
                        {QStringLiteral(":do"), odczyt.waznyDo},
                        {QStringLiteral(":arch"), odczyt.arch},
                        {QStringLiteral(":idx"), idx}});
}

} // namespace kovrel
