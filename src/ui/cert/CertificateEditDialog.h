#pragma once

#include "data/CertificateEntry.h"
#include "data/CertificateOwner.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;

namespace kovrel {

class HostRunner;
class LabelledEdit;
class RadioGroup;

// The window in which the user names a certificate record, chooses its environment and purpose, picks the
// certificate and private-key files and types the key's password. The files are read whole into memory when
// picked and are never shown; the password is masked unless the user asks to see it. A stored password never comes
// into the window: the field starts empty and says that one is stored, "Wyświetl hasło" shows only what is typed
// here, and a save without typing keeps the stored one.
class CertificateEditDialog : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kTytul = QStringLiteral("Certyfikacja w KSeF");
    static inline const QString kBrakNazwy = QStringLiteral("Nie podano nazwy własnej certyfikacji. Proszę uzupełnić.");
    static inline const QString kBrakCertyfikatu =
        QStringLiteral("Certyfikat nie został wczytany. Proszę dokonać wczytania.");
    static inline const QString kBrakKlucza =
        QStringLiteral("Klucz prywatny nie został wczytany. Proszę dokonać wczytania.");
    static inline const QString kBrakHasla = QStringLiteral("Nie podano hasła. Proszę uzupełnić.");
    static inline const QString kHasloZapisane = QStringLiteral("(zapisane — wpisz, aby zmienić)");
    static inline const QString kPodpowiedzHasla =
        QStringLiteral("Zapisane hasło klucza nie jest pokazywane. Puste pole zachowuje je przy wpisie; wpisane "
                       "hasło je zastąpi.");

    explicit CertificateEditDialog(const QString& nip, QWidget* parent = nullptr);

    // Fills the controls from a stored record (its files are not loaded: the buffers stay empty; its password is
    // not either: the field stays empty and says whether one is stored).
    void wczytaj(const CertificateEntry& wpis);
    // The record as the controls give it, for the owner's company, module and user, with the id it was opened with.
    CertificateEntry wpis(const CertificateOwner& wlasciciel) const;
    int idRekordu() const { return m_idRekordu; }
    void ustawIdRekordu(int id) { m_idRekordu = id; }
    const QByteArray& buforCertyfikatu() const { return m_buforCertyfikatu; }
    const QByteArray& buforKlucza() const { return m_buforKlucza; }
    bool moznaZamknac() const { return m_moznaZamknac; }

    // Display rules.
    void pokazHaslo();
    void zmienionoPrzeznaczenie();
    void zmienionoSposob();

    // The three file pickers.
    void wybierzCertyfikat();
    void wybierzKlucz();
    void wybierzPfx();

    // "&Wpis": the checks; the window closes with OK when they pass.
    void zatwierdz();

    LabelledEdit* leNazwa = nullptr;
    RadioGroup* rgSrodowisko = nullptr;
    RadioGroup* rgPrzeznaczenie = nullptr;
    RadioGroup* rgSposob = nullptr;
    QGroupBox* gbCertyfikat = nullptr;
    LabelledEdit* leCertyfikat = nullptr;
    QPushButton* bbCertyfikat = nullptr;
    LabelledEdit* leKlucz = nullptr;
    QPushButton* bbKlucz = nullptr;
    LabelledEdit* leHaslo = nullptr;
    QCheckBox* cbPokazHaslo = nullptr;
    LabelledEdit* lePfx = nullptr;
    QPushButton* bbPfx = nullptr;
    LabelledEdit* leToken = nullptr;
    QFrame* pPrzyciski = nullptr;
    QPushButton* bbWpis = nullptr;
    QPushButton* bbWyjscie = nullptr;
    QPushButton* bbPomoc = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Shows the open-file dialog; a picked file replaces the buffer's content, and the field shows the picked
    // file's name (nothing after a cancel, while the buffer keeps what it had).
    void wybierzPlik(const QString& tytul, const QString& filtr, QByteArray& bufor, LabelledEdit* pole);

    int m_idRekordu = 0;
    QString m_nip;
    QByteArray m_buforCertyfikatu;
    QByteArray m_buforKlucza;
    QString m_ostatniaSciezka;
    bool m_moznaZamknac = true;
    bool m_hasloZapisane = false;
};

// Opens the window for the record (0: a new one) and, when the user confirms, saves it in the runner's store for the
// session's company and has the host read its certificate. The id of the saved record comes back in idRekordu. True
// whenever the user confirmed, also when the save failed and was reported.
bool edytujCertyfikat(int& idRekordu, const QString& nip, HostRunner& host, QWidget* parent = nullptr);

} // namespace kovrel
