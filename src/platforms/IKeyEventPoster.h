#pragma once
// Posting key presses to the desktop as if they came from the keyboard, so
// that whatever program has the focus receives them. Keys are named by the
// virtual key codes below. One poster serves the whole process; tests
// install a recording one.

class IKeyEventPoster
{
public:
    // The virtual key codes of the keys that can be posted.
    static constexpr int KEY_LEFT_ARROW = 123;
    static constexpr int KEY_RIGHT_ARROW = 124;
    static constexpr int KEY_PAGE_UP = 116;
    static constexpr int KEY_PAGE_DOWN = 121;

    // The process's poster: the one installed with setSingleton, else the
    // platform's, built on first use and kept until the process ends.
    static IKeyEventPoster *getSingleton();
    // Installs a poster (not owned); null goes back to the platform's.
    static void setSingleton(IKeyEventPoster *poster);

    virtual ~IKeyEventPoster();

    // Posts the press (down) or the release of a key. False when this desktop
    // cannot post that key (no display, no input injection, unknown key):
    // nothing was posted then.
    virtual bool postKeyEvent(int keyCode, bool down) = 0;
};
