#pragma once

#include <QString>

#include <optional>

namespace kovrel {

class HostRunner;
class OptionStore;

// File name of a purchase invoice: the module's letter, "ksefFA", the module (2 digits) and the ledger (5 digits)
// of the configuration, ".xml.", the KSeF number. Its PDF carries ".pdf" more.
QString nazwaPlikuZakupu(const QString& nrKsef, int modul, int ksiega);

// Paths of a purchase invoice's XML under the configuration's module and ledger: in the signed folder, where a
// preview leaves it, and in the received folder, where a taken-over invoice lies. None when the KSeF number (from
// the host's table) would make the name lead into another folder: nothing is asked of the host or written there.
struct PurchaseFiles
{
    QString podpisany;
    QString odebrany;
};
std::optional<PurchaseFiles> plikiZakupu(const QString& nrKsef);

// What came of asking the host for one purchase invoice's XML.
struct PurchaseXmlFetch
{
    bool uruchomiono = false; // the host ran (false: the runner could not start it and has said why)
    QString odpowiedz;        // the host's answer "pobranafvxml"
};

// Asks the host to save one purchase invoice's XML at the path and keeps the host's answer as the own option
// "faktura". Whether the file is there afterwards is the caller's to look at.
PurchaseXmlFetch pobierzXml(HostRunner& host, OptionStore& opcjeWlasne, const QString& nrKsef, const QString& sciezka);

// The same; true when the host ran and the file exists.
bool pobierzXmlZakupu(HostRunner& host, OptionStore& opcjeWlasne, const QString& nrKsef, const QString& sciezka);

} // namespace kovrel
