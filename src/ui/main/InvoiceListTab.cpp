#include "InvoiceListTab.h"
#include "ListBehaviour.h"
#include "app/Helpers.h"
#include "controls/DataGrid.h"
#include "data/Query.h"
#include "ui/documents/XmlView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace kovrel {

namespace {
constexpr int kSzerokoscPodgladu = 500;
}

InvoiceListTab::InvoiceListTab(const QString& tytul, const Names& nazwy, QWidget* parent)
    : QWidget(parent), m_tytul(tytul)
{
    setObjectName(nazwy.karta);
    setAccessibleName(tytul);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(nazwy.panel);
    m_rzad = new QHBoxLayout(m_panel);
    v->addWidget(m_panel);

    m_lista = new DataGrid(this);
    m_lista->setObjectName(nazwy.lista);
    m_lista->setAccessibleName(nazwy.opisListy);
    m_lista->pokazFiltrIStopke(true);
    podlaczListe(m_lista);
    m_podglad = new XmlView(this);
    m_podglad->setObjectName(nazwy.podglad);
    m_podglad->setAccessibleName(nazwy.opisPodgladu);
    m_rozdzielacz = new QSplitter(Qt::Horizontal, this);
    m_rozdzielacz->setObjectName(nazwy.rozdzielacz);
    m_rozdzielacz->setChildrenCollapsible(false);
    m_rozdzielacz->addWidget(m_lista);
    m_rozdzielacz->addWidget(m_podglad);
    m_rozdzielacz->setStretchFactor(0, 1);
    m_rozdzielacz->setStretchFactor(1, 0);
    m_podglad->hide();
    v->addWidget(m_rozdzielacz, 1);

    connect(m_lista, &DataGrid::kolkoMyszy, this, &InvoiceListTab::kolkoNadLista);
    // A held arrow key moves the cursor many times a second: only where it rests is loaded.
    m_podazanie = new QTimer(this);
    m_podazanie->setSingleShot(true);
    m_podazanie->setInterval(0);
    connect(m_podazanie, &QTimer::timeout, this, [this] {
        if (podgladOtwarty())
            podgladZaBiezacym();
    });
    connect(m_lista, &DataGrid::poPrzewinieciu, m_podazanie, qOverload<>(&QTimer::start));
}

bool InvoiceListTab::podgladOtwarty() const
{
    return !m_podglad->isHidden();
}

int InvoiceListTab::dopasujKolumny()
{
    return kovrel::dopasujKolumny(m_lista);
}

void InvoiceListTab::pokazWiersze(const Query& zapytanie)
{
    m_lista->setRows(zapytanie.wspoldzieloneWiersze());
}

QString InvoiceListTab::biezacePole(const QString& pole) const
{
    const int w = m_lista->biezacyWiersz();
    if (w < 0)
        return {};
    return m_lista->rows().value(w, pole).toString();
}

bool InvoiceListTab::sprawdzBiezacy() const
{
    if (m_lista->biezacyWiersz() >= 0)
        return true;
    ostrzezenie(m_lista->rows().rowCount() == 0 ? kPustaLista : kNieWskazano);
    return false;
}

void InvoiceListTab::otworzPodglad()
{
    m_podglad->setVisible(true);
    const int razem = m_rozdzielacz->width() - m_rozdzielacz->handleWidth();
    m_rozdzielacz->setSizes({qMax(0, razem - kSzerokoscPodgladu), kSzerokoscPodgladu});
}

void InvoiceListTab::zamknijPodglad()
{
    m_podglad->setVisible(false);
}

void InvoiceListTab::wczytajPlik(const QString& sciezka)
{
    m_podglad->nawiguj(XmlView::kPrefiksAdresu + QDir::toNativeSeparators(sciezka));
    QCoreApplication::processEvents();
}

} // namespace kovrel
