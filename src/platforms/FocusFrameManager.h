#pragma once
// Application-wide facts the keyboard focus frame depends on: whether the
// last interaction was the keyboard, the reason each widget last got focus,
// the floating windows the window-cycle key moves between, and one focus
// widget remembered while windows are hidden.

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusFrameManager : public QObject
{
    Q_OBJECT

public:
    // The single manager; null until instance() or initialize() creates it
    // and again after cleanup().
    static FocusFrameManager *s_instance;

    ~FocusFrameManager() override;

    static FocusFrameManager *instance();
    static void initialize();
    static void cleanup();
    static bool isOurAppActive();

    void registerWindow(QWidget *window);
    void unregisterWindow(QWidget *window);
    // For a registered window's destructor: leaves the manager while it
    // still runs and deletes the window's own focus frame.
    template <typename Frame>
    static void releaseWindow(QWidget *window, Frame *&focusFrame)
    {
        if (s_instance)
            s_instance->unregisterWindow(window);
        delete focusFrame;
        focusFrame = nullptr;
    }
    QWidget *focusTargetForWindow(QWidget *window) const;
    QWidget *findParentWindow(QWidget *widget) const;

    static Qt::FocusReason getLastFocusReason(QWidget *widget);
    static bool wasLastInteractionKeyboard();
    static bool shouldShowFocusFrame(QWidget *widget, Qt::FocusReason reason);
    static void setLastInteractionMouse();
    static void setLastInteractionKeyboard();

    void saveCurrentFocus();
    bool restoreSavedFocus();
    void hideAllFocusFrames();

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void cycleToNextRegisteredWindow(bool reverse = false);

private slots:
    void onFocusChanged(QWidget *old, QWidget *now);
    static void setLastFocusReason(QWidget *widget, Qt::FocusReason reason);

private:
    explicit FocusFrameManager(QObject *parent = nullptr);

    // The registered windows that still exist, in registration order.
    QList<QWidget *> liveWindows() const;

    static QHash<const QWidget *, Qt::FocusReason> s_focusReasons;
    static bool s_lastInteractionWasKeyboard;

    // Guarded, so a window destroyed without unregistering is skipped rather
    // than dereferenced.
    QList<QPointer<QWidget>> m_registeredWindows;
    QPointer<QWidget> m_savedFocusWidget;
    QMetaObject::Connection m_focusChangedConnection;
};
