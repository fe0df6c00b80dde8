/*
 * Checks the bytes of one invoice against what KSeF accepts and gathers the findings in an
 * InvoiceCheck. sprawdzPlik and sprawdzBajty both end in sprawdz, which goes from the size through
 * the encoding and a strict UTF-8 pass to the parser, the schema chosen by the root's namespace
 * and the rules a schema cannot express. A stage that leaves nothing usable ends the check there.
 * libxml2 reports through callbacks into a Collector, reached by a thread-local pointer while
 * parsing and by the user data while validating, and sprawdz moves its findings to the result
 * stage by stage. czytajKlucz shares just the decoder and the parser.
 */
#include "InvoiceChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace kovrel {

namespace {

// Everything a document may make the parser do is switched off: no network, no DTD loaded or applied, no entity
// substituted, no XInclude; line numbers past 65535 are kept.
constexpr int kOpcjeParsera = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC |
                              XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA;

const QString kNieXml = QStringLiteral("Dokument nie jest poprawnym dokumentem XML 1.0");

// A finding is an error unless the caller says otherwise; wiersz 0 and an empty path mean that no
// place is known.
CheckProblem problem(CheckProblem::Rule regula, QString tresc, int wiersz = 0, QString sciezka = {},
                     CheckProblem::Severity waga = CheckProblem::Blad)
{
    CheckProblem p;
    p.waga = waga;
    p.regula = regula;
    p.tresc = std::move(tresc);
    p.wiersz = wiersz;
    p.sciezka = std::move(sciezka);
    return p;
}

// The text is copied, so the result outlives the libxml2 tree it came from; a null pointer gives
// an empty string.
QString tekstUtf8(const xmlChar* s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// The element's path from the root, a position in brackets where a parent has several children of that name.
QString sciezkaWezla(xmlNodePtr n)
{
    // Text, comments and attributes have no path of their own: the nearest enclosing element
    // stands for them. A node outside the root element ends with an empty path.
    while (n && n->type != XML_ELEMENT_NODE)
        n = n->parent;
    QStringList czesci;
    for (; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
        QString nazwa = tekstUtf8(n->name);
        int pozycja = 0, ile = 0;
        // Siblings are compared by local name. The third of five FaWiersz elements in Fa gives
        // /Faktura/Fa/FaWiersz[3], while a single one gets no brackets. The whole sibling list is
        // walked even after n is found, because the total decides whether the position is shown.
        if (n->parent)
            for (xmlNodePtr s = n->parent->children; s; s = s->next)
                if (s->type == XML_ELEMENT_NODE && xmlStrEqual(s->name, n->name)) {
                    ++ile;
                    if (s == n)
                        pozycja = ile;
                }
        if (ile > 1)
            nazwa += QStringLiteral("[%1]").arg(pozycja);
        czesci.prepend(nazwa);
    }
    return czesci.isEmpty() ? QString() : QLatin1Char('/') + czesci.join(QLatin1Char('/'));
}

bool niezalecany(char32_t c)
{
    // U+0085 is left out of the first two ranges on purpose of the XML list itself. The last test
    // finds the two final characters of each plane from the first on: 0x1FFFE & 0xFFFE and 0x1FFFF
    // & 0xFFFE both give 0xFFFE. U+FFFE and U+FFFF lie below its lower bound, as XML 1.0 forbids
    // them outright.
    return (c >= 0x7F && c <= 0x84) || (c >= 0x86 && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) ||
           (c >= 0x1FFFE && (c & 0xFFFE) == 0xFFFE);
}

// Decodes UTF-8 strictly (no overlong forms, no surrogates, nothing past U+10FFFF). Calls the visitor with each
// character and the number of line breaks before it; answers the offset of the first bad byte, or -1.
qsizetype dekodujUtf8(const char* s, qsizetype n, const std::function<void(char32_t, int)>& znak)
{
    // Counts from zero, so a visitor that wants a line number adds the line on which the text
    // begins.
    int wiersze = 0;
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0;
        int dlugosc = 0;
        char32_t minimum = 0;
        // ASCII takes this short way and does not reach the visitor, U+007F excepted; a visitor
        // that needs other ASCII characters would not see them.
        if (b < 0x80) {
            if (b == '\n')
                ++wiersze;
            // Of ASCII only U+007F is discouraged.
            if (b == 0x7F && znak)
                znak(char32_t(b), wiersze);
            ++i;
            continue;
        }
        // The lead byte gives the length, the first bits and the smallest value that length may
        // encode. For C3 B3 that is 0x03 from the lead byte, then (0x03 << 6) | 0x33 = 0xF3, which
        // is "ó".
        if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            dlugosc = 2;
            minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            dlugosc = 3;
            minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            dlugosc = 4;
            minimum = 0x10000;
        } else {
            // A continuation byte with no lead byte before it, or a byte from F8 up.
            return i;
        }
        // A sequence cut off by the end of the data is bad at its lead byte; the test also keeps
        // the loop below within the buffer.
        if (i + dlugosc > n)
            return i;
        for (int k = 1; k < dlugosc; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return i;
            c = (c << 6) | (d & 0x3F);
        }
        // The bytes C0 AF decode to 0x2F, which is below the 0x80 a two-byte form must reach, so
        // they are refused as overlong.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return i;
        if (znak)
            znak(c, wiersze);
        i += dlugosc;
    }
    return -1;
}

int wierszBajtu(const QByteArray& b, qsizetype pozycja)
{
    // Lines count from 1. The position is held to the array's size, so an offset past the end
    // gives the last line.
    return int(QByteArrayView(b).first(qMin(pozycja, b.size())).count('\n')) + 1;
}

