// Time to show large invoices in the XML view: the official example with its invoice lines repeated up to
// 1 MB and 3 MB, loaded three times each (every navigation reads and builds the tree afresh).
#include "TestSupport.h"

#include "ui/documents/XmlView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

using namespace kovrel;

static QByteArray duzaFaktura(qsizetype rozmiar)
{
    QFile f(test::ksefDir() + QStringLiteral("/examples/FA3/FA_3_Przyklad_01.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wzor = f.readAll();
    const qsizetype od = wzor.indexOf("<FaWiersz>");
    const qsizetype doKonca = wzor.indexOf("</FaWiersz>", od) + qsizetype(sizeof("</FaWiersz>") - 1);
    const QByteArray wiersz = wzor.mid(od, doKonca - od) + '\n';
    QByteArray wiersze;
    while (wzor.size() + wiersze.size() < rozmiar)
        wiersze += wiersz;
    QByteArray wynik = wzor;
    wynik.insert(doKonca, '\n' + wiersze);
    return wynik;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    XmlView widok;
    widok.resize(1000, 700);
    widok.show();
    for (const qsizetype mb : {1, 3}) {
        const QString plik = tmp.filePath(QStringLiteral("faktura_%1MB.xml").arg(mb));
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(duzaFaktura(mb * 1024 * 1024));
        f.close();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer zegar;
            zegar.start();
            widok.nawiguj(XmlView::kPrefiksAdresu + plik);
            QCoreApplication::processEvents(); // the first paint belongs to what the user waits for
            const qint64 ms = zegar.elapsed();
            std::printf("XmlView %lld MB: %d elements, load %lld ms\n", static_cast<long long>(mb),
                        widok.liczbaElementow(), static_cast<long long>(ms));
        }
    }
    return 0;
}
