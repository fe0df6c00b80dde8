#include "ToSendTab.h"
#include "BatchReport.h"
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "app/Helpers.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "documents/PdfBatch.h"
#include "documents/PdfGenerator.h"
#include "hostlink/OutgoingSend.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>

namespace kovrel {

namespace {
const InvoiceListTab::Names kNazwy{S("kartaDoWyslania"),
                                   S("panelDoWyslania"),
                                   S("dbgDoWysylu"),
                                   S("Faktury do wysłania"),
                                   S("rozdzielaczDoWyslania"),
                                   S("podgladDoWyslania"),
                                   S("Podgląd XML faktury do wysłania")};

const QString kTytulStatusu = QStringLiteral("Status");
const QColor kKolorOdrzuconej(255, 0, 0);

bool kolumnaStatusu(const GridColumn& k)
{
    return k.tytul == kTytulStatusu && k.pole.compare(QLatin1String("opis"), Qt::CaseInsensitive) == 0;
}

// The whole reason wraps in its tooltip instead of running across the screen.
QString podpowiedz(const QString& opis)
{
    return opis.isEmpty() ? QString() : QStringLiteral("<qt>") + opis.toHtmlEscaped() + QStringLiteral("</qt>");
}

} // namespace

ToSendTab::ToSendTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent)
    : RegisterListTab(S("Do wysłania"), kNazwy, dm.rejestr().listaDoWysylania(), kolumnyDoWysylania(),
                      sesja().folderPrzekazane, S("cbPodglXml"), parent),
      m_dm(dm), m_host(host), m_pdf(pdf)
{
    m_przekazWszystkie = przycisk(S("Przekaż wszystkie do KSeF"), S("bbPrzekazAllDoKsef"), panel());
    m_przekazZaznaczone = przycisk(S("Przekaż zaznaczone do KSeF"), S("bbPrzekazDoKsef"), panel());
    m_podgladPdf = przycisk(S("Podgląd "), S("bbPodgDolWysylu"), panel());
    for (QWidget* w : std::initializer_list<QWidget*>{m_przekazWszystkie, m_przekazZaznaczone, m_podgladPdf})
        dodajAkcje(w);
    dodajPoleXml();
    lista()->tekstKomorki = [this](const GridColumn& k, int, const QString& t) { return tekstKomorki(k, t); };
    lista()->ustawPolaTekstuKomorki({S("ModulFaktury"), S("opis")});
    // An invoice KSeF refused reads so in red, whatever else the row shows; the host's whole reason is the
    // tooltip of its status and of its description.
    lista()->podpowiedzKomorki = [this](const GridColumn& k, int w) {
        if (k.pole.compare(QLatin1String("opis"), Qt::CaseInsensitive) != 0)
            return QString();
        return podpowiedz(lista()->rows().text(w, S("opis")));
    };
    DataGrid* grid = lista();
    grid->rysowanieKomorki = [grid](QPainter*, QStyleOptionViewItem& o, const GridColumn& k, int w,
                                    const std::function<void()>& domyslne) {
        if (kolumnaStatusu(k) && !(o.state & QStyle::State_Selected) && !grid->rows().text(w, S("opis")).isEmpty())
            o.palette.setColor(QPalette::Text, kKolorOdrzuconej);
        domyslne();
    };
    connect(m_przekazWszystkie, &QPushButton::clicked, this, &ToSendTab::przekazWszystkie);
    connect(m_przekazZaznaczone, &QPushButton::clicked, this, &ToSendTab::przekazZaznaczone);
    connect(m_podgladPdf, &QPushButton::clicked, this, &ToSendTab::podgladPdf);
}