QString kodZnaku(char32_t c)
{
    // Pads to four digits and lets longer codes stand: 0x7F becomes U+007F, 0x1FFFE stays U+1FFFE.
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

bool dziesiecCyfr(const QString& t)
{
    // Compares with '0' to '9' rather than asking for a digit, since QChar::isDigit also accepts
    // the digits of other scripts.
    return t.size() == 10 && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// --- the parser's and the validator's findings ------------------------------------------------------------------

struct Collector
{
    // Holds the findings of the current stage. sprawdz empties it after moving them out, so the
    // limit in dodaj applies to each stage anew.
    QList<CheckProblem> problemy;
    // Findings dropped over the limit. Unlike problemy it is not reset between stages, so the
    // closing message of sprawdz can give their sum.
    int pominiete = 0;
    bool doctype = false;
    // The node of the validator's last reported finding, kept for comparing addresses.
    xmlNodePtr ostatniWezel = nullptr;
    bool bladParsera = false;

    void dodaj(CheckProblem p)
    {
        if (problemy.size() >= InvoiceChecker::kMaksProblemow)
            ++pominiete;
        else
            problemy.append(std::move(p));
    }
};

// Set by parsuj for the length of one parse, because the parser's callbacks get libxml2's context
// and not the collector. Each checking thread has its own, so parallel parses do not mix their
// findings.
thread_local Collector* t_zbieracz = nullptr;

QString opisBleduParsera(int kod)
{
    // Codes that mean the same to the user share a text. A code not listed here is shown as a
    // number, so the finding is not lost.
    switch (kod) {
    case XML_ERR_DOCUMENT_EMPTY:
        return QStringLiteral("dokument nie zawiera żadnego elementu");
    case XML_ERR_DOCUMENT_END:
        return QStringLiteral("po zamknięciu elementu głównego występuje dalsza treść");
    case XML_ERR_TAG_NAME_MISMATCH:
        return QStringLiteral("znacznik zamykający nie odpowiada otwartemu elementowi");
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LTSLASH_REQUIRED:
        return QStringLiteral("element nie został zamknięty");
    case XML_ERR_GT_REQUIRED:
        return QStringLiteral("brak znaku „>” kończącego znacznik");
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        return QStringLiteral("niepoprawnie zapisany atrybut");
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return QStringLiteral("atrybut powtórzony w tym samym elemencie");
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return QStringLiteral("odwołanie do nieznanej encji (znak „&” trzeba zapisać jako &amp;)");
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
        return QStringLiteral("znak niedozwolony w XML 1.0");
    case XML_ERR_RESERVED_XML_NAME:
        return QStringLiteral("deklaracja XML może stać tylko na samym początku pliku");
    case XML_ERR_NAME_REQUIRED:
        return QStringLiteral("niepoprawnie zapisany znacznik");
    case XML_ERR_COMMENT_NOT_FINISHED:
        return QStringLiteral("niezamknięty komentarz");
    case XML_ERR_CDATA_NOT_FINISHED:
        return QStringLiteral("niezamknięta sekcja CDATA");
    case XML_ERR_PI_NOT_FINISHED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
        return QStringLiteral("niezamknięta deklaracja lub instrukcja");
    case XML_ERR_MISPLACED_CDATA_END:
        return QStringLiteral("ciąg „]]>” w treści elementu");
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
        return QStringLiteral("prefiks przestrzeni nazw bez deklaracji");
    case XML_WAR_NS_URI:
    case XML_WAR_NS_URI_RELATIVE:
        return QStringLiteral("nazwa przestrzeni nazw nie jest poprawnym adresem URI");
    case XML_NS_ERR_QNAME:
        return QStringLiteral("niepoprawna nazwa kwalifikowana");
    case XML_ERR_HYPHEN_IN_COMMENT:
        return QStringLiteral("ciąg „--” wewnątrz komentarza");
    case XML_ERR_VERSION_MISSING:
        return QStringLiteral("deklaracja XML bez wersji");
    default:
        return QStringLiteral("błąd składni (kod parsera %1)").arg(kod);
    }
}

void bladParsera(void*, xmlErrorPtr e)
{
    Collector* z = t_zbieracz;
    // Warnings are passed over, and so is whatever the parser reports once a DOCTYPE has been
    // found, as that finding already explains why reading ended.
    if (!z || !e || e->level < XML_ERR_ERROR || z->doctype)
        return;
    // After the first fatal error the parser has stopped making sense of the rest.
    if (z->bladParsera)
        return;
    // An error below the fatal level leaves the flag down, so further ones are still taken.
    z->bladParsera = e->level == XML_ERR_FATAL;
    QString sciezka;
    // The parser's current node is the element open at the moment of the error, which gives the
    // finding its path even though the tree is unfinished.
    if (auto* ctxt = static_cast<xmlParserCtxtPtr>(e->ctxt))
        sciezka = sciezkaWezla(ctxt->node);
    z->dodaj(problem(CheckProblem::Xml, kNieXml + QStringLiteral(": ") + opisBleduParsera(e->code) + QLatin1Char('.'),
                     e->line, sciezka));
}

void przyDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (Collector* z = t_zbieracz) {
        // Raised before the parser is stopped, so that bladParsera ignores errors that follow from
        // the stop. parsuj also refuses the document by this flag.
        z->doctype = true;
        z->dodaj(
            problem(CheckProblem::Xml,
                    QStringLiteral("Dokument zawiera deklarację DOCTYPE; faktura KSeF nie może mieć definicji typu "
                                   "dokumentu ani deklaracji encji (plik nie został dalej odczytany)."),
                    ctxt->input ? ctxt->input->line : 0));
    }
    xmlStopParser(ctxt);
}

// libxml2's validity messages, named after the element, turned into Polish.
struct Translation
{
    const char* wzor;
    const char* tresc; // %1 element, %2… the captures
};

// The patterns are tried on the message after przetlumacz has removed the namespaces and cut off
// the "Element '…':" heading, so they must not expect either. Each is anchored at both ends and
// depends on libxml2's exact wording; a message that fits none is shown untranslated within a
// Polish sentence.
constexpr std::array kTlumaczenia{
    Translation{R"(^This element is not expected\. Expected is (?:one of )?\( (.*) \)\.$)",
                "Element %1 nie może stać w tym miejscu; oczekiwano: %2."},
    Translation{R"(^This element is not expected\.$)", "Element %1 nie może stać w tym miejscu."},
    Translation{R"(^Missing child element\(s\)\. Expected is (?:one of )?\( (.*) \)\.$)",
                "W elemencie %1 brakuje wymaganego elementu: %2."},
    Translation{R"(^'(.*)' is not a valid value of the (?:atomic|union|list) type '(.*)'\.$)",
                "Wartość „%2” elementu %1 nie jest poprawną wartością typu %3."},
    Translation{R"(^\[facet 'pattern'\] The value '(.*)' is not accepted by the pattern '(.*)'\.$)",
                "Wartość „%2” elementu %1 nie ma wymaganej postaci (wzorzec %3)."},
    Translation{R"(^\[facet 'enumeration'\] The value '(.*)' is not an element of the set \{(.*)\}\.$)",
                "Wartość „%2” elementu %1 nie należy do dozwolonych: %3."},
    Translation{
        R"(^\[facet 'maxLength'\] The value '?(.*?)'? has a length of '(\d+)'; this exceeds the allowed maximum length of '(\d+)'\.$)",
        "Wartość elementu %1 jest za długa: %3 znaków, dozwolone najwyżej %4."},
    Translation{
        R"(^\[facet 'minLength'\] The value '?(.*?)'? has a length of '(\d+)'; this underruns the allowed minimum length of '(\d+)'\.$)",
        "Wartość elementu %1 jest za krótka: %3 znaków, wymagane co najmniej %4."},
    Translation{
        R"(^\[facet 'length'\] The value '?(.*?)'? has a length of '(\d+)'; this differs from the allowed length of '(\d+)'\.$)",
        "Wartość elementu %1 ma %3 znaków, wymagane dokładnie %4."},
    Translation{R"(^\[facet 'minInclusive'\] The value '(.*)' is less than the minimum value allowed \('(.*)'\)\.$)",
                "Wartość %2 elementu %1 jest mniejsza od najmniejszej dozwolonej (%3)."},
    Translation{R"(^\[facet 'maxInclusive'\] The value '(.*)' is greater than the maximum value allowed \('(.*)'\)\.$)",
                "Wartość %2 elementu %1 jest większa od największej dozwolonej (%3)."},
    Translation{R"(^\[facet 'minExclusive'\] The value '(.*)' must be greater than '(.*)'\.$)",
                "Wartość %2 elementu %1 musi być większa od %3."},
    Translation{R"(^\[facet 'maxExclusive'\] The value '(.*)' must be less than '(.*)'\.$)",
                "Wartość %2 elementu %1 musi być mniejsza od %3."},
    Translation{R"(^\[facet 'totalDigits'\] The value '(.*)' has more digits than are allowed \('(.*)'\)\.$)",
                "Wartość %2 elementu %1 ma za dużo cyfr (dozwolone najwyżej %3)."},
    Translation{
        R"(^\[facet 'fractionDigits'\] The value '(.*)' has more fractional digits than are allowed \('(.*)'\)\.$)",
        "Wartość %2 elementu %1 ma za dużo cyfr po przecinku (dozwolone najwyżej %3)."},
    Translation{R"(^The attribute '(.*)' is not allowed\.$)", "Atrybut %2 elementu %1 jest niedozwolony."},
    Translation{R"(^The attribute '(.*)' is required but missing\.$)", "Brak wymaganego atrybutu %2 elementu %1."},
    Translation{R"(^The value '(.*)' does not match the fixed value constraint '(.*)'\.$)",
                "Wartość „%2” w elemencie %1 różni się od wymaganej „%3”."},
    Translation{R"(^The element content is not equal to the fixed value '?(.*?)'?\.$)",
                "Treść elementu %1 różni się od wymaganej „%2”."},
    Translation{
        R"(^Character content other than whitespace is not allowed because the content type is 'element-only'\.$)",
        "Element %1 może zawierać tylko elementy, nie tekst."},
    Translation{R"(^Element content is not allowed, because the content type is a simple type definition\.$)",
                "Element %1 może zawierać tylko wartość, nie elementy."},
    Translation{R"(^No matching global declaration available for the validation root\.$)",
                "Element główny %1 nie jest zadeklarowany w schemacie."},
};

// What bladWalidacji gets as its user data: where to put the findings and the name of the form to
// mention in them.
struct Validation
{
    Collector* zbieracz = nullptr;
    QString formularz;
};

QString przetlumacz(const QString& komunikat)
{
    // Shared by the checking threads (Qt guards an expression's one compilation itself): a thread_local with a
    // destructor can crash a MinGW build as its thread ends (GCC bug 80816).
    static const QRegularExpression przestrzenie(QStringLiteral(R"(\{[A-Za-z][A-Za-z0-9+.-]*:[^}'\s]*\})"));
    static const QRegularExpression naglowek(QStringLiteral(R"(^Element '([^']*)'(?:, attribute '([^']*)')?: (.*)$)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // Built once, in the order of kTlumaczenia: entry i here belongs to translation i there.
    static const auto wzory = [] {
        std::vector<QRegularExpression> w;
        for (const Translation& t : kTlumaczenia)
            w.emplace_back(QString::fromUtf8(t.wzor), QRegularExpression::DotMatchesEverythingOption);
        return w;
    }();
    QString tekst = komunikat.trimmed();
    // Removes namespace names in braces, so "'{urn:a}P_1'" becomes "'P_1'". This has to come
    // before the matching, both for the element's name and for the lists of expected elements.
    tekst.remove(przestrzenie);
    const QRegularExpressionMatch n = naglowek.match(tekst);
    // A message without the usual heading names no element, so it is passed on whole.
    if (!n.hasMatch())
        return QStringLiteral("Dokument niezgodny ze schematem (komunikat walidatora: %1).").arg(tekst);
    // When the heading names an attribute too, it is added to the element, as in "KodFormularza
    // (atrybut wersjaSchemy)".
    QString element = n.captured(1);
    if (!n.captured(2).isEmpty())
        element += QStringLiteral(" (atrybut ") + n.captured(2) + QLatin1Char(')');
    const QString szczegol = n.captured(3).trimmed();
    for (size_t i = 0; i < kTlumaczenia.size(); ++i) {
        const QRegularExpressionMatch m = wzory[i].match(szczegol);
        if (!m.hasMatch())
            continue;
        QString wynik = QString::fromUtf8(kTlumaczenia[i].tresc).arg(element);
        for (int k = 1; k <= m.lastCapturedIndex(); ++k)
            wynik = wynik.arg(m.captured(k));
        return wynik;
    }
    return QStringLiteral("Element %1 niezgodny ze schematem (komunikat walidatora: %2).").arg(element, szczegol);
}

void bladWalidacji(void* dane, xmlErrorPtr e)
{
    auto* w = static_cast<Validation*>(dane);
    if (!w || !e || e->level < XML_ERR_ERROR)
        return;
    // The node is compared by address with that of the previous finding. Two different faults of
    // one element are both kept, since just the general type error is dropped as a repeat; when it
    // comes first for a node, it is reported.
    auto* wezel = static_cast<xmlNodePtr>(e->node);
    // A facet's complaint is followed by the type's about the same value: one finding is enough.
    if (wezel && wezel == w->zbieracz->ostatniWezel && e->code == XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1)
        return;
    w->zbieracz->ostatniWezel = wezel;
    const QString opis = QStringLiteral("Niezgodność ze schematem %1: ").arg(w->formularz) +
                         przetlumacz(QString::fromUtf8(e->message ? e->message : ""));
    w->zbieracz->dodaj(problem(CheckProblem::Schemat, opis, e->line, wezel ? sciezkaWezla(wezel) : QString()));
}

// --- reading the document -----------------------------------------------------------------------------------

struct ParsedDocument
{
    // Owns the tree and frees it on each way out of the caller. It must not be copied, or the same
    // tree would be freed twice; nodes taken from it are valid no longer than this object.
    xmlDocPtr doc = nullptr;
    ~ParsedDocument()
    {
        if (doc)
            xmlFreeDoc(doc);
    }
};

// Parses UTF-8 bytes with every outside resource refused; the findings go to the collector. A DOCTYPE stops the
// parser at once, so no entity is ever declared, let alone expanded.
xmlDocPtr parsuj(const char* dane, qsizetype n, Collector& z)
{
    // The library is prepared before its first use here. The caller must keep the bytes in place
    // during the call and owns the returned tree; null means the document was refused.
    InvoiceSchemas::przygotujBiblioteke();
    t_zbieracz = &z;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(dane, int(n));
    if (!ctxt) {
        t_zbieracz = nullptr;
        z.dodaj(problem(CheckProblem::Xml, kNieXml + QStringLiteral(": nie można rozpocząć odczytu.")));
        return nullptr;
    }
    // The options come before the handlers below, because xmlCtxtUseOptions changes the handler
    // table itself, for XML_PARSE_NOCDATA among others.
    xmlCtxtUseOptions(ctxt, kOpcjeParsera);
    // Replacing the default handler also means that libxml2 builds no DTD for the document:
    // przyDoctype records the finding and stops.
    ctxt->sax->internalSubset = przyDoctype;
    ctxt->sax->externalSubset = nullptr;
    ctxt->sax->serror = bladParsera;
    ctxt->sax->resolveEntity = nullptr;
    xmlParseDocument(ctxt);
    // The tree is taken out of the context, which is freed below while the document lives on.
    xmlDocPtr doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    // A document can be well formed and still break the namespace rules, for example with an
    // undeclared prefix. That is refused as well, since the form is chosen by namespace.
    const bool poprawny = ctxt->wellFormed && ctxt->nsWellFormed && !z.doctype;
    xmlFreeParserCtxt(ctxt);
    // Cleared before z can go out of scope in the caller, so no later parser error on this thread
    // reaches a dead collector.
    t_zbieracz = nullptr;
    if (!poprawny) {
        // Makes sure a refused document has a finding even when the parser gave no message;
        // without it the invoice would seem to pass. For a DOCTYPE przyDoctype has already spoken.
        if (z.problemy.isEmpty() && !z.doctype)
            z.dodaj(problem(CheckProblem::Xml, kNieXml + QLatin1Char('.')));
        // A refused document may still have a partial tree, which nobody else would free.
        if (doc)
            xmlFreeDoc(doc);
        return nullptr;
    }
    return doc;
}

xmlNodePtr dziecko(xmlNodePtr n, const char* nazwa)
{
    // Compares local names and not namespaces, so it also works on a document in the wrong
    // namespace. The first match is taken, and a null node gives null.
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>(nazwa)))
            return c;
    return nullptr;
}

xmlNodePtr sciezka(xmlNodePtr n, std::initializer_list<const char*> nazwy)
{
    // A missing step makes n null and the later steps keep it so; callers can ask for a deep path
    // without testing each level.
    for (const char* nazwa : nazwy)
        n = dziecko(n, nazwa);
    return n;
}

QString tresc(xmlNodePtr n)
{
    if (!n)
        return {};
    // The content includes the text of nested elements. libxml2 allocates the string, so it goes
    // back through xmlFree once copied. Trimming here lets "\n 1 " count as "1" in the comparisons
    // that follow.
    xmlChar* t = xmlNodeGetContent(n);
    QString wynik = tekstUtf8(t).trimmed();
    xmlFree(t);
    return wynik;
}

QString atrybut(xmlNodePtr n, const char* nazwa)
{
    if (!n)
        return {};
    // Like the content in tresc this is a copy to be freed, but the value is not trimmed.
    xmlChar* t = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nazwa));
    QString wynik = tekstUtf8(t);
    xmlFree(t);
    return wynik;
}

