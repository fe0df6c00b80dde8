#include "WidgetPrompter.h"

#include "controls/ColumnChooserDialog.h"
#include "ui/documents/PdfPreviewDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace kovrel {

namespace {

// Lowers the application's top-most windows for the lifetime of a box and raises them again afterwards; then the
// events that piled up meanwhile are handled, so the window behind is repainted before the caller goes on.
//
// A modal window (a dialog in its own event loop, such as the date dialog asking for help) is never touched:
// changing its flags hides it, and hiding a dialog ends its loop, so the dialog would close under the user's hands
// and come back as a modal window nobody waits for. The box is that window's child instead, and stays on top
// with it.
class LoweredWindows
{
public:
    explicit LoweredWindows(QMessageBox& okno)
    {
        bool nadNaWierzchu = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || w == &okno)
                continue;
            if (w->isModal() || w == QApplication::activeModalWidget()) {
                nadNaWierzchu = true;
                continue;
            }
            m_okna.append(w);
            przestaw(w, false);
        }
        if (nadNaWierzchu)
            okno.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    ~LoweredWindows()
    {
        for (const QPointer<QWidget>& w : m_okna)
            if (w)
                przestaw(w, true);
        QCoreApplication::processEvents();
    }
    LoweredWindows(const LoweredWindows&) = delete;
    LoweredWindows& operator=(const LoweredWindows&) = delete;

private:
    // Changing window flags hides a window; it comes back where it was, without taking the focus.
    static void przestaw(QWidget* w, bool naWierzchu)
    {
        // Read before the flag changes, since setWindowFlag hides the window and its place may be
        // lost with it.
        const QRect polozenie = w->geometry();
        const bool bezAktywacji = w->testAttribute(Qt::WA_ShowWithoutActivating);
        w->setWindowFlag(Qt::WindowStaysOnTopHint, naWierzchu);
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->setGeometry(polozenie);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, bezAktywacji);
    }

    // A QPointer turns null when its window is destroyed while the box is open, so the destructor
    // can skip it.
    QList<QPointer<QWidget>> m_okna;
};

int naPrzycisk(int standardowy)
{
    switch (standardowy) {
    case QMessageBox::Ok:
        return PrzyciskOk;
    case QMessageBox::Cancel:
        return PrzyciskAnuluj;
    case QMessageBox::Yes:
        return PrzyciskTak;
    case QMessageBox::No:
        return PrzyciskNie;
    default:
        return PrzyciskBrak;
    }
}

