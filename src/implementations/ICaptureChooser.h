#pragma once
// What the slide-key sender reads of the screen-capture chooser: whether its
// selection is running (the toolbars raise the flag while the chooser runs
// modally, and the remote's keys then navigate the chooser). The chooser is a
// window of the GUI layer; this side of it is declared down here so that the
// key sender needs nothing above the vote engine.

class ICaptureChooser
{
public:
    virtual ~ICaptureChooser();
    virtual bool selectionRunning() const = 0;
};