// Whom the invoice names as issuing it on the seller's behalf, for the message; empty when nobody: self-billing
// (P_17), an authorised body or tax representative (PodmiotUpowazniony), or a Podmiot3 in the role of the issuer, a
// local-government unit issuing or a VAT group member issuing (Rola 5, 7, 9).
QString wystawcaWImieniuSprzedawcy(xmlNodePtr korzen)
{
    // The first sign found is the one named in the message, so an invoice with P_17 set to 1 is
    // described as self-billing even when it has a PodmiotUpowazniony.
    if (tresc(sciezka(korzen, {"Fa", "Adnotacje", "P_17"})) == QLatin1String("1"))
        return QStringLiteral("samofakturowanie, P_17");
    if (dziecko(korzen, "PodmiotUpowazniony"))
        return QStringLiteral("PodmiotUpowazniony");
    for (xmlNodePtr c = korzen ? korzen->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || !xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>("Podmiot3")))
            continue;
        const QString rola = tresc(dziecko(c, "Rola"));
        // Podmiot3 may occur several times; one in another role is passed over and the search goes
        // on.
        if (rola == QLatin1String("5") || rola == QLatin1String("7") || rola == QLatin1String("9"))
            return QStringLiteral("Podmiot3, Rola %1").arg(rola);
    }
    return {};
}