QMessageBox::StandardButton naStandardowy(int przycisk)
{
    switch (przycisk) {
    case PrzyciskOk:
        return QMessageBox::Ok;
    case PrzyciskAnuluj:
        return QMessageBox::Cancel;
    case PrzyciskTak:
        return QMessageBox::Yes;
    case PrzyciskNie:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::StandardButtons naZestaw(ButtonSet przyciski)
{
    switch (przyciski) {
    case ButtonSet::Ok:
        return QMessageBox::Ok;
    case ButtonSet::OkAnuluj:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case ButtonSet::TakNie:
        return QMessageBox::Yes | QMessageBox::No;
    case ButtonSet::TakNieAnuluj:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

QString WidgetPrompter::tekstOkna(const QString& tresc)
{
    QString wynik = tresc;
    // The pair must go first: replacing lone returns first would turn "a\r\nb" into "a\n\nb", with
    // an empty line between.
    wynik.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    wynik.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return wynik;
}

QString WidgetPrompter::filtrQt(const QString& filtr)
{
    if (!filtr.contains(QLatin1Char('|')))
        return filtr;
    const QStringList czesci = filtr.split(QLatin1Char('|'));
    QStringList wynik;
    // Walks the parts two at a time, so "XML|*.xml;*.xsd|All|*.*" becomes "XML (*.xml *.xsd);;All
    // (*.*)". A last part without a partner, such as the empty one after a trailing bar, is
    // dropped.
    for (qsizetype i = 0; i + 1 < czesci.size(); i += 2) {
        QString wzorce = czesci[i + 1];
        wzorce.replace(QLatin1Char(';'), QLatin1Char(' '));
        wynik << czesci[i] + QStringLiteral(" (") + wzorce + QLatin1Char(')');
    }
    return wynik.join(QStringLiteral(";;"));
}

QWidget* WidgetPrompter::rodzic()
{
    // An open modal dialog comes first, so a message raised from inside it is stacked above it;
    // with no active window the parent is null.
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

QString WidgetPrompter::tytulBledu()
{
    // The program's main window is a window, its dialogs are dialogs: the one the box is over first, then any shown.
    auto tytulOkna = [](const QWidget* w) {
        return w->isWindow() && w->windowType() == Qt::Window ? w->windowTitle() : QString();
    };
    for (const QWidget* w = rodzic(); w; w = w->parentWidget())
        if (const QString t = tytulOkna(w); !t.isEmpty())
            return t;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (const QString t = tytulOkna(w); w->isVisible() && !t.isEmpty())
            return t;
    const QString nazwa = QGuiApplication::applicationDisplayName();
    return nazwa.isEmpty() ? kTytulBledu : nazwa;
}

void WidgetPrompter::komunikat(const QString& tresc, const QString& tytul)
{
    QMessageBox okno(QMessageBox::NoIcon, tytul, tekstOkna(tresc), QMessageBox::Ok, rodzic());
    LoweredWindows obnizone(okno);
    okno.exec();
}

int WidgetPrompter::pytanie(const QString& tresc, const QString& tytul, ButtonSet przyciski, int domyslny)
{
    QMessageBox okno(QMessageBox::NoIcon, tytul, tekstOkna(tresc), naZestaw(przyciski), rodzic());
    LoweredWindows obnizone(okno);
    if (const QMessageBox::StandardButton d = naStandardowy(domyslny); d != QMessageBox::NoButton && okno.button(d))
        okno.setDefaultButton(d);
    // Left alone, the box takes "No" or "Cancel" for Esc and the window's close button, and a question that asks
    // whether to give up would go on. Both press a button of no meaning instead, which is never shown.
    QPushButton* zamkniecie = okno.addButton(QString(), QMessageBox::RejectRole);
    zamkniecie->setObjectName(kPrzyciskZamkniecia);
    zamkniecie->hide();
    okno.setEscapeButton(zamkniecie);
    okno.exec();
    QAbstractButton* wcisniety = okno.clickedButton();
    if (!wcisniety || wcisniety == zamkniecie)
        return PrzyciskBrak;
    return naPrzycisk(okno.standardButton(wcisniety));
}

void WidgetPrompter::blad(const QString& tresc)
{
    QMessageBox okno(QMessageBox::Critical, tytulBledu(), tekstOkna(tresc), QMessageBox::Ok, rodzic());
    LoweredWindows obnizone(okno);
    okno.exec();
}

QString WidgetPrompter::wybierzPlik(const QString& tytul, const QString& folder, const QString& filtr)
{
    return QFileDialog::getOpenFileName(rodzic(), tytul, folder, filtrQt(filtr));
}

QString WidgetPrompter::wybierzPlikDoZapisu(const QString& tytul, const QString& sciezka, const QString& filtr)
{
    // Unlike the open dialog, this one takes a file that does not exist yet, and Qt asks by
    // default before an existing one is chosen.
    return QFileDialog::getSaveFileName(rodzic(), tytul, sciezka, filtrQt(filtr));
}

QString WidgetPrompter::wybierzFolder(const QString& tytul, const QString& folder)
{
    return QFileDialog::getExistingDirectory(rodzic(), tytul, folder);
}

QList<bool> WidgetPrompter::wybierzKolumny(const QStringList& tytuly, const QList<bool>& widoczne)
{
    ColumnChooserDialog okno(tytuly, widoczne, rodzic());
    if (okno.exec() != QDialog::Accepted)
        return {};
    return okno.widoczne();
}

bool WidgetPrompter::pokazPdf(const QString& sciezka, const QString& tytul)
{
    PdfPreviewDialog okno(rodzic());
    // A document that cannot be loaded never opens the window; true means only that the preview
    // was shown.
    if (!okno.wczytaj(sciezka, tytul))
        return false;
    okno.exec();
    return true;
}

} // namespace kovrel
