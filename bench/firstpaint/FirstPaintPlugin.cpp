// A Qt generic plugin for the start-up benchmark (bench_startup): loaded into
// an unchanged program through QT_QPA_GENERIC_PLUGINS=qxfirstpaint, it
// watches for the first paint of a widget in a visible top-level window of
// the class QX_FIRST_PAINT_CLASS, writes the milliseconds since the process
// started to QX_FIRST_PAINT_FILE and asks the application to quit, unless
// QX_FIRST_PAINT_KEEP_RUNNING is set (the program then ends itself). The
// first show of such a window goes to the same file name with ".show"
// added: what the window does between being shown and painting is its own.
#include "ProcessClock.h"

#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QByteArray windowClass, std::string file, bool quitAfterPaint)
        : m_windowClass(std::move(windowClass)), m_file(std::move(file)), m_quitAfterPaint(quitAfterPaint)
    {
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        if (m_done || !(paint || (event->type() == QEvent::Show && !m_shown)) || !object->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(object)->window();
        if (!window->isVisible() || m_windowClass != window->metaObject()->className())
            return false;
        if (!paint) {
            m_shown = true;
            writeMillisecondsSinceProcessStart(m_file + ".show");
            return false;
        }
        m_done = true;
        writeMillisecondsSinceProcessStart(m_file);
        if (m_quitAfterPaint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }

private:
    const QByteArray m_windowClass;
    const std::string m_file;
    const bool m_quitAfterPaint;
    bool m_shown = false;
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
        const std::string file = qEnvironmentVariable("QX_FIRST_PAINT_FILE").toStdString();
        if (windowClass.isEmpty() || file.empty())
            return nullptr;
        const bool quitAfterPaint = qEnvironmentVariableIsEmpty("QX_FIRST_PAINT_KEEP_RUNNING");
        auto *watcher = new FirstPaintWatcher(windowClass, file, quitAfterPaint);
        qApp->installEventFilter(watcher);
        return watcher;
    }
};

#include "FirstPaintPlugin.moc"
