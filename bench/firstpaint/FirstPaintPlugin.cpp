// A Qt generic plugin for the start-up benchmark (bench_startup): loaded into
// an unchanged program through QT_QPA_GENERIC_PLUGINS=qxfirstpaint, it
// watches for the first paint of a widget in a visible top-level window of
// the class QX_FIRST_PAINT_CLASS, writes the milliseconds since the process
// started to QX_FIRST_PAINT_FILE and asks the application to quit, unless
// QX_FIRST_PAINT_KEEP_RUNNING is set (the program then ends itself).
#include "ProcessClock.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QByteArray windowClass, QString file, bool quitAfterPaint)
        : m_windowClass(std::move(windowClass)), m_file(std::move(file)), m_quitAfterPaint(quitAfterPaint)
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
        if (m_quitAfterPaint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }

private:
    const QByteArray m_windowClass;
    const QString m_file;
    const bool m_quitAfterPaint;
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
        auto *watcher = new FirstPaintWatcher(windowClass, file, qEnvironmentVariableIsEmpty("QX_FIRST_PAINT_KEEP_RUNNING"));
        qApp->installEventFilter(watcher);
        return watcher;
    }
};

#include "FirstPaintPlugin.moc"
