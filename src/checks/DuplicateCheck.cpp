/*
 * Finds invoices that KSeF would refuse as duplicates and adds the findings to results the invoice
 * checks have already made. wyslane supplies the sent invoices the constructor takes, and oznacz
 * then works in two passes. The first compares the listed invoices with each other by their full
 * key. The second compares each with what was sent, through the register rows of the same number
 * first and the earlier files in the sent folder after that. An invoice whose key is not complete
 * takes part in neither pass.
 */
#include "DuplicateCheck.h"
#include "InvoiceChecker.h"
#include "app/Helpers.h"
#include "data/OutgoingRegister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>

namespace kovrel {

namespace {

// The KSeF number a sent file's name ends with ("<file>.<KSeF number>"); empty when it has none.
QString numerZNazwy(const QString& nazwa)
{
    // Looks at the text after the last dot: "faktura.xml" gives "xml", which is too short, so the
    // answer is empty. A tail counts as a KSeF number from 35 characters and three hyphens up; its
    // characters are not checked further.
    const qsizetype kropka = nazwa.lastIndexOf(QLatin1Char('.'));
    const QString koniec = kropka < 0 ? QString() : nazwa.mid(kropka + 1);
    return koniec.size() >= 35 && koniec.count(QLatin1Char('-')) >= 3 ? koniec : QString();
}

QString opisKlucza(const InvoiceKey& k)
{
    // The three values go in with one arg call, so a percent sign inside an invoice number is not
    // taken for a placeholder.
    return QStringLiteral("NIP sprzedawcy %1, rodzaj %2, numer %3").arg(k.nipSprzedawcy, k.rodzaj, k.numer);
}

} // namespace

DuplicateCheck::DuplicateCheck(QList<SentInvoice> wyslane, QString folderWyslane, QString folderPrzekazane,
                               QString nipFirmy)
    : m_wyslane(std::move(wyslane)), m_folderWyslane(std::move(folderWyslane)),
      m_folderPrzekazane(std::move(folderPrzekazane)), m_nipFirmy(std::move(nipFirmy))
{
}

QList<SentInvoice> DuplicateCheck::wyslane(OutgoingRegister& rejestr)
{
    QList<SentInvoice> wynik;
    const auto r = rejestr.wyslaneDoKontroli();
    if (!r)
        return wynik;
    // The columns fill SentInvoice by position, so the register's query and the order of the
    // struct's members must change together.
    for (int i = 0; i < r->rowCount(); ++i)
        wynik.append({r->value(i, 0).toString(), r->value(i, 1).toString(), r->value(i, 2).toString(),
                      r->value(i, 3).toString()});
    return wynik;
}

void DuplicateCheck::oznacz(QList<InvoiceCheck>& wyniki) const
{
    // Between the listed invoices.
    QHash<QString, QList<int>> grupy;
    // The separator keeps neighbouring parts apart: without it "12" + "3" and "1" + "23" would
    // make the same key.
    auto kluczTekstowy = [](const InvoiceKey& k) -> QString {
        return k.nipSprzedawcy + QChar(0x1F) + k.rodzaj + QChar(0x1F) + k.numer;
    };
    for (int i = 0; i < wyniki.size(); ++i)
        if (wyniki[i].klucz.pelny())
            grupy[kluczTekstowy(wyniki[i].klucz)].append(i);
    for (const QList<int>& grupa : std::as_const(grupy)) {
        if (grupa.size() < 2)
            continue;
        // In a group of three each invoice gets one finding, which names the other two files.
        for (int i : grupa) {
            QStringList inne;
            for (int j : grupa)
                if (j != i)
                    inne << QFileInfo(wyniki[j].plik).fileName();
            CheckProblem p;
            p.regula = CheckProblem::Duplikat;
            p.tresc = QStringLiteral("Duplikat faktury: ta sama faktura (%1) jest na liście także w pliku %2; KSeF "
                                     "przyjmie tylko jedną z nich, każdą następną odrzuci jako duplikat (kod 440).")
                          .arg(opisKlucza(wyniki[i].klucz), inne.join(QStringLiteral(", ")));
            wyniki[i].dodaj(p);
        }
    }

    // Against what KSeF has already.
    QHash<QString, QList<const SentInvoice*>> poNumerze;
    for (const SentInvoice& w : m_wyslane)
        if (!w.numer.trimmed().isEmpty())
            poNumerze[w.numer.trimmed()].append(&w);
    QHash<QString, std::optional<InvoiceKey>> klucze; // of sent files, read once
    // A file that gave no key is remembered as well, so it is not opened again. The reference
    // points into the hash, where a later insertion may move the entries: use it before the next
    // call.
    auto kluczPliku = [&](const QString& sciezka) -> const std::optional<InvoiceKey>& {
        auto it = klucze.find(sciezka);
        if (it == klucze.end())
            it = klucze.insert(sciezka, InvoiceChecker::czytajKlucz(sciezka));
        return *it;
    };
    // Files of the sent folder by the 25 characters that name the document in the host.
    QHash<QString, QStringList> wFolderze;
    bool przejrzano = false;
    auto plikiDokumentu = [&](const QString& prefiks) -> QStringList {
        if (!przejrzano) {
            przejrzano = true;
            for (const QString& n : QDir(m_folderWyslane).entryList(QDir::Files))
                if (n.size() > 25)
                    wFolderze[n.left(25)].append(n);
        }
        return wFolderze.value(prefiks);
    };

    for (InvoiceCheck& w : wyniki) {
        if (!w.klucz.pelny())
            continue;
        const QString nazwa = QFileInfo(w.plik).fileName();
        QSet<QString> porownane;
        bool znaleziony = false;
        auto zglos = [&](const QString& nrKsef, const QString& nrReferencyjny, const QString& plik) {
            CheckProblem p;
            p.regula = CheckProblem::DuplikatWyslanej;
            p.nrKsef = nrKsef.isEmpty() ? nrReferencyjny : nrKsef;
            const QString pod = nrKsef.isEmpty()
                                    ? QStringLiteral("pod numerem referencyjnym %1 (numer KSeF jeszcze nie pobrany)")
                                          .arg(nrReferencyjny)
                                    : QStringLiteral("pod numerem KSeF %1").arg(nrKsef);
            p.tresc = QStringLiteral("Duplikat faktury wysłanej: faktura (%1) została już wysłana do KSeF %2 (plik "
                                     "%3); KSeF odrzuci ją jako duplikat (kod 440).")
                          .arg(opisKlucza(w.klucz), pod, plik);
            w.dodaj(p);
            znaleziony = true;
        };
        for (const SentInvoice* s : poNumerze.value(w.klucz.numer)) {
            // The row of the listed file itself is no duplicate of it, and one finding per invoice
            // is enough.
            if (s->plik == nazwa || znaleziony)
                continue;
            const QString sciezka =
                OutgoingRegister::plikFakturyWyslanej(m_folderWyslane, m_folderPrzekazane, s->plik, s->nrKsef);
            // When the file is there its key decides, so an equal number with another seller or
            // kind is not reported. With no file only the number is left to go by, and that says
            // something just for the company's own numbering.
            if (!sciezka.isEmpty()) {
                porownane.insert(QFileInfo(sciezka).fileName());
                const auto& k = kluczPliku(sciezka);
                if (k && *k == w.klucz)
                    zglos(s->nrKsef, s->nrReferencyjny, s->plik);
            } else if (!m_nipFirmy.isEmpty() && w.klucz.nipSprzedawcy == m_nipFirmy) {
                zglos(s->nrKsef, s->nrReferencyjny, s->plik);
            }
        }
        if (znaleziony || nazwa.size() <= 25)
            continue;
        // An earlier version of the same document, sent, whose register row the new hand-over replaced.
        for (const QString& n : plikiDokumentu(nazwa.left(25))) {
            // Leaves out files whose keys the register pass has compared already, and the listed
            // file's own name.
            if (porownane.contains(n) || n == nazwa)
                continue;
            // The path is joined without a separator, so m_folderWyslane has to end with one.
            const auto& k = kluczPliku(m_folderWyslane + n);
            if (k && *k == w.klucz) {
                zglos(numerZNazwy(n), QString(), n);
                break;
            }
        }
    }
}

} // namespace kovrel