InvoiceKey kluczDokumentu(xmlNodePtr korzen)
{
    // A missing element gives an empty part. The key is read even from a document that failed the
    // schema, and whoever compares keys has to ask first whether it is complete.
    InvoiceKey k;
    k.nipSprzedawcy = tresc(sciezka(korzen, {"Podmiot1", "DaneIdentyfikacyjne", "NIP"}));
    k.rodzaj = tresc(sciezka(korzen, {"Fa", "RodzajFaktury"}));
    k.numer = tresc(sciezka(korzen, {"Fa", "P_2"}));
    return k;
}

// Visits every node of the document in order, without recursion.
template <typename F> void kazdyWezel(xmlNodePtr n, F&& f)
{
    // The visitor sees an element before its children and must not remove the node it is given, as
    // the next step starts from it.
    while (n) {
        f(n);
        // Goes down into elements alone, so the content behind an entity reference is not visited.
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        // Climbs to the nearest ancestor that has a following sibling. After the last node the
        // climb ends above the document, n becomes null and the walk is over.
        while (n && !n->next)
            n = n->parent;
        if (n)
            n = n->next;
    }
}

void szukajNiezalecanych(const xmlChar* s, int wiersz, const QString& sciezkaWezla, const char* gdzie, Collector& z)
{
    if (!s)
        return;
    const auto* t = reinterpret_cast<const char*>(s);
    dekodujUtf8(t, qsizetype(strlen(t)), [&](char32_t c, int wiersze) {
        if (!niezalecany(c))
            return;
        z.dodaj(problem(CheckProblem::NiezalecanyZnak,
                        QStringLiteral("Niezalecany znak %1 %2; KSeF nie przyjmuje znaków z zakresów wskazanych "
                                       "w specyfikacji XML.")
                            .arg(kodZnaku(c), QString::fromUtf8(gdzie)),
                        wiersz + wiersze, sciezkaWezla));
    });
}

