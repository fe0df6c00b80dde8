/*
 * Builds the header with the title and environment on the left, certificate warnings in the middle
 * and session details on the right. The constructor leaves the session texts empty and the
 * warnings hidden. pokazSesje() fills in the session and keeps the number that the certificates
 * button passes on, while pokazWaznoscCertyfikatow() works out the warnings afresh from the host's
 * certificates and today's date, and runs again once pokazCertyfikaty() returns. A double-click on
 * the title or environment label reaches odszyfrujBaze() through the event filter.
 */
#include "HeaderPanel.h"
#include "MainWindowParts.h"
#include "app/Clock.h"
#include "app/Configuration.h"
#include "app/Helpers.h"
#include "certificates/CertificateLookup.h"
#include "certificates/CertificateValidity.h"
#include "data/CertificateStore.h"
#include "data/DataModule.h"
#include "hostlink/HostRunner.h"
#include "ui/cert/CertificateListDialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovrel {

HeaderPanel::HeaderPanel(DataModule& dm, HostRunner& host, QWidget* parent) : QFrame(parent), m_dm(dm), m_host(host)
{
    setObjectName(S("naglowek"));
    setFixedHeight(120);
    // A child widget does not paint its palette's Window colour unless this is set. The white
    // WindowText below passes down to the labels, which set no text colour of their own here.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(115, 115, 115));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    m_certyfikacje = przycisk(S("Certyfikacje"), S("bbCertyfikacje"), this);
    connect(m_certyfikacje, &QPushButton::clicked, this, [this] {
        // m_nipTekst is read at the time of the click, so the button uses the number from the
        // latest pokazSesje() call.
        pokazCertyfikaty(false, m_nipTekst, m_host, window());
        // A record may have been added, replaced or deleted.
        pokazWaznoscCertyfikatow();
    });
    m_tytul = new QLabel(S("Komunikacja z KSeF"), this);
    m_tytul->setObjectName(S("lbTytul"));
    m_tytul->setFont(czcionkaPikseli(21, true));
    m_srodowisko = new QLabel(this);
    m_srodowisko->setObjectName(S("lbSrodowisko"));
    m_srodowisko->setFont(czcionkaPikseli(16, true));
    m_tytul->setAccessibleName(m_tytul->text());
    // QLabel has no double-click signal, so the panel watches both labels' events in
    // eventFilter().
    for (QLabel* l : {m_tytul, m_srodowisko})
        l->installEventFilter(this);
    m_modul = new QLabel(this);
    m_modul->setObjectName(S("lbModul"));
    m_login = new QLabel(this);
    m_login->setObjectName(S("lbUzytkownik"));
    m_nip = new QLabel(this);
    m_nip->setObjectName(S("lbNip"));
    for (QLabel* l : {m_modul, m_login, m_nip})
        l->setFont(czcionkaPikseli(13, true));

    m_waznoscUwierzytelniajacego = new QLabel(this);
    m_waznoscUwierzytelniajacego->setObjectName(S("lbWaznoscUwierzytelniajacego"));
    m_waznoscWeryfikacyjnego = new QLabel(this);
    m_waznoscWeryfikacyjnego->setObjectName(S("lbWaznoscWeryfikacyjnego"));
    for (QLabel* l : {m_waznoscUwierzytelniajacego, m_waznoscWeryfikacyjnego}) {
        l->setFont(czcionkaPikseli(13, true));
        // Needed for the warning colours that pokazWaznoscCertyfikatow() puts in the label's
        // palette to be painted.
        l->setAutoFillBackground(true);
        l->setMargin(4);
        l->hide();
    }

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(m_certyfikacje, 0, Qt::AlignLeft);
    lewa->addWidget(m_tytul);
    lewa->addWidget(m_srodowisko);
    auto* prawa = new QVBoxLayout;
    prawa->addStretch();
    prawa->addWidget(m_modul);
    prawa->addWidget(m_login);
    prawa->addWidget(m_nip);
    prawa->addStretch();
    auto* srodek = new QVBoxLayout;
    srodek->addStretch();
    srodek->addWidget(m_waznoscUwierzytelniajacego, 0, Qt::AlignLeft);
    srodek->addWidget(m_waznoscWeryfikacyjnego, 0, Qt::AlignLeft);
    srodek->addStretch();
    auto* h = new QHBoxLayout(this);
    h->addLayout(lewa);
    h->addSpacing(40);
    h->addLayout(srodek);
    h->addStretch();
    h->addLayout(prawa);
}

