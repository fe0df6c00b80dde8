#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace kovrel {

// What a batch of host runs came to, as the user is told at its end: a line of counts ("Wysłano 2 z 3 faktur."),
// perhaps a few more, then the invoices that failed, each with its reason, under a heading per kind of failure.
// Shown as a warning when something failed, otherwise as information.
class BatchReport
{
public:
    static inline const QString kTytulInformacji = QStringLiteral("INFORMACJA");
    // A group names at most this many invoices; the rest are counted.
    static constexpr int kMaksPozycji = 12;

    // An invoice and why it failed.
    using Entry = std::pair<QString, QString>;

    // The pattern's %1 and %2 become k and n and %3 the noun after "z n" in its case ("faktury" for one, "faktur"
    // otherwise): zliczenie("Wysłano %1 z %2 %3.", 2, 3) is "Wysłano 2 z 3 faktur.".
    static QString zliczenie(const QString& wzor, int k, int n);

    // A reason as a group's line shows it: ending with a full stop unless it ends with punctuation already.
    static QString zdanie(const QString& powod);

    explicit BatchReport(const QString& pierwszaLinia);

    void dodajLinie(const QString& linia);
    // The invoices under a heading ("Nie wysłano:"); nothing when there are none. A group of failures makes the
    // report a warning; another (invoices still waiting for something) leaves it information.
    void dodajGrupe(const QString& naglowek, const QList<Entry>& pozycje, bool bledy = true);

    bool maBledy() const { return m_bledy; }
    QString tytul() const;
    QString tekst() const;
    // Through the dialog seam.
    void pokaz() const;

private:
    QStringList m_linie;
    bool m_bledy = false;
};

} // namespace kovrel
