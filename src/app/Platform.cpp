#include "Platform.h"
#include "Settings.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kovrel::platform {

QString domyslnyNode()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\nodejs\\node.exe");
#else
    return QStringLiteral("node");
#endif
}

#ifdef Q_OS_WIN
// On Windows Qt's "System" converter is the ANSI code page of the process.
static QStringDecoder dekoder()
{
    return QStringDecoder(QStringConverter::System);
}
static QStringEncoder koder()
{
    return QStringEncoder(QStringConverter::System);
}
#else
static QStringDecoder dekoder()
{
    // The code page name is read from the settings at each call, so a changed setting applies from
    // the next conversion. A name Qt does not know gives an invalid converter, hence the fall back
    // to Latin-1.
    QStringDecoder d(ustawienia().stronaKodowa.toLatin1().constData());
    return d.isValid() ? std::move(d) : QStringDecoder(QStringConverter::Latin1);
}
static QStringEncoder koder()
{
    QStringEncoder e(ustawienia().stronaKodowa.toLatin1().constData());
    return e.isValid() ? std::move(e) : QStringEncoder(QStringConverter::Latin1);
}
#endif

QString zAnsi(const QByteArray& bajty)
{
    auto d = dekoder();
    return d.decode(bajty);
}

QByteArray naAnsi(const QString& tekst)
{
    auto e = koder();
    return e.encode(tekst);
}

QString przezAnsi(const QString& tekst)
{
    return zAnsi(naAnsi(tekst));
}

} // namespace kovrel::platform

#include <QDir>
#include <QFile>
#include <QFileInfo>
#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay functions
#endif
// <windows.h> first, apart from the others so that sorting keeps it there: they rely on its types and macros.
#include <windows.h>

#include <io.h>
#include <shellapi.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__MINGW32__) && !defined(__clang__)
// MinGW-w64's GCC keeps thread_local objects in emulated storage, which the end of a thread can free before their
// destructors run (GCC bug 80816). Qt keeps the JIT stack of its regular expressions in such an object, so a thread
// that has matched an expression crashes now and then as it ends. Without the JIT that stack is never made. Set
// before main, so before the first expression is compiled; the build makes every program take it (the symbol is
// required at link time). A choice made in the environment stays.
extern "C" const bool kovrelWyrazeniaBezJit =
    qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT") || qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif

namespace kovrel::platform {

QString sciezkaSystemu(const QString& sciezka)
{
    return QDir::toNativeSeparators(sciezka);
}

QString folderWykonywalnego(const char* argv0)
{
#ifdef Q_OS_WIN
    Q_UNUSED(argv0);
    wchar_t bufor[32768];
    const DWORD n = GetModuleFileNameW(nullptr, bufor, 32768);
    return QFileInfo(QString::fromWCharArray(bufor, static_cast<int>(n))).absolutePath() + QLatin1Char('/');
#else
    // The link is resolved to the real file, so starting the program through a symbolic link still
    // gives the folder of the executable itself. Without /proc, argv0 is taken relative to the
    // current folder.
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString sciezka =
        exe.exists() ? exe.canonicalFilePath() : QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
    return QFileInfo(sciezka).absolutePath() + QLatin1Char('/');
#endif
}

QStringList argumentyProcesu(int argc, char** argv)
{
    QStringList wynik;
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int n = 0;
    LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n);
    // Starts at 1 to leave out the program's name; a failed split gives a null w and an empty
    // list.
    for (int i = 1; w && i < n; ++i)
        wynik.append(QString::fromWCharArray(w[i]));
    LocalFree(w);
#else
    for (int i = 1; i < argc; ++i)
        wynik.append(QString::fromLocal8Bit(argv[i]));
#endif
    return wynik;
}

bool zapiszNaDysk(const QString& sciezka)
{
    QFile f(sciezka);
    // ExistingOnly keeps a missing file from being created here and reported as durable. Write
    // access is asked for because Windows refuses to flush a read-only handle.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
#ifdef Q_OS_WIN
    return _commit(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}

namespace {
// Below this a block comes from the ordinary heap.
constexpr std::size_t kDuzyBlok = std::size_t(2) << 20;
} // namespace

void* duzyBlok(std::size_t bajty)
{
#ifdef MADV_HUGEPAGE
    if (bajty >= kDuzyBlok) {
        void* p = mmap(nullptr, bajty, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        // Only advice: without huge pages the block works the same, only slower to fill.
        (void)madvise(p, bajty, MADV_HUGEPAGE);
        return p;
    }
#endif
    // malloc(0) may return null, so one byte is requested to keep null meaning failure only.
    if (void* p = std::malloc(bajty ? bajty : 1))
        return p;
    throw std::bad_alloc();
}

void zwolnijDuzyBlok(void* blok, std::size_t bajty)
{
#ifdef MADV_HUGEPAGE
    if (bajty >= kDuzyBlok) {
        munmap(blok, bajty);
        return;
    }
#else
    (void)bajty;
#endif
    std::free(blok);
}

void* powiekszDuzyBlok(void* blok, std::size_t bajty, std::size_t nowe)
{
    if (!blok)
        return duzyBlok(nowe);
#if defined(MADV_HUGEPAGE) && defined(MREMAP_MAYMOVE)
    if (bajty >= kDuzyBlok) {
        // The system moves the pages themselves, not their contents.
        void* p = mremap(blok, bajty, nowe, MREMAP_MAYMOVE);
        // A failed mremap leaves the old block mapped, so the caller still owns it after the
        // exception.
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        (void)madvise(p, nowe, MADV_HUGEPAGE);
        return p;
    }
    // A heap block crossing the threshold has to change allocator: growing 1 MB to 3 MB maps a new
    // block, copies the 1 MB and frees the old one. The copy always fits, as bajty is below the
    // threshold here and nowe is not.
    if (nowe >= kDuzyBlok) {
        void* p = duzyBlok(nowe);
        std::memcpy(p, blok, bajty);
        std::free(blok);
        return p;
    }
#else
    (void)bajty;
#endif
    if (void* p = std::realloc(blok, nowe ? nowe : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace kovrel::platform
