#include "SentTab.h"
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "PanelButton.h"
#include "app/Helpers.h"
#include "app/Session.h"
#include "controls/DataGrid.h"
#include "data/OutgoingRegister.h"
#include "documents/PdfGenerator.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace kovrel {

namespace {
const InvoiceListTab::Names kNazwy{S("kartaWyslane"),
                                   S("panelWyslane"),
                                   S("dbgWyslane"),
                                   S("Faktury wysłane"),
                                   S("rozdzielaczWyslane"),
                                   S("podgladWyslane"),
                                   S("Podgląd XML faktury wysłanej")};
}

SentTab::SentTab(OutgoingRegister& rejestr, QWidget* parent)
    : RegisterListTab(S("Wysłane"), kNazwy, rejestr.listaWyslanych(), kolumnyWyslanych(), sesja().folderWyslane,
                      S("cbWyslanePodglXml"), parent),
      m_rejestr(rejestr)
{
    m_pobierzNumery = przycisk(S("Pobierz numery KSeF"), S("bbPobierzNrKsef"), panel());
    m_pobierzUpo = przyciskPanelu(S("Pobierz UPO dla zaznaczonych"), S("pPobierzUPOwyslanych"), panel());
    m_podgladUpo = przycisk(S("Podgląd UPO"), S("bbPodgladUpo"), panel());
    m_podgladFaktury = przycisk(S("Podgląd faktury"), S("bbPodglWyslane"), panel());
    for (QWidget* w : std::initializer_list<QWidget*>{m_pobierzNumery, m_pobierzUpo, m_podgladUpo, m_podgladFaktury})
        rzadPanelu()->addWidget(w);
    dodajPoleXml();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pobierzNumery, m_pobierzUpo, m_podgladFaktury})
        nieczynny(w);

    lista()->tekstKomorki = [this](const GridColumn& k, int, const QString& t) { return tekstKomorki(k, t); };
    connect(m_podgladUpo, &QPushButton::clicked, this, &SentTab::podgladUpo);
}

void SentTab::podgladUpo()
{
    // Without a current row the receipt's name is empty and the warning below tells so.
    const QString nr = biezacePole(S("KsefNumber"));
    const QString upo = sesja().folderUpo + biezacePole(S("InvoiceFN")) + QLatin1Char('.') + nr + S(".upo");
    if (!QFile::exists(upo)) {
        ostrzezenie(S("UWAGA!\rBrak pliku xml dokumentu wysłanego."));
        return;
    }
    const QString pdf = upo + S(".pdf");
    if (!QFile::exists(pdf))
        generujPdf(upo, nr, biezacePole(S("InvoiceLinkWer")));
    if (QFile::exists(pdf))
        pokazPdf(pdf, S("UPO faktury ") + nr);
}

QString SentTab::tekstKomorki(const GridColumn& kolumna, const QString& tekst) const
{
    if (kolumna.pole.compare(S("jestupo"), Qt::CaseInsensitive) == 0)
        return tekst == u"1" ? S("Tak") : tekst;
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

} // namespace kovrel
