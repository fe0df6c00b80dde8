/*
 * Puts the certificate button and the two titles on the left and three session lines on the right;
 * the environment and the session lines stay empty until pokazSesje() fills them. That call also
 * stores the plain NIP, which the certificate button passes on, so it should come before the
 * button is used. Double clicks on the two titles arrive through an event filter and lead to the
 * decryption of the database.
 */
#include "HeaderPanel.h"
#include "MainWindowParts.h"
#include "app/Configuration.h"
#include "app/Helpers.h"
#include "data/DataModule.h"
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
    // Without this a child widget does not paint the palette's Window colour, and the white text
    // would stand on the parent's background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(115, 115, 115));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    m_certyfikacje = przycisk(S("Certyfikacje"), S("bbCertyfikacje"), this);
    // The NIP and the window are read at the moment of the click, so the button follows the latest
    // pokazSesje().
    connect(m_certyfikacje, &QPushButton::clicked, this,
            [this] { pokazCertyfikaty(false, m_nipTekst, m_host, window()); });
    m_tytul = new QLabel(S("Komunikacja z KSeF"), this);
    m_tytul->setObjectName(S("lbTytul"));
    m_tytul->setFont(czcionkaPikseli(21, true));
    m_srodowisko = new QLabel(this);
    m_srodowisko->setObjectName(S("lbSrodowisko"));
    m_srodowisko->setFont(czcionkaPikseli(16, true));
    m_tytul->setAccessibleName(m_tytul->text());
    // QLabel has no double-click signal, so the panel watches the events of these two labels
    // itself.
    for (QLabel* l : {m_tytul, m_srodowisko})
        l->installEventFilter(this);
    m_modul = new QLabel(this);
    m_modul->setObjectName(S("lbLogin"));
    m_login = new QLabel(this);
    m_login->setObjectName(S("lbLoginName"));
    m_nip = new QLabel(this);
    m_nip->setObjectName(S("lbSesja"));
    for (QLabel* l : {m_modul, m_login, m_nip})
        l->setFont(czcionkaPikseli(13, true));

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
    auto* h = new QHBoxLayout(this);
    h->addLayout(lewa);
    h->addStretch();
    h->addLayout(prawa);
}

void HeaderPanel::pokazSesje(const Configuration& k, const QString& nip)
{
    // Kept without the internal identifier that the label below may add.
    m_nipTekst = nip;
    m_srodowisko->setText(nazwaSrodowiska(k.ksefMod));
    // The accessible name is a copy that does not follow the text, so it is set again after each
    // change.
    m_srodowisko->setAccessibleName(m_srodowisko->text());
    m_modul->setText(S("Moduł wywołujący  :  ") + nazwaModulu(k.prksef));
    m_login->setText(S("Login użytkownika  :  ") + k.ksefUN);
    // A NIP of 1234567890 with ksefIDwew 00001 reads "1234567890-00001"; with an empty ksefIDwew
    // the dash is left out too.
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
    // Any answer but Yes leaves the database as it is.
    if (odp != PrzyciskTak)
        return;
    // Success is silent; a failed result carries the message to show.
    if (auto s = m_dm.odszyfrujBaze(); !s)
        prompter().blad(s.error());
}

bool HeaderPanel::eventFilter(QObject* obiekt, QEvent* e)
{
    // The filter sees every event of both labels, so the type is checked as well. Returning true
    // ends the double click here; the rest goes on to the base class.
    if ((obiekt == m_tytul || obiekt == m_srodowisko) && e->type() == QEvent::MouseButtonDblClick) {
        odszyfrujBaze();
        return true;
    }
    return QFrame::eventFilter(obiekt, e);
}

} // namespace kovrel