// Can be called repeatedly: each call sets the text, colours and visibility of both labels, so a
// warning disappears once its cause is gone. The owner comes from the host's session, so call it
// again when the session changes.
void HeaderPanel::pokazWaznoscCertyfikatow()
{
    const QDate dzis = zegar().today();
    const CertificateOwner& wlasciciel = m_host.sesja().wlasciciel;
    const struct
    {
        CertificatePurpose cel;
        QLabel* etykieta;
    } linie[] = {{CertificatePurpose::Uwierzytelnienie, m_waznoscUwierzytelniajacego},
                 {CertificatePurpose::Weryfikacja, m_waznoscWeryfikacyjnego}};
    for (const auto& l : linie) {
        // The record an operation would use; without one there is nothing to expire.
        const auto rekord = uzywanyRekord(m_host.certyfikaty(), l.cel, wlasciciel, dzis);
        // Without a record, null dates go through the same path, so both cases get their text from
        // ostrzezenie().
        const auto waznosc = rekord ? CertificateValidity::z(rekord->waznyOd, rekord->waznyDo, dzis)
                                    : CertificateValidity::z({}, {}, dzis);
        const QString tekst = waznosc.ostrzezenie(l.cel);
        l.etykieta->setText(tekst);
        l.etykieta->setAccessibleName(tekst);
        l.etykieta->setToolTip(tekst.isEmpty() ? QString() : S("Nowy certyfikat dodasz przyciskiem \"Certyfikacje\"."));
        // The words say it; the colours only make it stand out: white on dark red once expired, black on amber
        // before.
        QPalette p = l.etykieta->palette();
        p.setColor(QPalette::Window, waznosc.wygasl() ? QColor(160, 0, 0) : QColor(255, 193, 7));
        p.setColor(QPalette::WindowText, waznosc.wygasl() ? Qt::white : Qt::black);
        l.etykieta->setPalette(p);
        // An empty text means there is nothing to warn about; hiding the label also removes its
        // coloured box.
        l.etykieta->setVisible(!tekst.isEmpty());
    }
    // Applies the new sizes and visibility at once instead of waiting for the next layout event.
    layout()->activate();
}

void HeaderPanel::pokazSesje(const Configuration& k, const QString& nip)
{
    // Kept without the internal identifier, which is added only to the displayed text: "123" with
    // the identifier "7" shows as "123-7", while the button still passes "123".
    m_nipTekst = nip;
    m_srodowisko->setText(nazwaSrodowiska(k.ksefMod));
    m_srodowisko->setAccessibleName(m_srodowisko->text());
    m_modul->setText(S("Moduł wywołujący  :  ") + nazwaModulu(k.prksef));
    m_login->setText(S("Login użytkownika  :  ") + k.ksefUN);
    m_nip->setText(S("Obsługiwany NIP    :  ") + nip +
                   (k.ksefIDwew.isEmpty() ? QString() : QLatin1Char('-') + k.ksefIDwew));
    for (QLabel* l : {m_modul, m_login, m_nip}) {
        l->setAccessibleName(l->text());
        l->setVisible(true);
    }
    // The texts were empty when the header was laid out first.
    layout()->activate();
}

void HeaderPanel::odszyfrujBaze()
{
    // The file then holds private keys and passwords in the clear until the next start encrypts it again:
    // ask first.
    const int odp = pytanie(S("UWAGA!!!\rPlik bazy danych programu zostanie odszyfrowany. Do następnego "
                              "uruchomienia programu certyfikaty, klucze i hasła będą w nim zapisane jawnie.\r"
                              "Czy odszyfrować bazę?"),
                            kTytulPytania, ButtonSet::TakNie);
    // Any answer but an explicit yes, including closing the question if that returns another
    // value, leaves the database untouched.
    if (odp != PrzyciskTak)
        return;
    // Success is silent; only a failure is reported, with the data module's own error text.
    if (auto s = m_dm.odszyfrujBaze(); !s)
        prompter().blad(s.error());
}

// Returning true consumes the double-click, so the label does not handle it as well. Other events,
// and those of other objects, go on to QFrame unchanged.
bool HeaderPanel::eventFilter(QObject* obiekt, QEvent* e)
{
    if ((obiekt == m_tytul || obiekt == m_srodowisko) && e->type() == QEvent::MouseButtonDblClick) {
        odszyfrujBaze();
        return true;
    }
    return QFrame::eventFilter(obiekt, e);
}

} // namespace kovrel
