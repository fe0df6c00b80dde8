/*
 * Makes test invoices by cutting new values into sample FA(3) files at byte level, so whatever is
 * not replaced keeps its exact bytes. loadTemplates finds the byte ranges once for each usable
 * sample; seedStore and handOverSales then take the samples in turn, build a list of splices and
 * let applySplices assemble the new file. seedStore also records its invoices in the store's
 * index, inside one transaction and with counters reserved beforehand, while handOverSales writes
 * files and touches no store.
 */
#include "Seeder.h"

#include "InvoiceXml.h"
#include "Kod1Link.h"
#include "KsefNumber.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace kovrel::hostsim {

namespace {

// Byte range of an element's text in a template file.
struct Range
{
    // Offsets of -1 mean not found. An empty element is still valid, with begin equal to end.
    qsizetype begin = -1;
    qsizetype end = -1;
    bool valid() const { return begin >= 0 && end >= begin; }
};

// Finds the tag as plain text, so an element with attributes, a prefix or the self-closing form is
// not found. For P_2 holding A1 at the very start of the bytes the answer is 5 to 7, as the
// opening tag takes five bytes. The closing bracket in the pattern keeps P_1 from matching P_13_1.
// An until of -1 means no upper bound.
Range elementText(const QByteArray& xml, const QByteArray& name, qsizetype from = 0, qsizetype until = -1)
{
    const QByteArray open = '<' + name + '>';
    const QByteArray close = "</" + name + '>';
    const qsizetype o = xml.indexOf(open, from);
    if (o < 0 || (until >= 0 && o >= until))
        return {};
    const qsizetype c = xml.indexOf(close, o);
    if (c < 0 || (until >= 0 && c >= until))
        return {};
    return {o + open.size(), c};
}

// Both tags of the party bound the search, so a buyer without a NIP yields an invalid range and
// not the NIP of a later party.
Range nipOf(const QByteArray& xml, const QByteArray& party)
{
    const qsizetype a = xml.indexOf(QByteArray('<' + party + '>'));
    if (a < 0)
        return {};
    const qsizetype b = xml.indexOf(QByteArray("</" + party + '>'), a);
    if (b < 0)
        return {};
    return elementText(xml, "NIP", a, b);
}

// The text of DaneIdentyfikacyjne/Nazwa of a party.
Range nameOf(const QByteArray& xml, const QByteArray& party)
{
    const qsizetype a = xml.indexOf(QByteArray('<' + party + '>'));
    if (a < 0)
        return {};
    const qsizetype b = xml.indexOf(QByteArray("</" + party + '>'), a);
    if (b < 0)
        return {};
    return elementText(xml, "Nazwa", a, b);
}

// Escapes the characters that would break the markup, such as an ampersand in a company name,
// because a splice puts its text into the raw XML unchanged.
QByteArray xmlText(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The ranges are offsets into bytes and hold only as long as those bytes stay unchanged.
struct Template
{
    QByteArray bytes;
    InvoiceFacts facts;
    Range buyerNip, sellerNip, buyerName, sellerName, p1, p2;
};

struct Company
{
    const char* nip;
    const char* name;
};

// Made-up sellers with NIPs whose check digit is right.
constexpr Company kSellers[] = {
    {"5271234563", "Hurtownia Papieru Biurowego Kartka Sp. z o.o."},
    {"5213012343", "Serwis Komputerowy Bajt s.c."},
    {"6791002003", "Drukarnia Krakowska Druk-Pol S.A."},
    {"7742500121", "Transport Ciężarowy Jan Wiśniewski"},
    {"9512200333", "Energa Obrót Próbny Sp. z o.o."},
    {"8133000440", "Kancelaria Prawna Nowak i Wspólnicy"},
    {"6761000554", "Hotel Pod Wawelem Sp. z o.o."},
    {"5223000666", "Stacja Paliw Orzeł Sp. j."},
    {"8991000777", "Wrocławskie Hurtownie Spożywcze Sp. z o.o."},
};

struct Splice
{
    Range range;
    QByteArray text;
};

// Copies the stretches between the ranges and puts the new texts in their place. Ranges must be
// valid and must not overlap; their order does not matter, as the list is sorted first. With
// abcdef, 1 to 3 replaced by X and 4 to 5 by YZ, the result is aXdYZf.
QByteArray applySplices(const QByteArray& bytes, std::vector<Splice> splices)
{
    std::sort(splices.begin(), splices.end(),
              [](const Splice& a, const Splice& b) { return a.range.begin < b.range.begin; });
    QByteArray out;
    out.reserve(bytes.size() + 64);
    qsizetype pos = 0;
    for (const Splice& s : splices) {
        out.append(bytes.constData() + pos, s.range.begin - pos);
        out.append(s.text);
        pos = s.range.end;
    }
    out.append(bytes.constData() + pos, bytes.size() - pos);
    return out;
}

// Sorting by name gives the same order of samples on repeated runs. Files that cannot be opened or
// lack a needed range are passed over, and a list left empty is a failure, so callers can take an
// index modulo its size.
Result<std::vector<Template>> loadTemplates(const QString& ksefDir)
{
    const QDir dir(QDir(ksefDir).filePath(QStringLiteral("examples/FA3")));
    const QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    std::vector<Template> out;
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Template t;
        t.bytes = f.readAll();
        t.facts = readInvoice(t.bytes);
        t.buyerNip = nipOf(t.bytes, "Podmiot2");
        t.sellerNip = nipOf(t.bytes, "Podmiot1");
        t.buyerName = nameOf(t.bytes, "Podmiot2");
        t.sellerName = nameOf(t.bytes, "Podmiot1");
        t.p1 = elementText(t.bytes, "P_1");
        t.p2 = elementText(t.bytes, "P_2");
        // Examples whose buyer has no Polish NIP cannot be addressed to a company.
        if (!t.facts.wellFormed || !t.buyerNip.valid() || !t.sellerNip.valid() || !t.buyerName.valid() ||
            !t.sellerName.valid() || !t.p1.valid() || !t.p2.valid())
            continue;
        out.push_back(std::move(t));
    }
    if (out.empty())
        return Result<std::vector<Template>>::failure(
            QStringLiteral("Brak przykładowych faktur FA(3) w %1").arg(dir.path()));
    return out;
}

// A prepared statement reused for every row: the index of 100,000 invoices is written in one go.
class Insert
{
public:
    // A failed prepare is kept in m_rc; ok() has to be asked before values are bound.
    Insert(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Insert() { sqlite3_finalize(m_stmt); }
    bool ok() const { return m_rc == SQLITE_OK; }
    void text(int i, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because u is gone when this method returns.
        sqlite3_bind_text(m_stmt, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }
    void real(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    bool step()
    {
        // The result is kept before the reset, which readies the statement for the next row. A
        // reset does not clear bindings, so a parameter left unbound would carry over the previous
        // row's value.
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

} // namespace

Result<qint64> seedStore(Store& store, const SeedOptions& o)
{
    using R = Result<qint64>;
    // Keeps what stands before the first hyphen: 5271234563-A becomes 5271234563.
    const QString buyer = o.buyerNip.section(QLatin1Char('-'), 0, 0);
    if (buyer.isEmpty() || o.count < 0 || !o.from.isValid() || !o.to.isValid() || o.from > o.to)
        return R::failure(QStringLiteral("Nieprawidłowe parametry zasilania"));
    auto templates = loadTemplates(o.ksefDir);
    if (!templates)
        return R::failure(templates.error());
    // One block of count numbers is taken before the transaction begins, so a rollback below does
    // not give them back.
    auto first = store.reserveCounter(static_cast<quint64>(o.count));
    if (!first)
        return R::failure(first.error());

    db::Database& index = store.index();
    if (auto s = index.begin(); !s)
        return R::failure(s.error());
    Insert ins(index.handle(),
               "INSERT INTO zakupy (KsefNumber, plik, data, wystawiono, sellerNip, sellerName, buyerNip, buyerName,"
               " netto, vat, brutto, waluta, numer, rodzaj, kodSystemowy, wersjaSchemy, hash, linkPath, nrRefSesji)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
    if (!ins.ok()) {
        index.rollback();
        return R::failure(index.lastError());
    }
    // Both ends count. Ten days and four invoices give offsets 0, 2, 5 and 7; since i stays below
    // count, the offset never passes the last day.
    const qint64 days = o.from.daysTo(o.to) + 1;
    QSet<QString> folders;
    const QByteArray buyerBytes = buyer.toUtf8();
    for (qint64 i = 0; i < o.count; ++i) {
        const Template& t = templates.value()[static_cast<size_t>(i) % templates.value().size()];
        const QDate date = o.from.addDays(i * days / o.count);
        const quint64 counter = first.value() + static_cast<quint64>(i);
        QString seller = t.facts.sellerNip;
        QString sellerName = t.facts.sellerName;
        // A given seller NIP wins over varySellers and keeps the sample's seller name.
        if (!o.sellerNip.isEmpty()) {
            seller = o.sellerNip;
        } else if (o.varySellers) {
            const Company& c = kSellers[static_cast<size_t>(i) % std::size(kSellers)];
            seller = QString::fromLatin1(c.nip);
            sellerName = QString::fromUtf8(c.name);
        }
        const QString buyerName = o.buyerName.isEmpty() ? t.facts.buyerName : o.buyerName;
        // Counter 42 gives -000042; a counter of more than six digits is not cut.
        const QByteArray suffix = '-' + QByteArray::number(counter).rightJustified(6, '0');
        const QByteArray p2 = t.bytes.mid(t.p2.begin, t.p2.end - t.p2.begin) + suffix;
        std::vector<Splice> splices{
            {t.buyerNip, buyerBytes}, {t.p1, date.toString(Qt::ISODate).toLatin1()}, {t.p2, p2}};
        if (seller != t.facts.sellerNip)
            splices.push_back({t.sellerNip, seller.toUtf8()});
        if (sellerName != t.facts.sellerName)
            splices.push_back({t.sellerName, xmlText(sellerName)});
        if (!o.buyerName.isEmpty())
            splices.push_back({t.buyerName, xmlText(buyerName)});
        const QByteArray bytes = applySplices(t.bytes, std::move(splices));

        const QString number = ksefNumber(seller, date, technicalPart(counter));
        const QString month = date.toString(QStringLiteral("yyyyMM"));
        const QString rel = QStringLiteral("zakupy/") + month + QLatin1Char('/') + number + QStringLiteral(".xml");
        if (!folders.contains(month)) {
            QDir().mkpath(store.absolute(QStringLiteral("zakupy/") + month));
            folders.insert(month);
        }
        QFile f(store.absolute(rel));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            index.rollback();
            return R::failure(QStringLiteral("Nie można zapisać %1: %2").arg(f.fileName(), f.errorString()));
        }
        f.close();

        const QString dmy = date.toString(QStringLiteral("dd-MM-yyyy"));
        ins.text(1, number);
        ins.text(2, rel);
        // The ISO form sorts as text, which the date range in purchaseListOperation relies on; the
        // day-first form beside it is what that operation copies to the host.
        ins.text(3, date.toString(Qt::ISODate));
        ins.text(4, dmy);
        ins.text(5, seller);
        ins.text(6, sellerName);
        ins.text(7, buyer);
        ins.text(8, buyerName);
        ins.real(9, t.facts.net);
        ins.real(10, t.facts.vat);
        ins.real(11, t.facts.gross);
        ins.text(12, t.facts.currency);
        // Built from the decoded P_2, whereas the file got the raw text plus the same suffix.
        ins.text(13, t.facts.p2 + QString::fromLatin1(suffix));
        ins.text(14, t.facts.rodzaj);
        ins.text(15, t.facts.kodSystemowy);
        ins.text(16, t.facts.wersjaSchemy);
        // Hash and link come from one digest of the bytes just written, so they agree with the
        // file.
        const QByteArray digest = sha256(bytes);
        ins.text(17, QString::fromLatin1(digest.toBase64()));
        ins.text(18, kod1PathForDigest(seller, date, digest));
        ins.text(19, referenceNumber(date, QStringLiteral("SO")));
        if (!ins.step()) {
            const QString e = index.lastError();
            index.rollback();
            return R::failure(e);
        }
    }
    if (auto s = index.commit(); !s)
        return R::failure(s.error());
    return o.count;
}

Result<QStringList> handOverSales(const HandOverOptions& o)
{
    using R = Result<QStringList>;
    // The upper bounds keep module and ledger within their two and five digits in the file name.
    if (o.sellerNip.isEmpty() || o.count < 0 || !o.date.isValid() || o.module < 0 || o.module > 99 || o.ledger < 0 ||
        o.ledger > 99999)
        return R::failure(QStringLiteral("Nieprawidłowe parametry przekazania"));
    auto templates = loadTemplates(o.ksefDir);
    if (!templates)
        return R::failure(templates.error());
    if (!QDir().mkpath(o.folder))
        return R::failure(QStringLiteral("Nie można utworzyć folderu %1").arg(o.folder));
    // The host sends one invoice at a time, in an interactive session, where KSeF takes no attachments.
    std::vector<const Template*> sales;
    // The pointers refer into templates, which must stay alive and unchanged while they are used.
    for (const Template& t : templates.value())
        if (!t.facts.attachment)
            sales.push_back(&t);
    if (sales.empty())
        return R::failure(QStringLiteral("Brak przykładowych faktur FA(3) bez załączników w %1").arg(o.ksefDir));
    QStringList names;
    for (qint64 i = 0; i < o.count; ++i) {
        const Template& t = *sales[static_cast<size_t>(i) % sales.size()];
        const qint64 record = o.firstRecord + i;
        // The Julian day modulo 100000 keeps the numbers of different hand-over days apart: day
        // 2451545 and record 7 append -51545-7.
        const QByteArray p2 = t.bytes.mid(t.p2.begin, t.p2.end - t.p2.begin) + '-' +
                              QByteArray::number(o.date.toJulianDay() % 100000) + '-' + QByteArray::number(record);
        std::vector<Splice> splices{
            {t.sellerNip, o.sellerNip.toUtf8()}, {t.p1, o.date.toString(Qt::ISODate).toLatin1()}, {t.p2, p2}};
        if (!o.sellerName.isEmpty())
            splices.push_back({t.sellerName, xmlText(o.sellerName)});
        const QByteArray bytes = applySplices(t.bytes, std::move(splices));
        // One letter, ksefFA, then 2, 5, 3 and 8 digits make 25 characters: F, module 18, ledger 1
        // and record 1 give FksefFA180000100100000001. A record above 99999999 would lengthen the
        // name.
        const QString name = QString(o.letter) + QStringLiteral("ksefFA") +
                             QString::number(o.module).rightJustified(2, QLatin1Char('0')) +
                             QString::number(o.ledger).rightJustified(5, QLatin1Char('0')) + QStringLiteral("001") +
                             QString::number(record).rightJustified(8, QLatin1Char('0')) + QStringLiteral(".xml");
        QFile f(QDir(o.folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return R::failure(QStringLiteral("Nie można zapisać %1: %2").arg(f.fileName(), f.errorString()));
        names << name;
    }
    return names;
}

} // namespace kovrel::hostsim
