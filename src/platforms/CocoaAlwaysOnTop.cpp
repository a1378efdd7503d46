#include "platforms/CocoaAlwaysOnTop.h"

#include "platforms/PMNotifier.h"
#include "util/qxlog.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QWidget>

// Linux windows never hide when the application is deactivated, so the
// operations that ask for "hides on deactivate: no" have nothing to change.

namespace {

using AlwaysOnTopShape = void (CocoaAlwaysOnTop::*)(QWidget *);

// Mode number = index.
const AlwaysOnTopShape alwaysOnTopModes[] = {
    &CocoaAlwaysOnTop::setMeAlwaysOnTopOnly,
    &CocoaAlwaysOnTop::setMeNonactivating,
    &CocoaAlwaysOnTop::setMeNoTitleBarAndOnTop,
    &CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndNoTitleBar,
    &CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndNoTitleBarForToolbar,
    &CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndTitleBar,
    &CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndClosable,
    &CocoaAlwaysOnTop::setMeRunModal,
    &CocoaAlwaysOnTop::setMeStopModal,
    &CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndClosableAndNoUtility,
    &CocoaAlwaysOnTop::setBecomesKeyOnlyIfNeeded,
    &CocoaAlwaysOnTop::setMakeKeyWindow,
    &CocoaAlwaysOnTop::setMouseSelection,
    nullptr, // the read, which returns a value
};

// The native window's id, created on first use as winId() does; 0 for no
// widget.
WId alwaysOnTopWindowId(QWidget *widget)
{
    return widget ? widget->window()->winId() : 0;
}

// The loops of setMeRunModal, innermost last.
QList<QEventLoop *> &alwaysOnTopModalLoops()
{
    static QList<QEventLoop *> loops;
    return loops;
}

} // namespace

CocoaAlwaysOnTop::CocoaAlwaysOnTop(QWidget *widget, int mode)
    : IAlwaysOnTop(widget)
{
    constexpr int modeCount = int(sizeof(alwaysOnTopModes) / sizeof(alwaysOnTopModes[0]));
    if (mode < 0 || mode >= modeCount)
        return;
    if (alwaysOnTopModes[mode])
        (this->*alwaysOnTopModes[mode])(widget);
    else
        getMeLevelAndStyleMask(widget);
}

CocoaAlwaysOnTop::~CocoaAlwaysOnTop() = default;

void CocoaAlwaysOnTop::setMeAlwaysOnTopOnly(QWidget *widget)
{
    const WId id = alwaysOnTopWindowId(widget);
    if (id == 0)
        return;
    PMNotifier::getInstance()->setWindowLevel(id, PMNotifier::FLOATING_LEVEL);
    // Window systems here know one level above normal windows.
    QWidget *window = widget->window();
    PMNotifier::getInstance()->setWindowFlagsInPlace(window, window->windowFlags() | Qt::WindowStaysOnTopHint);
}

void CocoaAlwaysOnTop::setMeNonactivating(QWidget *widget)
{
    const WId id = alwaysOnTopWindowId(widget);
    if (id == 0)
        return;
    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->setStyleMask(id, notifier->styleMask(id) | PMNotifier::STYLE_NONACTIVATING);
}

void CocoaAlwaysOnTop::setMeNoTitleBarAndOnTop(QWidget *widget)
{
    const WId id = alwaysOnTopWindowId(widget);
    if (id == 0)
        return;
    qCDebug(qxCategory) << "setMeNoTitleBar";
    setMeAlwaysOnTopOnly(widget);
    PMNotifier::getInstance()->setStyleMask(id, 0);
}

