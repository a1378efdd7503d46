#pragma once
// The only key sender of this Linux build: its keys go out as XTEST events (X11KeyEventPoster).
// The key sender of the desktop: each operation posts the press and release
// of its key through the platform's key poster, unless the capture chooser's
// selection is running.

#include "implementations/ISendKeys.h"

class ICaptureChooser;
class IKeyEventPoster;

class SendKeysMacOSX : public ISendKeys
{
    Q_OBJECT
public:
    // chooser: not owned, may be null; poster: not owned, null for the
    // process's poster.
    explicit SendKeysMacOSX(ICaptureChooser *chooser, IKeyEventPoster *poster = nullptr);

    // Posts the press and release of any key code, whatever the chooser does.
    void pressAndRealease(int keyCode);

public slots:
    void sendLeft() override;
    void sendRight() override;
    void sendPageUp() override;
    void sendPageDown() override;

private:
    void sendSlideKey(int keyCode);

    ICaptureChooser *m_selectCapture;
    IKeyEventPoster *m_poster;
};