void ToSendTab::przekazZaznaczone()
{
    const db::Rows& wiersze = lista()->rows();
    const QList<int> zaznaczone = zaznaczoneWKolejnosci();
    if (zaznaczone.isEmpty()) {
        const bool pusta = wiersze.rowCount() == 0;
        // Nothing to send, but the files of invoices accepted earlier that could not move then (no sent folder)
        // still go now, as after any batch.
        const Result<OutgoingSend::Summary> porzadek =
            OutgoingSend(m_host, m_dm.opcjeHolmo(), m_dm.rejestr()).wyslij({});
        if (porzadek && porzadek->przeniesione > 0) {
            odswiezPoAkcji();
            emit wyslano(false);
        }
        ostrzezenie(pusta ? kPustaListaDoWyslania : kNicNieZaznaczono);
        return;
    }
    QStringList pliki;
    // How the summary names each invoice: its number and buyer, as the list shows them.
    QHash<QString, QString> nazwy;
    // Read from the rows, so the cursor stays where it is.
    for (int w : zaznaczone) {
        const QString plik = wiersze.text(w, S("InvoiceFN"));
        pliki << sesja().folderPrzekazane + plik;
        nazwy.insert(plik, nazwaFaktury(w));
    }
    wstrzymajAkcje(true);
    OutgoingSend wysylka(m_host, m_dm.opcjeHolmo(), m_dm.rejestr());
    wysylka.ustawPobieranieNumerow(ustawienia().numeryPoWysylce);
    const Result<OutgoingSend::Summary> wynik = wysylka.wyslij(pliki);
    wstrzymajAkcje(false);
    // Stopped before anything was sent (the user has been told why): the list is as it was, ticks included, for
    // the next try.
    if (!wynik)
        return;
    odswiezPoAkcji();
    // Nothing accepted, nothing to see on "Wysłane": the refused invoices stay in sight with their reasons.
    emit wyslano(wynik->wyslane() > 0);
    pokazPodsumowanie(wynik.value(), nazwy);
}

void ToSendTab::przekazWszystkie()
{
    lista()->zaznaczWszystkie();
    przekazZaznaczone();
}

void ToSendTab::pokazPodsumowanie(const OutgoingSend::Summary& wynik, const QHash<QString, QString>& nazwy) const
{
    BatchReport raport(BatchReport::zliczenie(S("Wysłano %1 z %2 %3."), wynik.wyslane(), int(wynik.faktury.size())));
    if (wynik.pobranoNumery)
        raport.dodajLinie(BatchReport::zliczenie(S("Numery KSeF pobrano dla %1 z %2 %3 wysłanych."), wynik.zNumerem(),
                                                 wynik.wyslane()));
    QList<BatchReport::Pozycja> nieWyslane, bezNumeru;
    for (const OutgoingSend::Outcome& o : wynik.faktury) {
        const QString nazwa = nazwy.value(o.plik, o.plik);
        if (!o.wyslano)
            nieWyslane.append({nazwa, o.powod});
        else if (wynik.pobranoNumery && o.nrKsef.isEmpty())
            bezNumeru.append({nazwa, o.bezNumeru});
    }
    raport.dodajGrupe(S("Nie wysłano:"), nieWyslane);
    raport.dodajGrupe(S("Bez numeru KSeF:"), bezNumeru, false);
    raport.pokaz();
}

void ToSendTab::podgladPdf()
{
    if (!sprawdzBiezacy() || !lista()->rows().hasColumn(S("InvoiceFN")))
        return;
    const QString nazwa = biezacePole(S("InvoiceFN"));
    const QString xml = sesja().folderPrzekazane + nazwa;
    // The file may have changed since its last preview: only a PDF made of it now is shown.
    if (m_pdf.generujPdf(xml, QString(), QString()))
        pokazPdf(xml + S(".pdf"), S("faktura ") + nazwa);
}

QString ToSendTab::tekstKomorki(const GridColumn& kolumna, const QString& tekst) const
{
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    // On this list a reason means KSeF (or the host) did not take the invoice.
    if (kolumnaStatusu(kolumna))
        return tekst.isEmpty() ? tekst : kOdrzucona + S(": ") + krotkiPowod(tekst);
    return tekst;
}

QString ToSendTab::krotkiPowod(const QString& opis)
{
    static const QRegularExpression kKod(QStringLiteral("\\(kod \\d+\\)"));
    constexpr qsizetype kNajdluzszy = 120;
    const QString t = opis.simplified();
    if (const QRegularExpressionMatch m = kKod.match(t); m.hasMatch() && m.capturedEnd() <= kNajdluzszy)
        return t.left(m.capturedEnd());
    qsizetype koniec = t.indexOf(QStringLiteral(". "));
    koniec = koniec < 0 ? t.size() : koniec + 1;
    if (koniec <= kNajdluzszy)
        return t.left(koniec);
    return t.left(kNajdluzszy - 1) + QChar(0x2026);
}

} // namespace kovrel
