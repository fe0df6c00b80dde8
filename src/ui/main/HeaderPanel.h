#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace kovrel {

class DataModule;
struct Configuration;

// The main window's header: the title, the KSeF environment, who called and for which company, and the button of
// the certificate store (in place, not built yet). A double click on the title or the environment decrypts the
// program's own database file after the user confirms.
class HeaderPanel : public QFrame
{
    Q_OBJECT
public:
    explicit HeaderPanel(DataModule& dm, QWidget* parent = nullptr);

    // Shows the environment and the three lines of the session from the configuration and the plain NIP.
    void pokazSesje(const Configuration& konfiguracja, const QString& nip);

protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    // A double click on the title or the environment.
    void odszyfrujBaze();

    DataModule& m_dm;
    QLabel* m_tytul = nullptr;
    QLabel* m_srodowisko = nullptr;
    QLabel* m_modul = nullptr;
    QLabel* m_login = nullptr;
    QLabel* m_nip = nullptr;
    QPushButton* m_certyfikacje = nullptr;
};

} // namespace kovrel
