#pragma once
// Creates the slide-key sender of the platform.

class ICaptureChooser;
class ISendKeys;

class SendKeysCrossPlatform
{
public:
    // chooser: the screen-capture chooser, not owned.
    explicit SendKeysCrossPlatform(ICaptureChooser *chooser);

    // A new key sender for the chooser; the caller owns it.
    ISendKeys *factory();

private:
    ICaptureChooser *m_selectCapture;
};
