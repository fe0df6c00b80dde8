#include "OutgoingRegister.h"
#include "RefusedInvoices.h"
#include "app/Helpers.h"
#include "app/TaggedText.h"

#include <QFile>
#include <QFileInfo>

namespace kovrel {

const QString OutgoingRegister::kSqlDoWysylania =
    QStringLiteral("select * from fakturywysyl where ReferenceNumber='' order by datawyst desc");
const QString OutgoingRegister::kSqlWyslane =
    QStringLiteral("select * from fakturywysyl where ReferenceNumber<>'' order by datawyst desc");

OutgoingRegister::OutgoingRegister(db::Database& holmo) : m_holmo(holmo), m_doWysylania(&holmo), m_wyslane(&holmo) {}

Status OutgoingRegister::otworzListy()
{
    if (auto s = m_doWysylania.otworz(kSqlDoWysylania); !s)
        return s;
    return m_wyslane.otworz(kSqlWyslane);
}

void OutgoingRegister::zamknijListy()
{
    m_doWysylania.zamknij();
    m_wyslane.zamknij();
}

Status OutgoingRegister::dodajDoRejestru(const RegisterRow& w)
{
    return m_holmo.exec(
        QStringLiteral("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, InvoiceFN, "
                       "ModulFaktury, KsiegaFaktury, ZbiorFaktury, RekordFaktury, nazwa, nip, adres, datawyst, "
                       "nrfakt, brutto, vat, netto, ksefmode) values (:ref, :sref, :ksef, :fn, :modul, :ksiega, "
                       ":zbior, :rekord, :nazwa, :nip, :adres, :datawyst, :nrfakt, :brutto, :vat, :netto, :tryb)"),
        {{QStringLiteral(":ref"), w.ReferenceNumber},
         {QStringLiteral(":sref"), w.SessionReferenceNumber},
         {QStringLiteral(":ksef"), w.KsefNumber},
         {QStringLiteral(":fn"), w.InvoiceFN},
         {QStringLiteral(":modul"), w.ModulFaktury},
         {QStringLiteral(":ksiega"), w.KsiegaFaktury},
         {QStringLiteral(":zbior"), w.ZbiorFaktury},
         {QStringLiteral(":rekord"), w.RekordFaktury},
         {QStringLiteral(":nazwa"), w.nazwa},
         {QStringLiteral(":nip"), w.nip},
         {QStringLiteral(":adres"), w.adres},
         {QStringLiteral(":datawyst"), w.datawyst},
         {QStringLiteral(":nrfakt"), w.nrfakt},
         {QStringLiteral(":brutto"), w.brutto},
         {QStringLiteral(":vat"), w.vat},
         {QStringLiteral(":netto"), w.netto},
         {QStringLiteral(":tryb"), w.ksefmode}});
}

Status OutgoingRegister::usunZRejestru(const QString& nazwaPliku)
{
    return m_holmo.exec(QStringLiteral("delete from fakturywysyl where InvoiceFN=:fn"),
                        {{QStringLiteral(":fn"), nazwaPliku}});
}

Status OutgoingRegister::usunWersjeZRejestru(const QString& prefiks25)
{
    return m_holmo.exec(QStringLiteral("delete from fakturywysyl where InvoiceFN like :wzor"),
                        {{QStringLiteral(":wzor"), QString(prefiks25 + QLatin1Char('%'))}});
}

Status OutgoingRegister::usunBrakujace(const QString& folderPrzekazane)
{
    auto r = m_holmo.query(QStringLiteral("select InvoiceFN from fakturywysyl where ReferenceNumber='' "
                                          "order by InvoiceFN desc"));
    if (!r)
        return Status::failure(r.error());
    QStringList brakujace;
    for (int i = 0; i < r->rowCount(); ++i) {
        const QString nazwa = r->value(i, 0).toString().left(255);
        if (!QFile::exists(folderPrzekazane + nazwa))
            brakujace.append(nazwa);
    }
    Status wynik;
    for (const QString& nazwa : brakujace)
        if (auto s = usunZRejestru(nazwa); !s && wynik)
            wynik = s; // the other rows still go; the first failure is answered
    return wynik;
}

namespace {

std::optional<QByteArray> czytajBajty(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace

QString OutgoingRegister::powodOdmowy(const QString& nazwaPliku, int srodowisko) const
{
    // The row of that very file, not yet sent, of the same environment: what the host said of it.
    auto r = m_holmo.query(QStringLiteral("select opis from fakturywysyl where InvoiceFN=:fn and ReferenceNumber='' "
                                          "and ksefmode=:tryb"),
                           {{QStringLiteral(":fn"), nazwaPliku}, {QStringLiteral(":tryb"), srodowisko}});
    return r && r->rowCount() == 1 ? r->text(0, QStringLiteral("opis")) : QString();
}

Result<QSet<QString>> OutgoingRegister::odrzuconeWRejestrze() const
{
    auto r = m_holmo.query(QStringLiteral("select InvoiceFN from fakturywysyl where ReferenceNumber='' and "
                                          "ifnull(opis, '')<>''"));
    if (!r)
        return Result<QSet<QString>>::failure(r.error());
    QSet<QString> wynik;
    for (int i = 0; i < r->rowCount(); ++i)
        wynik.insert(r->value(i, 0).toString());
    return wynik;
}

Result<QStringList> OutgoingRegister::przyjmijFaktury(const QString& kseffv, const QString& folderPrzekazane,
                                                      int srodowisko, const QHash<QString, QByteArray>& odrzucone)
{
    QStringList pominiete;
    if (kseffv.isEmpty())
        return pominiete;

    // One transaction for the whole intake: a thousand files would otherwise cost a thousand disk syncs. Without
    // it every row is kept on its own.
    const bool transakcja = m_holmo.begin().ok();
    for (const QString& nazwaPliku : pobierzWszystkie(QStringLiteral("fv"), kseffv)) {
        // The list names files of the handed-over folder: a name that leads into another folder is no such file.
        if (!jestNazwaPliku(nazwaPliku)) {
            pominiete.append(nazwaPliku);
            continue;
        }
        const QString sciezka = folderPrzekazane + nazwaPliku;
        if (!QFile::exists(sciezka))
            continue;
        const QString nazwa = QFileInfo(sciezka).fileName();
        const auto bajty = czytajBajty(sciezka);
        const auto wiersz =
            bajty ? RegisterRow::zFaktury(nazwa, RegisterRow::tekstFaktury(*bajty), srodowisko) : std::nullopt;
        if (!wiersz) {
            // The document cannot be identified or read: skipped, the user is told afterwards.
            pominiete.append(nazwa);
            continue;
        }
        // Failures go unanswered: a document whose row cannot be written is missing from the list until the next
        // start, when the host hands it over again; the other documents still go in.
        const QString opis = odrzucone.contains(nazwa) ? powodOdmowy(nazwa, srodowisko) : QString();
        const bool zachowajOpis = !opis.isEmpty() && RefusedInvoices::skrot(*bajty) == odrzucone.value(nazwa);
        (void)usunWersjeZRejestru(nazwa.left(25));
        if (dodajDoRejestru(*wiersz) && zachowajOpis)
            (void)m_holmo.exec(QStringLiteral("update fakturywysyl set opis=:opis where InvoiceFN=:fn and "
                                              "ReferenceNumber=''"),
                               {{QStringLiteral(":opis"), opis}, {QStringLiteral(":fn"), nazwa}});
    }
    // A commit that fails (the host holding a lock past the busy timeout) must not leave the connection inside
    // the transaction: every later request would stay invisible to the host.
    if (transakcja) {
        if (auto s = m_holmo.commit(); !s) {
            m_holmo.rollback();
            return Result<QStringList>::failure(s.error());
        }
    }
    return pominiete;
}

Result<db::Rows> OutgoingRegister::wyslaneDoKontroli()
{
    return m_holmo.query(QStringLiteral("select InvoiceFN, KsefNumber, ReferenceNumber, nrfakt from fakturywysyl "
                                        "where ReferenceNumber<>'' or KsefNumber<>''"));
}

SendState OutgoingRegister::stanWysylki(const QString& nazwaPliku) const
{
    auto r = m_holmo.query(QStringLiteral("select ReferenceNumber, KsefNumber, opis from fakturywysyl where "
                                          "InvoiceFN=:fn order by ReferenceNumber desc limit 1"),
                           {{QStringLiteral(":fn"), nazwaPliku}});
    if (!r || r->isEmpty())
        return {};
    return {true, r->value(0, 0).toString(), r->value(0, 1).toString(), r->value(0, 2).toString()};
}

QString OutgoingRegister::nazwaPlikuWyslanego(const QString& nazwaPliku, const QString& nrKsef)
{
    return nazwaJakWindows(nazwaPliku + QLatin1Char('.') + nrKsef);
}

QString OutgoingRegister::plikWyslany(const QString& folderWyslane, const QString& nazwaPliku, const QString& nrKsef)
{
    for (const QString& nazwa : {nazwaPlikuWyslanego(nazwaPliku, nrKsef), nazwaPliku})
        if (jestNazwaPliku(nazwa) && QFile::exists(folderWyslane + nazwa))
            return folderWyslane + nazwa;
    return {};
}

QString OutgoingRegister::plikFakturyWyslanej(const QString& folderWyslane, const QString& folderPrzekazane,
                                              const QString& nazwaPliku, const QString& nrKsef)
{
    if (QString plik = plikWyslany(folderWyslane, nazwaPliku, nrKsef); !plik.isEmpty())
        return plik;
    if (jestNazwaPliku(nazwaPliku) && QFile::exists(folderPrzekazane + nazwaPliku))
        return folderPrzekazane + nazwaPliku;
    return {};
}

QString OutgoingRegister::nazwaPlikuUpo(const QString& nazwaPliku, const QString& nrKsef)
{
    return nazwaPliku + QLatin1Char('.') + nrKsef + QStringLiteral(".upo");
}

Result<int> OutgoingRegister::przeniesWyslane(const QString& folderPrzekazane, const QString& folderWyslane)
{
    auto r = m_holmo.query(QStringLiteral("select InvoiceFN, KsefNumber from fakturywysyl where ReferenceNumber<>'' "
                                          "order by InvoiceFN desc"));
    if (!r)
        return Result<int>::failure(r.error());
    int przeniesione = 0;
    for (int i = 0; i < r->rowCount(); ++i) {
        const QString nazwa = r->value(i, 0).toString();
        const QString cel = nazwaPlikuWyslanego(nazwa, r->value(i, 1).toString());
        // The names come from the host's table: one that would lead out of its folder moves nothing.
        if (!jestNazwaPliku(nazwa) || !jestNazwaPliku(cel))
            continue;
        const QString zrodlo = folderPrzekazane + nazwa;
        // A file that cannot move (target taken, no sent folder) stays; the next batch tries again.
        if (QFile::exists(zrodlo) && przeniesPlik(zrodlo, folderWyslane + cel, true) && !QFile::exists(zrodlo)) {
            ++przeniesione;
            // The preview made while the invoice waited has neither its KSeF number nor its code: it would only
            // pass for the sent invoice. One that cannot be deleted is left; nothing reads it.
            (void)usunPlik(zrodlo + QStringLiteral(".pdf"));
        }
    }
    return przeniesione;
}

} // namespace kovrel
