#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace kovrel {

class DataModule;
class HostRunner;
struct Configuration;

// The main window's header: the title, the KSeF environment, who called and for which company, and the button that
// opens the certificate records of the session. A double click on the title or the environment decrypts the
// program's own database file after the user confirms.
class HeaderPanel : public QFrame
{
    Q_OBJECT
public:
    HeaderPanel(DataModule& dm, HostRunner& host, QWidget* parent = nullptr);

    // Shows the environment and the three lines of the session from the configuration and the plain NIP.
    void pokazSesje(const Configuration& konfiguracja, const QString& nip);
    // Shows, for each of the session's authentication and verification records that expires within 30 days or has
    // expired, a line saying so; the others' lines are hidden. Today is the clock's.
    void pokazWaznoscCertyfikatow();

protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    // A double click on the title or the environment.
    void odszyfrujBaze();

    DataModule& m_dm;
    HostRunner& m_host;
    QString m_nipTekst; // the plain NIP the header shows
    QLabel* m_tytul = nullptr;
    QLabel* m_srodowisko = nullptr;
    QLabel* m_modul = nullptr;
    QLabel* m_login = nullptr;
    QLabel* m_nip = nullptr;
    QPushButton* m_certyfikacje = nullptr;
    QLabel* m_waznoscUwierzytelniajacego = nullptr;
    QLabel* m_waznoscWeryfikacyjnego = nullptr;
};

} // namespace kovrel
