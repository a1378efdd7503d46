// Test main shared by every test executable: a private HOME and XDG folders per
// run, the offscreen platform unless a display is set, then the QApplication.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>

#include <cstdarg>

// QProcess starts its child with a vfork-like clone (CLONE_VM | CLONE_VFORK)
// and runs Qt's child code in our address space until exec. The thread
// sanitizer takes every clone it intercepts for a fork and resets its
// bookkeeping for the child, which here is our own: after the first child
// process, locks and threads of the test go missing from its records and
// ordinary locked accesses are reported as races. Without CLONE_VM the child
// is a real fork (the parent still waits for its exec), which the sanitizer
// follows. Only the test programs carry this; the product is left alone.
extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    va_list rest;
    va_start(rest, arg);
    auto *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    auto *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    if ((flags & CLONE_VFORK) && (flags & CLONE_VM))
        flags &= ~CLONE_VM;
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

namespace {

void setPrivateHome(const QString &root)
{
    const struct
    {
        const char *var;
        const char *sub;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &f : folders) {
        const QString path = root + QLatin1Char('/') + QLatin1String(f.sub);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(f.var, QFile::encodeName(path));
    }
}

// Keeps the log files a test run wrote in its private home for the
// end-of-suite scan for leaked credentials (the home goes with the run).
void keepLogFiles(const QString &root)
{
    const QByteArray evidence = qgetenv("QX_TEST_EVIDENCE_DIR");
    if (evidence.isEmpty())
        return;
    const QString target =
        QFile::decodeName(evidence) + QStringLiteral("/logs-%1").arg(QCoreApplication::applicationPid());
    QDirIterator it(root, {QStringLiteral("*.log"), QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    int n = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        QDir().mkpath(target);
        QFile::copy(file, target + QStringLiteral("/%1-").arg(n++) + QFileInfo(file).fileName());
    }
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/qxtest-XXXXXX"));
    if (!root.isValid()) {
        fprintf(stderr, "cannot create the test's private home folder\n");
        return 2;
    }
    setPrivateHome(root.path());

    // A suite that needs a screen layout of its own names an offscreen
    // configuration, which is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses to run as root with its sandbox on; only the test
    // environment switches it off.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    keepLogFiles(root.path());
    return status;
}
