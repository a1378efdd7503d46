#include "implementations/SendKeysMacOSX.h"

#include "implementations/ICaptureChooser.h"
#include "platforms/IKeyEventPoster.h"
#include "util/qxlog.h"

SendKeysMacOSX::SendKeysMacOSX(ICaptureChooser *chooser, IKeyEventPoster *poster)
    : ISendKeys(nullptr)
    , m_selectCapture(chooser)
    , m_poster(poster)
{
}

void SendKeysMacOSX::sendLeft()
{
    sendSlideKey(IKeyEventPoster::KEY_LEFT_ARROW);
}

void SendKeysMacOSX::sendRight()
{
    sendSlideKey(IKeyEventPoster::KEY_RIGHT_ARROW);
}

void SendKeysMacOSX::sendPageUp()
{
    sendSlideKey(IKeyEventPoster::KEY_PAGE_UP);
}

void SendKeysMacOSX::sendPageDown()
{
    sendSlideKey(IKeyEventPoster::KEY_PAGE_DOWN);
}

void SendKeysMacOSX::sendSlideKey(int keyCode)
{
    // While the chooser is open the remote's keys navigate the chooser.
    if (m_selectCapture && m_selectCapture->selectionRunning())
        return;
    pressAndRealease(keyCode);
}

void SendKeysMacOSX::pressAndRealease(int keyCode)
{
    IKeyEventPoster *poster = m_poster ? m_poster : IKeyEventPoster::getSingleton();
    // The release goes whatever the press reported: a press that failed
    // part-way may still have reached the desktop, and a stray release is
    // harmless where a key left held down is not.
    const bool pressed = poster->postKeyEvent(keyCode, true);
    const bool released = poster->postKeyEvent(keyCode, false);
    if (!pressed || !released)
        qCWarning(qxCategory) << "Key press not posted, key posting is unavailable: key code" << keyCode << "press"
                              << pressed << "release" << released;
}
