#include "CertificateEditDialog.h"
#include "LabelledEdit.h"
#include "RadioGroup.h"
#include "app/Helpers.h"
#include "data/CertificateStore.h"
#include "hostlink/CertificateDates.h"
#include "hostlink/HostRunner.h"
#include "ui/main/MainWindowParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

namespace kovrel {

namespace {

const QString kTytulCertyfikatu = S("Wybierz plik certyfikatu CRT");
const QString kTytulKlucza = S("Wybierz plik klucza prywatnego KEY");
const QString kTytulPfx = S("Wybierz plik certyfikatu PFX");
// Certificates and keys come under several names (PEM or DER); one the patterns miss can still be picked.
const QString kFiltrCertyfikatu = S("Pliki certyfikatu (*.crt *.pem *.cer);;Wszystkie pliki (*)");
const QString kFiltrKlucza = S("Pliki kluczy (*.key *.pem);;Wszystkie pliki (*)");

QPushButton* przycisk(const QString& tekst, QWidget* rodzic, const QRect& polozenie, const QString& nazwa = {})
{
    auto* b = new QPushButton(tekst, rodzic);
    // The mnemonic mark is not part of the spoken name: "&Wpis" is announced as "Wpis". The text
    // is copied first because remove() works in place.
    b->setAccessibleName(nazwa.isEmpty() ? QString(tekst).remove(QLatin1Char('&')) : nazwa);
    b->setGeometry(polozenie);
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
    // take the Enter key from the window's default button.
    b->setAutoDefault(false);
    return b;
}

// The "..." button beside a file field; it is named after the file it picks.
QPushButton* przyciskWyboru(QWidget* rodzic, const QRect& polozenie, const QString& tytulOkna)
{
    QPushButton* b = przycisk(QStringLiteral("..."), rodzic, polozenie, tytulOkna);
    QFont czcionka = czcionkaPikseli(16, true);
    czcionka.setFamily(QStringLiteral("Courier New"));
    // Where the named family is not installed, the hint steers Qt to another fixed-width font.
    czcionka.setStyleHint(QFont::TypeWriter);
    b->setFont(czcionka);
    b->setToolTip(tytulOkna);
    return b;
}

// The edit takes no more than the column keeps.
LabelledEdit* pole(const QString& etykieta, QWidget* rodzic, const QRect& polozenie, int maks = 0, int odstep = 3)
{
    auto* e = new LabelledEdit(etykieta, rodzic, polozenie, odstep);
    // With 0 the edit keeps its own limit. QLineEdit applies the limit to setText as well, so at
    // 100 a loaded name of 120 characters keeps its first 100.
    if (maks > 0)
        e->setMaxLength(maks);
    return e;
}

// A secret is never offered to input helpers for prediction or history.
void tajne(QLineEdit* e)
{
    e->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
}

} // namespace

CertificateEditDialog::CertificateEditDialog(const QString& nip, QWidget* parent) : QDialog(parent), m_nip(nip)
{
    setObjectName(QStringLiteral("CertificateEditDialog"));
    setWindowTitle(kTytul + QStringLiteral(" dla NIP ") + nip);
    setFont(czcionkaPikseli(12)); // the size the main window uses for the same family
    setFixedSize(789, 379);

    leNazwa = pole(S("Nazwa własna certyfikacji"), this, {8, 19, 433, 24}, 100);
    rgSrodowisko = new RadioGroup(S("Certyfikacja dotyczy"),
                                  {S("środowiska testowego KSeF"), S("środowiska przedprodukcyjnego KSeF (Demo)"),
                                   S("środowiska produkcyjnego KSeF")},
                                  this);
    rgSrodowisko->setGeometry(459, 8, 318, 90);
    rgPrzeznaczenie = new RadioGroup(S("Przeznaczenie certyfikacji "),
                                     {S("Uwierzytelnienie w systemie KSeF"), S("Weryfikacja wystawcy")}, this);
    rgPrzeznaczenie->setGeometry(11, 56, 234, 79);
    rgSposob = new RadioGroup(S("Sposób uwerzytelnienia"), {S("Certyfikat"), S("Token")}, this);
    rgSposob->setGeometry(263, 56, 178, 79);
    // Hidden but still live: zmienionoSposob and wpis read its index, which wczytaj sets from the
    // record and zmienionoPrzeznaczenie may reset.
    rgSposob->hide();
    for (RadioGroup* g : {rgSrodowisko, rgPrzeznaczenie, rgSposob}) {
        g->ustawIndeks(0);
        // A font wider than the one the window was drawn for must not cut the items short.
        const int szerokosc = qMax(g->width(), g->sizeHint().width());
        // A widened group moves left just enough to keep 8 pixels free at the right edge. The
        // environment group at x 459 would, if it needed 340 pixels, move to 789 - 8 - 340 = 441;
        // at its drawn width of 318 it stays at 459.
        g->setGeometry(qMin(g->x(), width() - 8 - szerokosc), g->y(), szerokosc, g->height());
    }

    gbCertyfikat = new QGroupBox(S("Certyfikat"), this);
    gbCertyfikat->setAccessibleName(gbCertyfikat->title());
    gbCertyfikat->setGeometry(8, 141, 773, 172);
    lePfx = pole(S("."), gbCertyfikat, {672, 53, 579, 24});
    // Read-only, like the other two file fields: the text comes from a picker or a loaded record
    // and cannot be typed.
    lePfx->setReadOnly(true);
    lePfx->setAccessibleName(kTytulPfx);
    lePfx->hide();
    bbPfx = przyciskWyboru(gbCertyfikat, {716, 22, 35, 25}, kTytulPfx);
    bbPfx->hide();
    leHaslo = pole(S("Hasło"), gbCertyfikat, {3, 130, 337, 24}, 32);
    leHaslo->setEchoMode(QLineEdit::Password);
    leHaslo->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // "*"
    tajne(leHaslo);
    cbPokazHaslo = new QCheckBox(S("Wyświetl hasło"), gbCertyfikat);
    cbPokazHaslo->setAccessibleName(cbPokazHaslo->text());
    cbPokazHaslo->setGeometry(360, 132, 121, 17);
    leCertyfikat = pole(S("Certyfikat (*.crt)"), gbCertyfikat, {3, 36, 579, 24});
    leCertyfikat->setReadOnly(true);
    bbCertyfikat = przyciskWyboru(gbCertyfikat, {612, 37, 35, 25}, kTytulCertyfikatu);
    leKlucz = pole(S("Klucz prywatny (*.key)"), gbCertyfikat, {3, 86, 579, 24});
    leKlucz->setReadOnly(true);
    bbKlucz = przyciskWyboru(gbCertyfikat, {612, 86, 35, 25}, kTytulKlucza);

    leToken = pole(S("Token "), this, {680, 224, 769, 24}, 200, 1);
    tajne(leToken);
    leToken->hide();

    pPrzyciski = new QFrame(this);
    pPrzyciski->setFrameShape(QFrame::StyledPanel);
    // setFixedSize has already given the window its size, so the panel starts at 379 - 54 = 325,
    // below the group box, which ends at 141 + 172 = 313.
    pPrzyciski->setGeometry(0, height() - 54, width(), 54);
    bbWpis = przycisk(S("&Wpis"), pPrzyciski, {31, 4, 77, 27});
    bbWpis->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bbWpis->setDefault(true);
    bbWyjscie = przycisk(S("Wyjście"), pPrzyciski, {127, 4, 77, 27});
    bbWyjscie->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bbPomoc = przycisk(S("&Pomoc"), pPrzyciski, {229, 4, 77, 27});
    bbPomoc->hide();

    // The order of the Tab key. Each radio group is represented by its first item, and hidden
    // controls can keep their places because Qt passes over them.
    QWidget* kolejnosc[] = {leNazwa,
                            rgSrodowisko->pozycja(0),
                            rgPrzeznaczenie->pozycja(0),
                            rgSposob->pozycja(0),
                            lePfx,
                            bbPfx,
                            leHaslo,
                            cbPokazHaslo,
                            leCertyfikat,
                            bbCertyfikat,
                            leKlucz,
                            bbKlucz,
                            leToken,
                            bbWpis,
                            bbWyjscie};
    for (size_t i = 1; i < std::size(kolejnosc); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    connect(cbPokazHaslo, &QCheckBox::clicked, this, &CertificateEditDialog::pokazHaslo);
    connect(rgPrzeznaczenie, &RadioGroup::indeksZmieniony, this, &CertificateEditDialog::zmienionoPrzeznaczenie);
    connect(rgSposob, &RadioGroup::indeksZmieniony, this, &CertificateEditDialog::zmienionoSposob);
    connect(bbCertyfikat, &QPushButton::clicked, this, &CertificateEditDialog::wybierzCertyfikat);
    // The file fields cannot be edited, so a double click on one opens the same picker as the
    // button beside it.
    connect(leCertyfikat, &LabelledEdit::podwojneKlikniecie, this, &CertificateEditDialog::wybierzCertyfikat);
    connect(bbKlucz, &QPushButton::clicked, this, &CertificateEditDialog::wybierzKlucz);
    connect(leKlucz, &LabelledEdit::podwojneKlikniecie, this, &CertificateEditDialog::wybierzKlucz);
    connect(bbPfx, &QPushButton::clicked, this, &CertificateEditDialog::wybierzPfx);
    connect(lePfx, &LabelledEdit::podwojneKlikniecie, this, &CertificateEditDialog::wybierzPfx);
    connect(bbWpis, &QPushButton::clicked, this, &CertificateEditDialog::zatwierdz);
    connect(bbWyjscie, &QPushButton::clicked, this, &CertificateEditDialog::reject);

    // The radio indexes were set before the signals were connected, so the display rules are
    // applied once by hand to match the starting state.
    pokazHaslo();
    zmienionoSposob();
    // Centres on the area left free by task bars. On a free area of 1920 by 1040 at the origin the
    // centres are (959, 519) and (394, 189), which puts the corner at (565, 330).
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

void CertificateEditDialog::wczytaj(const CertificateEntry& r)
{
    leNazwa->setText(r.nazwa);
    rgSrodowisko->ustawIndeks(r.srodowisko);
    rgPrzeznaczenie->ustawIndeks(r.rodzaj);
    rgSposob->ustawIndeks(r.sposob);
    leToken->setText(r.token);
    lePfx->setText(r.plikPfx);
    leCertyfikat->setText(r.plikCertyfikatu);
    leKlucz->setText(r.plikKlucza);
    m_hasloZapisane = r.hasloZapisane;
    leHaslo->clear();
    leHaslo->setPlaceholderText(m_hasloZapisane ? kHasloZapisane : QString());
    leHaslo->setToolTip(m_hasloZapisane ? kPodpowiedzHasla : QString());
    pokazHaslo();
    zmienionoPrzeznaczenie();
    zmienionoSposob();
}

CertificateEntry CertificateEditDialog::wpis(const CertificateOwner& wlasciciel) const
{
    CertificateEntry r;
    r.idx = m_idRekordu;
    r.nip = wlasciciel.nip;
    r.srodowisko = rgSrodowisko->indeks();
    r.rodzaj = rgPrzeznaczenie->indeks();
    r.sposob = rgSposob->indeks();
    r.nazwa = leNazwa->text();
    r.token = leToken->text();
    r.plikPfx = lePfx->text();
    r.modul = wlasciciel.modul;
    r.uzytkownik = wlasciciel.uzytkownik;
    r.plikCertyfikatu = leCertyfikat->text();
    r.plikKlucza = leKlucz->text();
    r.haslo = leHaslo->text();
    r.hasloZapisane = m_hasloZapisane;
    return r;
}

void CertificateEditDialog::pokazHaslo()
{
    leHaslo->setEchoMode(cbPokazHaslo->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void CertificateEditDialog::zmienionoPrzeznaczenie()
{
    // Purpose 1, verifying the issuer, works with a certificate only, so the method is forced to
    // index 0. Going back to purpose 0 leaves the method where it is.
    if (rgPrzeznaczenie->indeks() == 1)
        rgSposob->ustawIndeks(0);
}

void CertificateEditDialog::zmienionoSposob()
{
    // The certificate group and the token field exclude each other. Hiding one does not clear it,
    // so its text still reaches wpis.
    const bool certyfikat = rgSposob->indeks() == 0;
    gbCertyfikat->setVisible(certyfikat);
    leToken->setVisible(!certyfikat);
}

void CertificateEditDialog::wybierzPlik(const QString& tytul, const QString& filtr, QByteArray& bufor,
                                        LabelledEdit* pole)
{
    // All three pickers share the last path, so choosing the key starts in the folder the
    // certificate came from. With no last path an empty folder is passed and the dialog picks the
    // starting place.
    const QString folder = m_ostatniaSciezka.isEmpty() ? QString() : QFileInfo(m_ostatniaSciezka).absolutePath();
    const QString sciezka = prompter().wybierzPlik(tytul, folder, filtr);
    m_ostatniaSciezka = sciezka;
    if (!sciezka.isEmpty() && QFileInfo(sciezka).isFile()) {
        QFile plik(sciezka);
        if (!plik.open(QIODevice::ReadOnly)) {
            prompter().blad(S("Nie można odczytać pliku ") + sciezka + S(": ") + plik.errorString());
            return;
        }
        // Read into a local first: if opening or reading fails, both the buffer and the field keep
        // what they had.
        QByteArray tresc = plik.readAll();
        // readAll() reports no failure by itself and may return only part of the file, so the
        // error state is checked before the data are accepted.
        if (plik.error() != QFileDevice::NoError) {
            prompter().blad(S("Nie można odczytać pliku ") + sciezka + S(": ") + plik.errorString());
            return;
        }
        bufor = std::move(tresc);
    }
    // Only the name is kept, not the folder. After a cancel the field is empty, and for the
    // certificate and the key zatwierdz then refuses to go on.
    pole->setText(sciezka.isEmpty() ? QString() : QFileInfo(sciezka).fileName());
}

void CertificateEditDialog::wybierzCertyfikat()
{
    wybierzPlik(kTytulCertyfikatu, kFiltrCertyfikatu, m_buforCertyfikatu, leCertyfikat);
}

void CertificateEditDialog::wybierzKlucz()
{
    wybierzPlik(kTytulKlucza, kFiltrKlucza, m_buforKlucza, leKlucz);
}

void CertificateEditDialog::wybierzPfx()
{
    // A PFX file goes into the same buffer as a CRT file, so the one picked last is the one handed
    // on.
    wybierzPlik(kTytulPfx, S("Pliki certyfikatu (*.pfx)"), m_buforCertyfikatu, lePfx);
}

void CertificateEditDialog::zatwierdz()
{
    m_moznaZamknac = false;
    // Empty means no characters at all: blanks count as text.
    if (leNazwa->text().isEmpty()) {
        ostrzezenie(kBrakNazwy);
        leNazwa->setFocus();
        return;
    }
    if (leCertyfikat->text().isEmpty()) {
        ostrzezenie(kBrakCertyfikatu);
        return;
    }
    if (leKlucz->text().isEmpty()) {
        ostrzezenie(kBrakKlucza);
        return;
    }
    if (leHaslo->text().isEmpty() && !m_hasloZapisane) {
        ostrzezenie(kBrakHasla);
        leHaslo->setFocus();
        return;
    }
    m_moznaZamknac = true;
    accept();
}

// Reached from the exit button, from Escape and, once closeEvent lets the request through, from
// the window's close box, because QDialog::closeEvent calls reject. Raising the flag first means
// that an earlier failed check does not hold a user who cancels.
void CertificateEditDialog::reject()
{
    m_moznaZamknac = true;
    QDialog::reject();
}

void CertificateEditDialog::closeEvent(QCloseEvent* e)
{
    // After a failed check the window stays until the user confirms again or cancels.
    if (!m_moznaZamknac) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void CertificateEditDialog::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // ActivationChange arrives both when the window gains and when it loses activation; only the
    // gain raises the flag. Returning here from another window, such as a closed message box,
    // therefore allows closing again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        m_moznaZamknac = true;
}

bool edytujCertyfikat(int& idRekordu, const QString& nip, HostRunner& host, QWidget* parent)
{
    CertificateEditDialog okno(nip, parent);
    okno.ustawIdRekordu(idRekordu);
    if (idRekordu != 0)
        if (const auto wpis = host.certyfikaty().wczytaj(idRekordu))
            okno.wczytaj(*wpis);
    if (okno.exec() != QDialog::Accepted)
        return false;
    // The window is gone before the host runs: the list is in front while the data are read.
    okno.hide();
    // Hiding does not destroy the window, so the controls and buffers can still be read here. The
    // owner is taken from the session at the time of saving.
    const int id =
        zapiszCertyfikat(host, okno.wpis(host.sesja().wlasciciel), okno.buforCertyfikatu(), okno.buforKlucza());
    // An id that is not positive leaves the caller's value alone, so an edited record keeps its id
    // and a new one stays 0.
    if (id > 0)
        idRekordu = id;
    return true;
}

} // namespace kovrel
