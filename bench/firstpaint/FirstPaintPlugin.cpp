// A Qt generic plugin for the start-up benchmark (bench_startup): loaded into
// an unchanged program through QT_QPA_GENERIC_PLUGINS=qxfirstpaint, it
// watches for the first paint of a widget in a visible top-level window of
// the class QX_FIRST_PAINT_CLASS, writes the milliseconds since the process
// started to QX_FIRST_PAINT_FILE and asks the application to quit.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Milliseconds since this process started, at the kernel's clock-tick
// resolution (its start time is kept in ticks since boot).
long long millisecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int n = 3; n <= 22 && fields >> field; ++n) {
        if (n == 22)
            startTicks = std::stoull(field);
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    return (long long)(nowMs - double(startTicks) * 1e3 / double(sysconf(_SC_CLK_TCK)));
}

class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QByteArray windowClass, QString file)
        : m_windowClass(std::move(windowClass)), m_file(std::move(file))
    {
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (m_done || event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(object)->window();
        if (!window->isVisible() || m_windowClass != window->metaObject()->className())
            return false;
        m_done = true;
        const long long ms = millisecondsSinceProcessStart();
        QFile out(m_file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QByteArray::number(ms) + '\n');
        out.close();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }

private:
    const QByteArray m_windowClass;
    const QString m_file;
    bool m_done = false;
};

} // namespace

class FirstPaintPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintPlugin.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        const QByteArray windowClass = qgetenv("QX_FIRST_PAINT_CLASS");
        const QString file = qEnvironmentVariable("QX_FIRST_PAINT_FILE");
        if (windowClass.isEmpty() || file.isEmpty())
            return nullptr;
        auto *watcher = new FirstPaintWatcher(windowClass, file);
        qApp->installEventFilter(watcher);
        return watcher;
    }
};

#include "FirstPaintPlugin.moc"
