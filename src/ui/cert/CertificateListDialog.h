#pragma once

#include "certificates/CertificateValidity.h"

#include <QDialog>
#include <QSet>

class QFrame;
class QPushButton;

namespace kovrel {

class DataGrid;
class HostRunner;

// The company's certificate records (those of the session's module and user; token records never), with the
// buttons that create, edit and delete them. In selection mode it also returns the record the user chooses.
class CertificateListDialog : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kTytul = QStringLiteral("Certyfikacje w KSeF");
    static inline const QString kPytanieUsun =
        QStringLiteral("UWAGA!!!\rCzy na pewno chcesz usunąć wskazaną certyfikację?");
    // The question names the record: several may share a name, and the key and password go with it.
    static inline const QString kOpisUsuwanej =
        QStringLiteral("\r\rNazwa: %1\rPrzeznaczenie: %2\rŚrodowisko: %3\rNumer seryjny: %4\r\rRazem z nią "
                       "zostaną usunięte zapisane w programie certyfikat, klucz prywatny i hasło klucza.");
    static inline const QString kBezNumeru = QStringLiteral("(jeszcze nieodczytany)");
    static inline const QString kNieUsunieto =
        QStringLiteral("UWAGA!\rNie można usunąć certyfikacji „%1”: %2.\rDziałanie przerwane.");
    // The days left of the records the session uses (one for each purpose) say so too.
    static inline const QString kWUzyciu = QStringLiteral("w użyciu");
    static inline const QString kPodpowiedzUzycia =
        QStringLiteral("Tę certyfikację program przekazuje programowi Holmo w działaniach KSeF tej sesji (%1). Spośród "
                       "kilku certyfikacji tego samego środowiska i przeznaczenia używana jest najstarsza ważna "
                       "dzisiaj.");
    static inline const QString kNieOdczytano = QStringLiteral(
        "Nie można odczytać listy certyfikacji: %1.\rZapisane certyfikacje pozostają w bazie; nie trzeba "
        "ich wprowadzać ponownie.");

    // The records are those of the runner's store for the session's company, module and user.
    CertificateListDialog(bool trybWyboru, const QString& nip, HostRunner& host, QWidget* parent = nullptr);

    // The chosen record id: set by "Wybór", 0 otherwise.
    int wybranyRekord() const { return m_wybrany; }

    // Runs the list's statement again. Rows that cannot be read are reported; the list then keeps what it showed.
    void odswiez();
    // The id of the current row, 0 when the list is empty.
    int biezacyRekord() const;

    void nowa();
    void edycja();
    void usuwanie();
    void wybor();

    QFrame* pPrzyciski = nullptr;
    QPushButton* bbWybor = nullptr;
    QPushButton* bbEdycja = nullptr;
    QPushButton* bbWyjscie = nullptr;
    QPushButton* bbNowa = nullptr;
    QPushButton* bbUsuwanie = nullptr;
    QPushButton* bbPomoc = nullptr;
    DataGrid* dbgCertyfikaty = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Stacks the visible buttons from the top, each with its gap above.
    void ulozPrzyciski();
    // Re-reads the current row alone from the database.
    void odswiezBiezacy();
    void dopasujLp();
    // The name and the serial number are as wide as their longest texts as far as the list has room; when even the
    // other columns' spare room is not enough, the window grows (never past the screen) for them.
    void dopasujNazweINumer();
    // How long the row's record stays valid, from its days and the clock's today.
    CertificateValidity waznosc(int wiersz) const;
    // The records the session uses today, for authentication and for verification.
    void ustalUzywane();
    bool uzywany(int wiersz) const;

    QString m_nip;
    HostRunner& m_host;
    int m_wybrany = 0;
    QSet<int> m_uzywane; // ce_idx
};

// Shows the list window modally; answers the id chosen with "Wybór", 0 otherwise.
int pokazCertyfikaty(bool trybWyboru, const QString& nip, HostRunner& host, QWidget* parent = nullptr);

} // namespace kovrel
