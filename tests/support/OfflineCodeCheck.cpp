/*
 * Drives command-line tools through one helper that treats a failed start, a timeout and a crash
 * alike. One path renders a PDF's pages to images and reads the codes from each; a code's link can
 * then be split into its signed text and signature, which the last function verifies through files
 * in a temporary folder. When a QR tool fails, the list holds one bracketed message instead of
 * codes, so a comparison with the expected codes shows which tool it was.
 */
#include "OfflineCodeCheck.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/ecdsa.h>

namespace kovrel::test {

namespace {

// With kod given, true means only that the program ran to its end, and the caller judges the exit
// code; without it, true also requires exit code 0. The outputs stay untouched when the run itself
// fails.
bool uruchom(const QString& program, const QStringList& argumenty, QByteArray* wyjscie = nullptr, int* kod = nullptr)
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return false;
    if (wyjscie)
        *wyjscie = p.readAllStandardOutput();
    if (kod)
        *kod = p.exitCode();
    return kod || p.exitCode() == 0;
}

} // namespace

QStringList kodyQrPdf(const QString& pdf, const QString& folderRoboczy)
{
    // The PDF's file name is part of the prefix, so the filter below picks out this PDF's pages:
    // a.pdf gives names beginning with a.pdf-strona. pdftoppm pads page numbers to equal width,
    // which makes name order page order.
    const QString przedrostek = QDir(folderRoboczy).filePath(QFileInfo(pdf).fileName() + QStringLiteral("-strona"));
    if (!uruchom(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, przedrostek}))
        return {QStringLiteral("(pdftoppm nie zadziałał)")};
    QStringList kody;
    const QDir dir(folderRoboczy);
    for (const QString& png :
         dir.entryList({QFileInfo(przedrostek).fileName() + QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QByteArray wyjscie;
        int kod = 0;
        // zbarimg ends with 4 when a page holds no code.
        if (!uruchom(QStringLiteral("zbarimg"),
                     {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                      QStringLiteral("-Sqrcode.enable"), dir.filePath(png)},
                     &wyjscie, &kod) ||
            (kod != 0 && kod != 4))
            return {QStringLiteral("(zbarimg nie zadziałał)")};
        for (const QByteArray& linia : wyjscie.split('\n'))
            if (!linia.trimmed().isEmpty())
                kody << QString::fromUtf8(linia.trimmed());
    }
    return kody;
}

std::pair<QString, QByteArray> czesciKoduII(const QString& kodII)
{
    const QString schemat = QStringLiteral("https://");
    // The base64url alphabet has no slash, so the last one marks where the signature begins. With
    // host/a/b/c2ln after the scheme, the parts are host/a/b and the three bytes "sig".
    const qsizetype ukosnik = kodII.lastIndexOf(QLatin1Char('/'));
    // A link whose last slash belongs to the scheme itself has no signature part and gives an
    // empty pair.
    if (!kodII.startsWith(schemat) || ukosnik < schemat.size())
        return {};
    return {kodII.mid(schemat.size(), ukosnik - schemat.size()),
            QByteArray::fromBase64(kodII.mid(ukosnik + 1).toLatin1(), QByteArray::Base64UrlEncoding)};
}

bool opensslPotwierdza(const QByteArray& certyfikatPem, const QByteArray& dane, const QByteArray& podpis, bool rsa)
{
    QByteArray doSprawdzenia = podpis;
    if (!rsa) {
        if (podpis.size() != 64)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(podpis.constData());
        ECDSA_SIG* sig = ECDSA_SIG_new();
        // The structure takes ownership of both numbers, so ECDSA_SIG_free releases them too.
        ECDSA_SIG_set0(sig, BN_bin2bn(p, 32, nullptr), BN_bin2bn(p + 32, 32, nullptr));
        unsigned char* der = nullptr;
        // Given a null pointer, OpenSSL allocates the DER buffer itself; the bytes are copied into
        // the QByteArray before that buffer is freed.
        const int n = i2d_ECDSA_SIG(sig, &der);
        doSprawdzenia = QByteArray(reinterpret_cast<const char*>(der), n);
        OPENSSL_free(der);
        ECDSA_SIG_free(sig);
    }
    QTemporaryDir dir;
    auto zapisz = [&](const char* nazwa, const QByteArray& b) {
        return writeFile(dir.filePath(QLatin1String(nazwa)), b);
    };
    if (!zapisz("cert.pem", certyfikatPem) || !zapisz("dane", dane) || !zapisz("podpis", doSprawdzenia))
        return false;
    const QString pub = dir.filePath(QStringLiteral("pub.pem"));
    if (!uruchom(QStringLiteral("openssl"),
                 {QStringLiteral("x509"), QStringLiteral("-in"), dir.filePath(QStringLiteral("cert.pem")),
                  QStringLiteral("-pubkey"), QStringLiteral("-noout"), QStringLiteral("-out"), pub}))
        return false;
    QStringList args{QStringLiteral("dgst"),       QStringLiteral("-sha256"),
                     QStringLiteral("-verify"),    pub,
                     QStringLiteral("-signature"), dir.filePath(QStringLiteral("podpis"))};
    // Without these options openssl would check an ordinary RSA key's signature with PKCS#1 v1.5
    // padding and reject a PSS one.
    if (rsa)
        args << QStringLiteral("-sigopt") << QStringLiteral("rsa_padding_mode:pss") << QStringLiteral("-sigopt")
             << QStringLiteral("rsa_pss_saltlen:32") << QStringLiteral("-sigopt")
             << QStringLiteral("rsa_mgf1_md:sha256");
    args << dir.filePath(QStringLiteral("dane"));
    QByteArray wyjscie;
    int kod = 0;
    return uruchom(QStringLiteral("openssl"), args, &wyjscie, &kod) && kod == 0 && wyjscie.contains("Verified OK");
}

} // namespace kovrel::test