void sprawdzWezly(xmlDocPtr doc, bool znaki, bool instrukcje, Collector& z)
{
    // Starts from the document's children and not from the root element, so instructions and
    // comments before and after the root are visited too.
    kazdyWezel(doc->children, [&](xmlNodePtr n) {
        const int wiersz = int(xmlGetLineNo(n));
        switch (n->type) {
        case XML_PI_NODE:
            if (instrukcje)
                z.dodaj(problem(CheckProblem::InstrukcjaPrzetwarzania,
                                QStringLiteral("Instrukcja przetwarzania <?%1 …?>; KSeF nie przyjmuje faktur z "
                                               "instrukcjami przetwarzania.")
                                    .arg(tekstUtf8(n->name)),
                                wiersz, sciezkaWezla(n->parent)));
            break;
        case XML_ELEMENT_NODE:
            if (znaki) {
                szukajNiezalecanych(n->name, wiersz, sciezkaWezla(n), "w nazwie elementu", z);
                for (xmlAttrPtr a = n->properties; a; a = a->next) {
                    szukajNiezalecanych(a->name, wiersz, sciezkaWezla(n), "w nazwie atrybutu", z);
                    if (a->children)
                        szukajNiezalecanych(a->children->content, wiersz, sciezkaWezla(n), "w wartości atrybutu", z);
                }
            }
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
            if (znaki) {
                // Text counts its lines from its element's line, a comment from its own. When the
                // element's line is not known, the node's own is used.
                const int start = n->parent && n->type != XML_COMMENT_NODE ? int(xmlGetLineNo(n->parent)) : wiersz;
                szukajNiezalecanych(n->content, start > 0 ? start : wiersz, sciezkaWezla(n->parent),
                                    n->type == XML_COMMENT_NODE ? "w komentarzu" : "w treści elementu", z);
            }
            break;
        default:
            break;
        }
    });
}

