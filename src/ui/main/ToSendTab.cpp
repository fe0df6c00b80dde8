#include "ToSendTab.h"
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "app/Session.h"
#include "controls/DataGrid.h"
#include "data/OutgoingRegister.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace kovrel {

namespace {
const InvoiceListTab::Names kNazwy{S("kartaDoWyslania"),
                                   S("panelDoWyslania"),
                                   S("dbgDoWysylu"),
                                   S("Faktury do wysłania"),
                                   S("rozdzielaczDoWyslania"),
                                   S("podgladDoWyslania"),
                                   S("Podgląd XML faktury do wysłania")};
}

ToSendTab::ToSendTab(OutgoingRegister& rejestr, QWidget* parent)
    : RegisterListTab(S("Do wysłania"), kNazwy, rejestr.listaDoWysylania(), kolumnyDoWysylania(),
                      sesja().folderPrzekazane, S("cbPodglXml"), parent),
      m_rejestr(rejestr)
{
    m_przekazWszystkie = przycisk(S("Przekaż wszystkie do KSeF"), S("bbPrzekazAllDoKsef"), panel());
    m_przekazZaznaczone = przycisk(S("Przekaż zaznaczone do KSeF"), S("bbPrzekazDoKsef"), panel());
    m_podgladPdf = przycisk(S("Podgląd "), S("bbPodgDolWysylu"), panel());
    for (QWidget* w : std::initializer_list<QWidget*>{m_przekazWszystkie, m_przekazZaznaczone, m_podgladPdf}) {
        rzadPanelu()->addWidget(w);
        nieczynny(w);
    }
    dodajPoleXml();
    lista()->tekstKomorki = [this](const GridColumn& k, int, const QString& t) { return tekstKomorki(k, t); };
}

QString ToSendTab::tekstKomorki(const GridColumn& kolumna, const QString& tekst) const
{
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

} // namespace kovrel
