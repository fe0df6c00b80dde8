// Intake of the invoice files that the host handed over: the register of outgoing invoices follows the
// handed-over folder.
#include "app/Session.h"
#include "app/Helpers.h"
#include "app/TaggedText.h"
#include "DataModule.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kovrel {

void DataModule::usunBrakujace()
{
    Query& q = FDQueryHolmo0;
    QStringList brakujace;
    if (otworzSql(q,
                  QStringLiteral("select InvoiceFN from fakturywysyl where ReferenceNumber='' "
                                 "order by InvoiceFN desc"),
                  {}, true, false)) {
        for (q.pierwszy(); !q.koniec(); q.nastepny()) {
            const QString nazwa = q.pole(QStringLiteral("InvoiceFN")).toString().left(255);
            if (!QFile::exists(sesja().folderPrzekazane + nazwa))
                brakujace.append(nazwa);
        }
    }
    q.zamknij();
    for (const QString& nazwa : brakujace)
        usunZRejestru(nazwa);
}

namespace {

// Invoice files are UTF-8 (KSeF accepts nothing else); a byte-order mark, when present, is honoured.
QString czytajFakture(const QString& sciezka, bool& ok)
{
    ok = true;
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) {
        ok = false;
        return {};
    }
    const QByteArray b = f.readAll();
    if (auto tekst = tekstWedlugZnacznika(b))
        return *tekst;
    return QString::fromUtf8(b);
}

QString kwota(const QString& tekst, const QString& prefiks)
{
    double suma = 0.0;
    for (int i = 1; i <= 4; ++i)
        suma += naLiczbeRzeczywista(wartoscZnacznika(prefiks + QString::number(i), tekst));
    return liczbaNaTekst(suma, 0, 2);
}

} // namespace

QStringList DataModule::przyjmijFaktury()
{
    QStringList pominiete;
    QString lista = konfiguracja().kseffv;
    if (lista.isEmpty())
        return pominiete;

    static const QRegularExpression cyfry(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{18}")));
    // One transaction for the whole intake: a thousand files would otherwise cost a thousand disk syncs.
    const bool transakcja = FDConnHolmo.begin().ok();
    for (;;) {
        const QString nazwaPliku = pobierzZnacznik(QStringLiteral("fv"), lista);
        if (nazwaPliku.isEmpty())
            break;
        const QString sciezka = sesja().folderPrzekazane + nazwaPliku;
        if (!QFile::exists(sciezka))
            continue;
        const QString nazwa = QFileInfo(sciezka).fileName();
        if (nazwa.size() < 25 || !cyfry.match(nazwa.mid(7, 18)).hasMatch()) {
            // Without the digits the document cannot be identified: skip it and tell the user afterwards.
            pominiete.append(nazwa);
            continue;
        }
        bool ok = false;
        const QString tekst = czytajFakture(sciezka, ok);
        if (!ok) {
            pominiete.append(nazwa);
            continue;
        }
        RegisterRow w;
        const QString podmiot2 = wartoscZnacznika(QStringLiteral("Podmiot2"), tekst);
        w.nazwa = wartoscZnacznika(QStringLiteral("Nazwa"), podmiot2);
        w.nip = wartoscZnacznika(QStringLiteral("NIP"), podmiot2);
        w.adres = wartoscZnacznika(QStringLiteral("AdresL1"), podmiot2) + QLatin1Char(' ') +
                  wartoscZnacznika(QStringLiteral("AdresL2"), podmiot2);
        w.datawyst = wartoscZnacznika(QStringLiteral("P_1"), tekst);
        w.nrfakt = wartoscZnacznika(QStringLiteral("P_2"), tekst);
        w.brutto = wartoscZnacznika(QStringLiteral("P_15"), tekst);
        w.netto = kwota(tekst, QStringLiteral("P_13_"));
        w.vat = kwota(tekst, QStringLiteral("P_14_"));
        w.ModulFaktury = nazwa.mid(7, 2).toLongLong();
        w.KsiegaFaktury = nazwa.mid(9, 5).toLongLong();
        w.ZbiorFaktury = nazwa.mid(14, 3).toLongLong();
        w.RekordFaktury = nazwa.mid(17, 8).toLongLong();
        w.InvoiceFN = nazwa;
        w.ksefmode = sesja().srodowisko;
        usunWersjeZRejestru(nazwa.left(25));
        dodajDoRejestru(w);
    }
    // A commit that fails (the host holding a lock past the busy timeout) must not leave the connection inside
    // the transaction: every later request would stay invisible to the host.
    if (transakcja && !FDConnHolmo.commit())
        FDConnHolmo.rollback();
    return pominiete;
}

} // namespace kovrel
