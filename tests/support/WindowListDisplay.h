/*
 * Runs an Xvfb process on a display number of its own and talks to it over one raw xcb connection.
 * start() must have succeeded before any window, property or atom call, since those use the
 * connection unchecked; name() then tells other clients where to connect. Window and property
 * requests are only queued on the connection, and sync() sends them and waits until the server has
 * handled them. stop(), which the destructor also runs, drops the connection before it ends the
 * server.
 */
#pragma once
// A private X server (Xvfb) for window-list tests, and a client connection to
// it that creates plain coloured top-level windows.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

class WindowListDisplay
{
public:
    WindowListDisplay() = default;
    ~WindowListDisplay() { stop(); }
    WindowListDisplay(const WindowListDisplay &) = delete;
    WindowListDisplay &operator=(const WindowListDisplay &) = delete;

    static bool xvfbInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

    // Starts Xvfb on the first free display number and connects to it.
    bool start()
    {
        // Spreads test processes that run side by side over different numbers: pid 1234 gives 300
        // + 34 = 334, so 334 to 433 are tried.
        const int first = 300 + int(QCoreApplication::applicationPid() % 400);
        for (int n = first; n < first + 100; ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_server = std::make_unique<QProcess>();
            m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_server->start(QStringLiteral("Xvfb"),
                            {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            // A program that can't be launched would fail on every number, so the search ends
            // here.
            if (!m_server->waitForStarted(30000))
                return false;
            // Ready once its socket is there; a server that ends lost the
            // number to another one.
            const QDeadlineTimer deadline(60000);
            // Waiting for the process to finish doubles as a sleep of up to 50 ms that ends early
            // if the server exits.
            while (!QFile::exists(socket) && m_server->state() == QProcess::Running && !deadline.hasExpired())
                m_server->waitForFinished(50);
            // The socket alone proves nothing: another server may have made it after taking number
            // n, while ours has already ended.
            if (m_server->state() != QProcess::Running || !QFile::exists(socket)) {
                stopServer();
                continue;
            }
            m_name = QStringLiteral(":%1").arg(n).toLocal8Bit();
            int screen = 0;
            m_connection = xcb_connect(m_name.constData(), &screen);
            // xcb_connect returns a connection object even on failure, which still has to be
            // released; stop() does that and ends the server.
            if (xcb_connection_has_error(m_connection)) {
                stop();
                return false;
            }
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
            return true;
        }
        return false;
    }

    // Can be called again, or after a failed start: what is released is also reset. The name and
    // root keep their last values.
    void stop()
    {
        if (m_connection) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
        stopServer();
    }

    QByteArray name() const { return m_name; }
    xcb_window_t root() const { return m_root; }

    // A window filled with rgb (0xRRGGBB); wmClass empty: no WM_CLASS.
    xcb_window_t createWindow(const QRect &r, quint32 rgb, const QByteArray &wmClass, bool overrideRedirect = false)
    {
        const xcb_window_t id = xcb_generate_id(m_connection);
        // The server reads the values in the order of the mask bits, lowest first, so the
        // background pixel must stay ahead of the override-redirect flag.
        const uint32_t values[] = {rgb, overrideRedirect ? 1u : 0u};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, m_root, int16_t(r.x()), int16_t(r.y()),
                          uint16_t(r.width()), uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        if (!wmClass.isEmpty()) {
            // WM_CLASS holds two strings, instance then class, each ended by a zero byte: "Foo"
            // becomes "foo", 0, "Foo", 0, which is 8 bytes.
            const QByteArray value = wmClass.toLower() + '\0' + wmClass + '\0';
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                uint32_t(value.size()), value.constData());
        }
        return id;
    }
    void map(xcb_window_t id) { xcb_map_window(m_connection, id); }
    void raise(xcb_window_t id)
    {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    void destroy(xcb_window_t id) { xcb_destroy_window(m_connection, id); }
    // The window takes the selection of that name, as a compositing or
    // window manager takes its screen's.
    void ownSelection(xcb_window_t id, const char *selection)
    {
        xcb_set_selection_owner(m_connection, id, atom(selection), XCB_CURRENT_TIME);
    }

    // A property of 32-bit values of the given type, by atom names.
    void setAtomList(xcb_window_t id, const char *property, const QList<const char *> &values)
    {
        QList<uint32_t> atoms;
        for (const char *v : values)
            atoms.append(atom(v));
        setValues(id, property, XCB_ATOM_ATOM, atoms);
    }
    void setValues(xcb_window_t id, const char *property, xcb_atom_t type, const QList<uint32_t> &values)
    {
        // With format 32 the length counts values, not bytes.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, atom(property), type, 32, uint32_t(values.size()),
                            values.constData());
    }

    xcb_atom_t atom(const char *name)
    {
        // The 0 asks the server to create the atom if it doesn't exist yet. Each call waits for a
        // reply, which is null once the connection has failed; the result is then XCB_ATOM_NONE.
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }

    // Waits until the server has carried out every request sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

private:
    void stopServer()
    {
        if (!m_server)
            return;
        // A polite end lets Xvfb remove its socket and lock file. After a kill they may stay
        // behind, and start() then skips that number.
        m_server->terminate();
        if (!m_server->waitForFinished(30000)) {
            m_server->kill();
            m_server->waitForFinished(30000);
        }
        m_server.reset();
    }

    std::unique_ptr<QProcess> m_server;
    QByteArray m_name;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};