bool prologMowiOKodowaniu(const QByteArray& b, QString& kodowanie, QString& wersja)
{
    // The sixth character must be white space; otherwise an instruction such as <?xml-stylesheet
    // would be read as the XML declaration.
    if (!b.startsWith("<?xml") || b.size() < 6 || !QChar::isSpace(uchar(b.at(5))))
        return false;
    const qsizetype koniec = b.indexOf("?>");
    // Looks for the end within the first 1024 bytes, so a file with no proper end to its
    // declaration is not turned into one long string. The parser reports what is wrong with it.
    if (koniec < 0 || koniec > 1024)
        return false;
    // The bytes have not been checked as UTF-8 yet; Latin-1 turns each into a character and cannot
    // fail.
    const QString deklaracja = QString::fromLatin1(b.left(koniec));
    // Shared by the checking threads, for the reason in przetlumacz.
    static const QRegularExpression wzorKodowania(QStringLiteral(R"(encoding\s*=\s*(["'])(.*?)\1)"));
    static const QRegularExpression wzorWersji(QStringLiteral(R"(version\s*=\s*(["'])(.*?)\1)"));
    // The closing quote must be of the same kind as the opening one. A part not declared leaves
    // its argument as it was, and the answer is true whenever there is a declaration, even one
    // that gives neither.
    if (auto m = wzorKodowania.match(deklaracja); m.hasMatch())
        kodowanie = m.captured(2);
    if (auto m = wzorWersji.match(deklaracja); m.hasMatch())
        wersja = m.captured(2);
    return true;
}

} // namespace

InvoiceChecker::InvoiceChecker(std::shared_ptr<const InvoiceSchemas> schematy, QString bladSchematow)
    : m_schematy(std::move(schematy)), m_bladSchematow(std::move(bladSchematow))
{
}

InvoiceChecker InvoiceChecker::dlaFolderu(const QString& folderSchematow)
{
    // Schemas that cannot be loaded do not prevent the checker from being made: it keeps the
    // reason and reports it for each document that parses, and the other rules still apply.
    auto wynik = InvoiceSchemas::wspolne(folderSchematow);
    if (!wynik)
        return InvoiceChecker(nullptr, wynik.error());
    return InvoiceChecker(wynik.value());
}

bool InvoiceChecker::poprawnyNip(const QString& nip)
{
    // The check digit is the weighted sum of the first nine digits modulo 11. For ten ones the sum
    // is 45 and 45 % 11 = 1, which equals the last digit, so the number is correct; with 2 at the
    // end it is not.
    static constexpr int kWagi[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    if (nip.size() != 10)
        return false;
    int suma = 0;
    // The second test limits isDigit to ASCII, which the subtraction of '0' below relies on.
    for (int i = 0; i < 10; ++i)
        if (!nip.at(i).isDigit() || nip.at(i).unicode() > u'9')
            return false;
    for (int i = 0; i < 9; ++i)
        suma += kWagi[i] * (nip.at(i).unicode() - u'0');
    const int kontrolna = suma % 11;
    // A remainder of 10 has no digit to stand for it, so such a number is never correct.
    return kontrolna != 10 && kontrolna == nip.at(9).unicode() - u'0';
}

InvoiceCheck InvoiceChecker::sprawdzPlik(const QString& sciezkaPliku, const Context& kontekst) const
{
    InvoiceCheck wynik;
    wynik.plik = sciezkaPliku;
    const QFileInfo info(sciezkaPliku);
    QFile plik(sciezkaPliku);
    // A directory or a file that cannot be opened keeps rozmiar at -1, which tells it from an
    // empty file, whose size is 0.
    if (!info.isFile() || !plik.open(QIODevice::ReadOnly)) {
        wynik.dodaj(problem(
            CheckProblem::Xml,
            QStringLiteral("Nie można odczytać pliku faktury %1.").arg(QDir::toNativeSeparators(sciezkaPliku))));
        return wynik;
    }
    wynik.zmieniony = info.lastModified();
    // The size decides before a byte is read: a file over the limit is never loaded.
    const qint64 rozmiar = plik.size();
    if (rozmiar > kLimitZZalacznikami) {
        wynik.rozmiar = rozmiar;
        wynik.dodaj(problem(CheckProblem::Rozmiar,
                            QStringLiteral("Plik faktury ma %1 bajtów; KSeF przyjmuje najwyżej %2 bajtów (z "
                                           "załącznikami), %3 bez załączników. Plik nie został sprawdzony dalej.")
                                .arg(rozmiar)
                                .arg(kLimitZZalacznikami)
                                .arg(kLimitBezZalacznikow)));
        return wynik;
    }
    // A file that grows meanwhile is read no further than the limit allows.
    const QByteArray bajty = plik.read(kLimitZZalacznikami + 1);
    // One byte more than the limit was asked for: if the file grew after its size was taken,
    // sprawdz sees that byte and refuses the file instead of checking a cut-off part of it.
    sprawdz(bajty, kontekst, wynik);
    return wynik;
}

InvoiceCheck InvoiceChecker::sprawdzBajty(const QByteArray& bajty, const Context& kontekst) const
{
    // The bytes come from no file, so plik and zmieniony stay empty.
    InvoiceCheck wynik;
    sprawdz(bajty, kontekst, wynik);
    return wynik;
}

void InvoiceChecker::sprawdz(const QByteArray& wszystkie, const Context& kontekst, InvoiceCheck& wynik) const
{
    // The size as delivered, a byte order mark included; the limit for invoices without
    // attachments is tested on it at the end.
    wynik.rozmiar = wszystkie.size();
    if (wszystkie.isEmpty()) {
        wynik.dodaj(problem(CheckProblem::Xml, QStringLiteral("Plik faktury jest pusty.")));
        return;
    }
    if (wszystkie.size() > kLimitZZalacznikami) {
        wynik.dodaj(problem(CheckProblem::Rozmiar, QStringLiteral("Plik faktury ma ponad %1 bajtów; KSeF przyjmuje "
                                                                  "najwyżej %1 bajtów (z załącznikami).")
                                                       .arg(kLimitZZalacznikami)));
        return;
    }
    // Shares the caller's data; removing the mark below makes a copy and leaves the original
    // alone.
    QByteArray bajty = wszystkie;
    if (bajty.startsWith("\xEF\xBB\xBF")) {
        // An error, but not the end: the mark is cut off and the rest is checked, so the user sees
        // the other faults in the same run.
        wynik.dodaj(problem(CheckProblem::Kodowanie,
                            QStringLiteral("Plik zaczyna się znacznikiem kolejności bajtów (BOM: EF BB BF); KSeF "
                                           "przyjmuje tylko UTF-8 bez BOM."),
                            1));
        bajty.remove(0, 3);
    } else if (bajty.startsWith("\xFF\xFE") || bajty.startsWith("\xFE\xFF")) {
        wynik.dodaj(problem(CheckProblem::Kodowanie,
                            QStringLiteral("Plik jest zapisany w UTF-16 (znacznik BOM na początku); KSeF przyjmuje "
                                           "tylko UTF-8 bez BOM."),
                            1));
        // Nothing further can be read from UTF-16 here, as each later step expects UTF-8 bytes.
        return;
    }
    QString kodowanie, wersja;
    if (prologMowiOKodowaniu(bajty, kodowanie, wersja)) {
        // A wrong declaration is recorded and the check goes on, because the parser is told to
        // ignore the declared encoding. "utf-8" in small letters is accepted.
        if (!kodowanie.isEmpty() && kodowanie.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
            wynik.dodaj(problem(CheckProblem::Prolog,
                                QStringLiteral("Prolog XML deklaruje kodowanie „%1”; KSeF przyjmuje tylko pliki "
                                               "w UTF-8 (prolog może go nie podawać albo musi podawać UTF-8).")
                                    .arg(kodowanie),
                                1));
        if (!wersja.isEmpty() && wersja != QLatin1String("1.0"))
            wynik.dodaj(problem(
                CheckProblem::Xml,
                QStringLiteral("Prolog XML deklaruje wersję XML „%1”; KSeF przyjmuje XML 1.0.").arg(wersja), 1));
    }
    // One pass both validates the bytes and remembers the first discouraged character. Whether
    // there is one decides if the tree has to be searched, and its place serves when that search
    // does not find it.
    bool saNiezalecane = false;
    char32_t pierwszyNiezalecany = 0;
    int wierszNiezalecanego = 0;
    const qsizetype zly = dekodujUtf8(bajty.constData(), bajty.size(), [&](char32_t c, int wiersze) {
        if (niezalecany(c) && !saNiezalecane) {
            saNiezalecane = true;
            pierwszyNiezalecany = c;
            wierszNiezalecanego = wiersze + 1;
        }
    });
    // Ends before the parser is started, so parsuj gets strictly valid UTF-8 from here.
    if (zly >= 0) {
        wynik.dodaj(problem(
            CheckProblem::Kodowanie,
            QStringLiteral("Plik nie jest poprawnym tekstem UTF-8: bajt 0x%1 nie tworzy znaku UTF-8 "
                           "(plik zapisano w innym kodowaniu?).")
                .arg(QString::number(uint(uchar(bajty.at(zly))), 16).toUpper().rightJustified(2, QLatin1Char('0'))),
            wierszBajtu(bajty, zly)));
        return;
    }

    Collector z;
    ParsedDocument dokument;
    dokument.doc = parsuj(bajty.constData(), bajty.size(), z);
    // Moves the findings through InvoiceCheck::dodaj, which sorts them by severity. Clearing the
    // list matters too: the test for an empty collector after the validation must see that stage's
    // findings alone.
    auto przepisz = [&] {
        for (CheckProblem& p : z.problemy)
            wynik.dodaj(std::move(p));
        z.problemy.clear();
    };
    if (!dokument.doc) {
        przepisz();
        return;
    }
    xmlDocPtr doc = dokument.doc;
    xmlNodePtr korzen = xmlDocGetRootElement(doc);
    // A quick search of the bytes, starting past the declaration's own "<?". It can also hit the
    // same two characters inside a comment or CDATA, so a hit merely starts the walk, and a
    // finding is made for real instruction nodes.
    const bool instrukcje = bajty.indexOf("<?", bajty.startsWith("<?xml") ? 2 : 0) >= 0;
    if (saNiezalecane || instrukcje)
        sprawdzWezly(doc, saNiezalecane, instrukcje, z);
    // A character the walk over the tree does not reach (in a namespace's name, say) is still found.
    if (saNiezalecane && std::none_of(z.problemy.begin(), z.problemy.end(),
                                      [](const CheckProblem& p) { return p.regula == CheckProblem::NiezalecanyZnak; }))
        z.dodaj(problem(CheckProblem::NiezalecanyZnak,
                        QStringLiteral("Niezalecany znak %1; KSeF nie przyjmuje znaków z zakresów wskazanych w "
                                       "specyfikacji XML.")
                            .arg(kodZnaku(pierwszyNiezalecany)),
                        wierszNiezalecanego));
    przepisz();

    // The form: by the root's namespace, which also decides the schema.
    const QString przestrzen = korzen && korzen->ns ? tekstUtf8(korzen->ns->href) : QString();
    // Null both without schemas and for a namespace that no form has; the branches below tell the
    // two apart.
    const InvoiceSchemas::Form* formularz = m_schematy ? m_schematy->formularz(przestrzen) : nullptr;
    if (!m_schematy) {
        wynik.dodaj(
            problem(CheckProblem::Schematy,
                    QStringLiteral("Nie można sprawdzić zgodności ze schematem KSeF: %1").arg(m_bladSchematow)));
    } else if (!korzen || !xmlStrEqual(korzen->name, reinterpret_cast<const xmlChar*>("Faktura")) || !formularz) {
        // When the header names a known form although the namespace is another, the message adds
        // the namespace that form declares, which points to the likely cause.
        const QString kod = atrybut(sciezka(korzen, {"Naglowek", "KodFormularza"}), "kodSystemowy");
        QString opis = QStringLiteral("Dokument nie jest fakturą FA(3) ani FA(2): element główny %1 w przestrzeni "
                                      "nazw „%2”.")
                           .arg(korzen ? tekstUtf8(korzen->name) : QString(), przestrzen);
        for (const InvoiceSchemas::Form& f : m_schematy->formularze())
            if (kod == f.kodSystemowy)
                opis += QStringLiteral(" Formularz %1 deklaruje przestrzeń nazw %2.").arg(f.nazwa, f.przestrzen);
        wynik.dodaj(problem(CheckProblem::Schemat, opis, korzen ? int(xmlGetLineNo(korzen)) : 0, sciezkaWezla(korzen)));
    } else {
        // The validator's callback keeps a pointer to this, so it has to live until the validation
        // ends.
        Validation w{&z, formularz->nazwa};
        // The compiled schema is shared by the checking threads; the state of one validation is in
        // this context, made for each document.
        xmlSchemaValidCtxtPtr walidator = xmlSchemaNewValidCtxt(formularz->schemat);
        if (walidator) {
            xmlSchemaSetValidStructuredErrors(walidator, bladWalidacji, &w);
            const int wynikWalidacji = xmlSchemaValidateDoc(walidator, doc);
            xmlSchemaFreeValidCtxt(walidator);
            // The validator's verdict counts even when no message reached the collector, so a
            // document it refused cannot pass.
            if (wynikWalidacji != 0 && z.problemy.isEmpty())
                z.dodaj(problem(CheckProblem::Schemat,
                                QStringLiteral("Dokument niezgodny ze schematem %1.").arg(formularz->nazwa)));
        }
        przepisz();
    }

    // What the schema cannot say.
    wynik.klucz = kluczDokumentu(korzen);
    // From here on elements may be missing, as the document need not have passed the schema. The
    // helpers answer null or empty text for these, and the rules below then do not apply.
    xmlNodePtr p1 = sciezka(korzen, {"Fa", "P_1"});
    wynik.dataWystawienia = tresc(p1);
    // An unreadable date is invalid and is not reported here. Today's date itself is accepted, and
    // a context without a valid date turns the test off.
    const QDate data = QDate::fromString(wynik.dataWystawienia, Qt::ISODate);
    if (data.isValid() && kontekst.dzisiaj.isValid() && data > kontekst.dzisiaj)
        wynik.dodaj(problem(CheckProblem::DataWystawienia,
                            QStringLiteral("Data wystawienia P_1 (%1) jest późniejsza niż dzisiejsza (%2); KSeF nie "
                                           "przyjmuje faktur z datą wystawienia z przyszłości.")
                                .arg(data.toString(Qt::ISODate), kontekst.dzisiaj.toString(Qt::ISODate)),
                            int(xmlGetLineNo(p1)), sciezkaWezla(p1)));

    // KSeF takes an invoice in its seller's context: "Wysłanie faktury do KSeF wymaga posiadania odpowiednich
    // uprawnień do jej wystawienia w kontekście danego podmiotu" (Weryfikacja faktury, data/ksef/docs), and it checks
    // "czy kontekst (ContextIdentifier) ma prawo do wystawiania faktury dla danego NIP-u sprzedawcy (Podmiot1
    // faktury)" (Kody QR, "Zgodność kontekstu i NIP sprzedawcy"); it refuses one it has no right for with 410. Another
    // seller is the company's right only when it issues on that seller's behalf, which the invoice then says: then
    // the user is only told.
    if (dziesiecCyfr(kontekst.nipFirmy) && !wynik.klucz.nipSprzedawcy.isEmpty() &&
        wynik.klucz.nipSprzedawcy != kontekst.nipFirmy) {
        // The key's seller number was read from this same element and is not empty, so the node
        // exists.
        xmlNodePtr nip = sciezka(korzen, {"Podmiot1", "DaneIdentyfikacyjne", "NIP"});
        const QString wystawca = wystawcaWImieniuSprzedawcy(korzen);
        const QString inny = QStringLiteral("NIP sprzedawcy %1 (Podmiot1) nie jest NIP-em firmy tej sesji (%2). ")
                                 .arg(wynik.klucz.nipSprzedawcy, kontekst.nipFirmy);
        // The same mismatch is an error when nobody is named as issuing for the seller, and a
        // warning when somebody is; the warning does not stop the invoice from passing.
        if (wystawca.isEmpty())
            wynik.dodaj(problem(CheckProblem::Sprzedawca,
                                inny + QStringLiteral("KSeF przyjmuje fakturę tylko w kontekście jej sprzedawcy i "
                                                      "odrzuci ją (kod 410, nieprawidłowy zakres uprawnień); "
                                                      "sprawdź, czy program Holmo przekazał fakturę właściwej firmy."),
                                int(xmlGetLineNo(nip)), sciezkaWezla(nip)));
        else
            wynik.dodaj(
                problem(CheckProblem::Sprzedawca,
                        inny + QStringLiteral("Faktura jest wystawiana w imieniu sprzedawcy (%1): KSeF przyjmie "
                                              "ją tylko, jeśli firma ma uprawnienie do wystawiania faktur w "
                                              "jego imieniu (inaczej kod 410).")
                                   .arg(wystawca),
                        int(xmlGetLineNo(nip)), sciezkaWezla(nip), CheckProblem::Ostrzezenie));
    }

    // With srodowisko 2 a wrong check digit is an error; with any other value it is a warning with
    // a different ending to its text.
    const CheckProblem::Severity wagaNip = kontekst.srodowisko == 2 ? CheckProblem::Blad : CheckProblem::Ostrzezenie;
    const QString dopisekNip = kontekst.srodowisko == 2
                                   ? QStringLiteral("KSeF w środowisku produkcyjnym odrzuci fakturę.")
                                   : QStringLiteral("KSeF sprawdza to w środowisku produkcyjnym.");
    // Text that is not ten digits is left alone: the rule is about the check digit, which such
    // text does not have.
    auto sprawdzNip = [&](xmlNodePtr wezel, const QString& nip, const QString& podmiot) {
        if (!dziesiecCyfr(nip) || poprawnyNip(nip))
            return;
        wynik.dodaj(problem(CheckProblem::Nip,
                            QStringLiteral("NIP %1 (%2) ma błędną cyfrę kontrolną. ").arg(nip, podmiot) + dopisekNip,
                            int(xmlGetLineNo(wezel)), sciezkaWezla(wezel), wagaNip));
    };
    // The parties are direct children of the root, and Podmiot3 can repeat, so each child is
    // looked at instead of the first of each name.
    for (xmlNodePtr c = korzen ? korzen->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const QString nazwa = tekstUtf8(c->name);
        if (nazwa == u"Podmiot1" || nazwa == u"Podmiot2" || nazwa == u"Podmiot3" || nazwa == u"PodmiotUpowazniony") {
            xmlNodePtr nip = sciezka(c, {"DaneIdentyfikacyjne", "NIP"});
            if (nip)
                sprawdzNip(nip, tresc(nip), nazwa);
            if (nazwa == u"Podmiot3")
                if (xmlNodePtr idWew = sciezka(c, {"DaneIdentyfikacyjne", "IDWew"})) {
                    // The first ten characters of the internal identifier are tested as a NIP:
                    // "1111111111-00001" gives 1111111111. A shorter text fails the ten-digit test
                    // and is passed over.
                    const QString id = tresc(idWew);
                    sprawdzNip(idWew, id.left(10), nazwa + QStringLiteral(", identyfikator wewnętrzny IDWew"));
                }
        }
    }

    // The presence of the element picks the limit. A file over the larger limit never gets this
    // far, so the smaller one is all that is left to test.
    const bool zalaczniki = dziecko(korzen, "Zalacznik") != nullptr;
    if (!zalaczniki && wynik.rozmiar > kLimitBezZalacznikow)
        wynik.dodaj(problem(CheckProblem::Rozmiar,
                            QStringLiteral("Plik faktury ma %1 bajtów; bez załączników KSeF przyjmuje najwyżej %2 "
                                           "bajtów.")
                                .arg(wynik.rozmiar)
                                .arg(kLimitBezZalacznikow)));
    // A warning, since the file itself may be in order and its acceptance depends on how it is
    // sent.
    if (zalaczniki) {
        xmlNodePtr zal = dziecko(korzen, "Zalacznik");
        wynik.dodaj(problem(CheckProblem::Zalacznik,
                            QStringLiteral("Faktura zawiera załącznik (Zalacznik): KSeF przyjmuje faktury z "
                                           "załącznikami tylko w sesji wsadowej i po zgłoszeniu tej możliwości w "
                                           "e-Urzędzie Skarbowym."),
                            int(xmlGetLineNo(zal)), sciezkaWezla(zal), CheckProblem::Ostrzezenie));
    }
    // Added as an error, so the count of what was left out stands after the other errors and ahead
    // of the warnings.
    if (z.pominiete > 0)
        wynik.dodaj(problem(CheckProblem::Schemat, QStringLiteral("… i %1 dalszych niezgodności.").arg(z.pominiete)));
}

std::optional<InvoiceKey> InvoiceChecker::czytajKlucz(const QString& sciezkaPliku)
{
    // Meant for comparing files and not for judging them: findings are thrown away, no schema is
    // used and a byte order mark is tolerated. A file that cannot be opened, is too large or does
    // not parse gives nullopt, while a document that merely lacks an element gives a key with an
    // empty part.
    QFile plik(sciezkaPliku);
    if (!plik.open(QIODevice::ReadOnly) || plik.size() > kLimitZZalacznikami)
        return std::nullopt;
    QByteArray bajty = plik.read(kLimitZZalacznikami);
    if (bajty.startsWith("\xEF\xBB\xBF"))
        bajty.remove(0, 3);
    // The empty visitor asks for the validity of the bytes alone. Text in another encoding is
    // refused here rather than compared with wrongly read characters.
    if (dekodujUtf8(bajty.constData(), bajty.size(), {}) >= 0)
        return std::nullopt;
    Collector z;
    ParsedDocument dokument;
    dokument.doc = parsuj(bajty.constData(), bajty.size(), z);
    if (!dokument.doc)
        return std::nullopt;
    // The key holds copies of the texts, so it stays valid when dokument frees the tree on return.
    return kluczDokumentu(xmlDocGetRootElement(dokument.doc));
}

} // namespace kovrel