void CocoaAlwaysOnTop::floatWithStyle(QWidget *widget, unsigned keep, unsigned add, bool keyOnlyIfNeeded)
{
    const WId id = alwaysOnTopWindowId(widget);
    if (id == 0)
        return;
    setMeAlwaysOnTopOnly(widget);
    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->setStyleMask(id, (notifier->styleMask(id) & keep) | add);
    if (keyOnlyIfNeeded)
        notifier->markBecomesKeyOnlyIfNeeded(id);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndNoTitleBar(QWidget *widget)
{
    floatWithStyle(widget,
                   ~(PMNotifier::STYLE_TITLED | PMNotifier::STYLE_CLOSABLE | PMNotifier::STYLE_RESIZABLE
                     | PMNotifier::STYLE_NONACTIVATING),
                   PMNotifier::STYLE_NONACTIVATING, true);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndNoTitleBarForToolbar(QWidget *widget)
{
    floatWithStyle(widget,
                   ~(PMNotifier::STYLE_TITLED | PMNotifier::STYLE_CLOSABLE | PMNotifier::STYLE_RESIZABLE
                     | PMNotifier::STYLE_NONACTIVATING),
                   PMNotifier::STYLE_NONACTIVATING, false);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndTitleBar(QWidget *widget)
{
    floatWithStyle(widget, ~0u, PMNotifier::STYLE_UTILITY | PMNotifier::STYLE_NONACTIVATING, true);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndClosable(QWidget *widget)
{
    floatWithStyle(widget,
                   ~(PMNotifier::STYLE_MINIATURIZABLE | PMNotifier::STYLE_RESIZABLE | PMNotifier::STYLE_UTILITY
                     | PMNotifier::STYLE_NONACTIVATING),
                   PMNotifier::STYLE_UTILITY | PMNotifier::STYLE_NONACTIVATING, true);
}

void CocoaAlwaysOnTop::setMeRunModal(QWidget *widget)
{
    if (alwaysOnTopWindowId(widget) == 0)
        return;
    QPointer<QWidget> window = widget->window();
    const Qt::WindowModality previous = window->windowModality();
    // Modality takes effect when the window is shown.
    if (previous != Qt::ApplicationModal) {
        window->hide();
        window->setWindowModality(Qt::ApplicationModal);
    }
    window->show();
    window->raise();
    window->activateWindow();

    QEventLoop loop;
    alwaysOnTopModalLoops().append(&loop);
    loop.exec(QEventLoop::DialogExec);
    alwaysOnTopModalLoops().removeOne(&loop);

    // The window stays up, no longer modal.
    if (window && previous != Qt::ApplicationModal) {
        const bool shown = window->isVisible();
        window->hide();
        window->setWindowModality(previous);
        if (shown)
            window->show();
    }
}

void CocoaAlwaysOnTop::setMeStopModal(QWidget * /*widget*/)
{
    if (!alwaysOnTopModalLoops().isEmpty())
        alwaysOnTopModalLoops().last()->exit(0);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndClosableAndNoUtility(QWidget *widget)
{
    floatWithStyle(widget, ~(PMNotifier::STYLE_RESIZABLE | PMNotifier::STYLE_UTILITY | PMNotifier::STYLE_NONACTIVATING),
                   PMNotifier::STYLE_NONACTIVATING, false);
}

void CocoaAlwaysOnTop::setBecomesKeyOnlyIfNeeded(QWidget *widget)
{
    PMNotifier::getInstance()->markBecomesKeyOnlyIfNeeded(alwaysOnTopWindowId(widget));
}

void CocoaAlwaysOnTop::setMakeKeyWindow(QWidget *widget)
{
    // Key only when it can be: shown, not key already, taking focus.
    PMNotifier::getInstance()->makePanelKeyWithoutActivating(alwaysOnTopWindowId(widget));
}

void CocoaAlwaysOnTop::setMouseSelection(QWidget * /*widget*/) {}

std::pair<int, unsigned> CocoaAlwaysOnTop::getMeLevelAndStyleMask(QWidget *widget)
{
    return {getMeLevel(widget), getMeStyleMask(widget)};
}

int CocoaAlwaysOnTop::getMeLevel(QWidget *widget)
{
    const WId id = alwaysOnTopWindowId(widget);
    return id ? PMNotifier::getInstance()->showLevel(id) : PMNotifier::NORMAL_LEVEL;
}

unsigned CocoaAlwaysOnTop::getMeStyleMask(QWidget *widget)
{
    return PMNotifier::getInstance()->styleMask(alwaysOnTopWindowId(widget));
}
