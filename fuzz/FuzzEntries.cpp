/*
 * Feeds arbitrary bytes to the program's parsers and checkers and aborts when a property their
 * results must have does not hold. Each entry turns the raw buffer into a byte array, splits or
 * decodes it as its target needs, calls the target and compares the answer with the input or with
 * a second way of getting it. Input that a target may refuse ends the entry early, in some cases
 * after checking that a reason was given. A table pairs the entries with names, through which a
 * caller lists them or finds one; the XML preview is in it only when its build switch is defined.
 */
#include "FuzzEntries.h"

#include "InvoiceXml.h"
#include "app/Configuration.h"
#include "app/Helpers.h"
#include "app/Platform.h"
#include "app/TaggedText.h"
#include "checks/InvoiceChecker.h"
#include "data/RegisterRow.h"
#include "verification/InvoiceFacts.h"
#include "verification/VerificationLinks.h"
#ifdef KOVREL_FUZZ_XML_PREVIEW
#include "ui/documents/XmlTreeModel.h"

#include <QFont>
#include <QGuiApplication>
#endif

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace kovrel::fuzz {

namespace {

// A broken promise: say which and stop, so that libFuzzer keeps the input and the replay test fails.
void sprawdz(bool warunek, const char* co)
{
    // Uses abort() and not assert(), so the checks also work in builds that define NDEBUG.
    if (!warunek) {
        std::fprintf(stderr, "broken: %s\n", co);
        std::abort();
    }
}

QByteArray bajty(const std::uint8_t* data, std::size_t size)
{
    // This constructor copies the bytes, so nothing later points into the caller's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Inputs of two parts (a name and a text): the first line is the first part.
std::pair<QByteArray, QByteArray> dwieCzesci(const QByteArray& b)
{
    // Only the first newline divides: "fv", a newline and "<fv>a</fv>" give the name fv and the
    // rest as text. Without a newline all of it is the name and the text is empty.
    const qsizetype nl = b.indexOf('\n');
    if (nl < 0)
        return {b, {}};
    return {b.left(nl), b.mid(nl + 1)};
}

void taggedText(const std::uint8_t* data, std::size_t size)
{
    const auto [n, t] = dwieCzesci(bajty(data, size));
    const QString nazwa = QString::fromUtf8(n);
    const QString tekst = QString::fromUtf8(t);

    (void)wartoscZnacznika(nazwa, tekst);

    // The cut changes its argument, so it works on a copy and tekst stays for comparison. Cutting
    // a from "x<a>1</a>y" takes 8 characters and leaves 2, together the original 10.
    QString reszta = tekst;
    const QString element = wytnijZnacznik(nazwa, reszta);
    if (element.isEmpty()) {
        sprawdz(reszta == tekst, "a failed cut leaves the text");
    } else {
        sprawdz(element.startsWith(QLatin1Char('<') + nazwa), "the cut element starts with its opening tag");
        sprawdz(element.endsWith(QStringLiteral("</") + nazwa + QLatin1Char('>')),
                "the cut element ends with its closing tag");
        sprawdz(reszta.size() + element.size() == tekst.size(), "the cut removes exactly the element");
    }

    // A list walk ends (every take that yields a value makes the text shorter), and the quick walk takes the same.
    reszta = tekst;
    QStringList wartosci;
    for (;;) {
        // The length is noted before the take, since a value taken without shortening the text
        // would keep this loop going for good. An empty value ends the walk even if more elements
        // follow, and the quick walk is held to the same stopping point.
        const qsizetype przed = reszta.size();
        const QString wartosc = pobierzZnacznik(nazwa, reszta);
        if (wartosc.isEmpty())
            break;
        sprawdz(reszta.size() < przed, "a take shortens the text");
        wartosci.append(wartosc);
    }
    sprawdz(pobierzWszystkie(nazwa, tekst) == wartosci, "the quick walk takes what repeated takes take");
}

void fileDecoding(const std::uint8_t* data, std::size_t size)
{
    const QByteArray b = bajty(data, size);
    const QString tekst = tekstPliku(b);
    (void)platform::przezAnsi(tekst);
    // Decoding replaces invalid sequences, so only valid UTF-8 survives the trip to QString and
    // back. That trip is the test of validity here; other bytes after the mark are decoded but not
    // compared.
    if (b.startsWith("\xEF\xBB\xBF") && QString::fromUtf8(b.mid(3)).toUtf8() == b.mid(3))
        sprawdz(tekst.toUtf8() == b.mid(3), "valid UTF-8 after its mark comes back whole");
}

void configuration(const std::uint8_t* data, std::size_t size)
{
    const Configuration k = konfiguracjaZTekstu(tekstPliku(bajty(data, size)));
    sprawdz(k.ksefUN.size() <= 255 && k.ksefIDwew.size() <= 255 && k.ksefNazwa.size() <= 255,
            "configuration texts are cut to 255 characters");
    // The identifier may already be 255 characters long, so the key made with it has to keep the
    // limit by itself.
    sprawdz(kluczNip(QStringLiteral("5260250274"), k.ksefIDwew).size() <= 255, "the NIP key is at most 255");
    // The intake walks the list of handed-over files.
    for (const QString& plik : pobierzWszystkie(QStringLiteral("fv"), k.kseffv))
        sprawdz(!plik.isEmpty(), "a listed file has a name");
}

void intake(const std::uint8_t* data, std::size_t size)
{
    const auto [n, xml] = dwieCzesci(bajty(data, size));
    const QString nazwa = QString::fromUtf8(n);
    // The first input line serves as the file name and the rest as the invoice. Getting no row is
    // a legitimate answer for unusable input, so only a returned row is checked.
    const auto wiersz = RegisterRow::zFaktury(nazwa, RegisterRow::tekstFaktury(xml), 1);
    if (!wiersz)
        return;
    sprawdz(wiersz->InvoiceFN == nazwa, "the row keeps the file name");
    // The upper bounds are the largest numbers of two, five, three and eight digits, in that
    // order.
    sprawdz(wiersz->ModulFaktury >= 0 && wiersz->ModulFaktury <= 99 && wiersz->KsiegaFaktury >= 0 &&
                wiersz->KsiegaFaktury <= 99999 && wiersz->ZbiorFaktury >= 0 && wiersz->ZbiorFaktury <= 999 &&
                wiersz->RekordFaktury >= 0 && wiersz->RekordFaktury <= 99999999,
            "the document's numbers come from its digits");
    bool ok = false;
    wiersz->netto.toDouble(&ok);
    sprawdz(ok || wiersz->netto.contains(QLatin1String("inf")) || wiersz->netto.contains(QLatin1String("nan")),
            "the net total is a number");
}

void dates(const std::uint8_t* data, std::size_t size)
{
    const QString tekst = QString::fromUtf8(bajty(data, size));
    (void)naLiczbe(tekst);
    (void)naLiczbeRzeczywista(tekst);
    const PackedDate v = dataNaLiczbe(tekst);
    // The text need not be a date: whatever number it packs to must come back unchanged after
    // being written out and read again.
    sprawdz(dataNaLiczbe(liczbaNaDate(v)) == v, "a packed date survives its text");
    // Both steps run on any text, before the date filter below, so malformed input is tried for
    // crashes too; their results are compared only for real dates.
    const QString nastepny = nastepnyDzien(tekst);
    const QString poprzedni = poprzedniDzien(tekst);
    (void)dodajDni(v, size > 0 ? qint8(data[0]) : 0);

    // A real date (four-digit year, where the four-year rule and the calendar agree) steps as the calendar does.
    static const QRegularExpression wzor(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{2})/([0-9]{2})/([0-9]{4})")));
    const auto m = wzor.match(tekst);
    if (!m.hasMatch())
        return;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // Century years outside the 400-year rule are left out: 1900 divides by four but has no 29
    // February, while 2000 stays. The outer limits keep the neighbouring days within four-digit
    // years.
    if (!d.isValid() || d.year() <= 1000 || d.year() > 9998 || (d.year() % 100 == 0 && d.year() % 400 != 0))
        return;
    const QString format = QStringLiteral("dd/MM/yyyy");
    sprawdz(nastepny == d.addDays(1).toString(format), "the next day is the calendar's");
    sprawdz(poprzedni == d.addDays(-1).toString(format), "the day before is the calendar's");
}

#ifdef KOVREL_FUZZ_XML_PREVIEW
void zapewnijAplikacje()
{
    // An application made by the caller, or by an earlier input, is reused, as Qt allows only one
    // at a time.
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are static and outlast this call.
    static int argc = 1;
    static char nazwa[] = "kovrel_fuzz";
    static char* argv[] = {nazwa, nullptr};
    new QGuiApplication(argc, argv); // lives as long as the process
}

void xmlPreview(const std::uint8_t* data, std::size_t size)
{
    zapewnijAplikacje();
    XmlTreeModel::Tree d;
    QString blad;
    if (!XmlTreeModel::wczytaj(bajty(data, size), QFont(), 20, d, blad)) {
        sprawdz(!blad.isEmpty() && d.rozmiar() == 0, "a refused document says why and leaves no tree");
        return;
    }
    const int n = d.rozmiar();
    // Node 0 has no parent; the others each appear once in dzieci, hence n - 1 entries.
    // poczatekDzieci gives where a node's children start there. If node 0 has children 1 and 3,
    // and node 1 has child 2, dzieci is 1, 3, 2: node 3 has start 0 and row 1, and dzieci[1] is 3.
    sprawdz(n > 1 && d.rodzic.size() == size_t(n) && d.nazwa.size() == size_t(n) && d.wartosc.size() == size_t(n) &&
                d.wiersz.size() == size_t(n) && d.poczatekDzieci.size() == size_t(n) + 1 &&
                d.dzieci.size() == size_t(n) - 1,
            "the tree's arrays agree");
    for (int i = 1; i < n; ++i) {
        const int r = d.rodzic[size_t(i)];
        // Has to come before the next check, which uses r as an index. Parents with lower numbers
        // also rule out cycles.
        sprawdz(r >= 0 && r < i, "a parent comes before its children");
        sprawdz(d.dzieci[size_t(d.poczatekDzieci[size_t(r)] + d.wiersz[size_t(i)])] == i, "a node is its parent's row");
    }
    XmlTreeModel model;
    // The tree is moved away here, so from now on it is read through model.drzewo(), and the count
    // through n.
    model.ustaw(std::move(d));
    for (int i = 1; i < n; ++i) {
        const QModelIndex ix = model.indeksWezla(i);
        sprawdz(model.wezel(ix) == i, "a node's index leads back to it");
        sprawdz(model.wezel(model.parent(ix)) == model.drzewo().rodzic[size_t(i)],
                "a node's parent index is its parent");
        (void)model.data(ix, Qt::DisplayRole);
        (void)model.data(model.indeksWezla(i, XmlTreeModel::KolumnaWartosc), Qt::DisplayRole);
    }
}
#endif

void hostsimInvoice(const std::uint8_t* data, std::size_t size)
{
    const auto f = hostsim::readInvoice(bajty(data, size));
    // Checked one way only: a well-formed invoice may carry an error text as well.
    sprawdz(f.wellFormed || !f.error.isEmpty(), "a refused invoice says why");
}

// The invoice checks before sending: any bytes get an answer, never a crash, a hang or a fetch; the answer keeps
// its own rules (errors first, every finding worded and placed sensibly, a passing invoice without errors).
void invoiceCheck(const std::uint8_t* data, std::size_t size)
{
    // Built once per process and shared by later inputs, so the schema folder is not set up again
    // for each one.
    static const InvoiceChecker sprawdzacz = InvoiceChecker::dlaFolderu(QStringLiteral(KOVREL_FUZZ_SCHEMAS));
    const QByteArray b = bajty(data, size);
    for (int srodowisko : {0, 2}) {
        // The day is fixed so that a saved input gets the same answer whenever it is replayed.
        const InvoiceCheck w = sprawdzacz.sprawdzBajty(b, {srodowisko, QDate(2026, 6, 30)});
        sprawdz(w.rozmiar == b.size(), "the size is the input's");
        sprawdz(w.problemy.size() <= InvoiceChecker::kMaksProblemow + 8, "the findings are capped");
        bool ostrzezenia = false;
        int bledy = 0;
        for (const CheckProblem& p : w.problemy) {
            sprawdz(!p.tresc.isEmpty(), "every finding is worded");
            sprawdz(p.wiersz >= 0, "a line is never negative");
            sprawdz(p.sciezka.isEmpty() || p.sciezka.startsWith(QLatin1Char('/')), "a path starts at the root");
            if (p.waga == CheckProblem::Ostrzezenie) {
                ostrzezenia = true;
            } else {
                // The flag stays set after the first warning: error, error, warning is accepted
                // and counts two errors, while error, warning, error stops at the third finding.
                sprawdz(!ostrzezenia, "errors come before warnings");
                ++bledy;
            }
        }
        sprawdz(w.przechodzi() == (bledy == 0), "an invoice passes exactly when it has no error");
        // Read as "if it passes, then it is neither empty nor starts with a BOM"; a failing
        // invoice satisfies this at once.
        sprawdz(!w.przechodzi() || (!b.isEmpty() && !b.startsWith("\xEF\xBB\xBF")), "an empty file or a BOM fails");
    }
}

// What the verification codes read from an invoice file: a file is refused with a reason, or gives a seller's NIP, a
// valid day and the file's digest, from which a link without blanks is made.
void invoiceFacts(const std::uint8_t* data, std::size_t size)
{
    const QByteArray b = bajty(data, size);
    const auto f = InvoiceFacts::zPliku(b);
    if (!f) {
        sprawdz(!f.error().isEmpty(), "a refused invoice says why");
        return;
    }
    sprawdz(!f->nipSprzedawcy.isEmpty() && f->dataWystawienia.isValid(), "an accepted invoice has its NIP and day");
    // The digest covers the raw bytes, before any decoding, so even a changed line ending gives
    // another one.
    sprawdz(f->skrot == QCryptographicHash::hash(b, QCryptographicHash::Sha256), "the digest is of the bytes given");
    const QString link = linkFaktury(0, f->nipSprzedawcy, f->dataWystawienia, f->skrot);
    sprawdz(link.startsWith(adresKodowQr(0) + QStringLiteral("/invoice/")), "the link has its address");
}

// The names are the lookup keys for entry(), so renaming one breaks callers that ask for the old
// name.
constexpr FuzzEntry kEntries[] = {
    {"tagged_text", taggedText},
    {"file_decoding", fileDecoding},
    {"configuration", configuration},
    {"intake", intake},
    {"dates", dates},
#ifdef KOVREL_FUZZ_XML_PREVIEW
    {"xml_preview", xmlPreview},
#endif
    {"hostsim_invoice", hostsimInvoice},
    {"invoice_check", invoiceCheck},
    {"invoice_facts", invoiceFacts},
};

} // namespace

std::span<const FuzzEntry> entries()
{
    // The span refers to a static array, so it stays valid for the whole run.
    return kEntries;
}

// Matches the full name, case included, and gives nullptr for an unknown one, also for xml_preview
// when it is not built in; callers must test the result.
const FuzzEntry* entry(std::string_view name)
{
    for (const auto& e : kEntries)
        if (e.name == name)
            return &e;
    return nullptr;
}

} // namespace kovrel::fuzz
