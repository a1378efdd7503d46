#pragma once

// A window that draws the keyboard focus frame around its focused child; the
// focus frame manager finds them among the top-level windows. GUI thread only.
class IFocusFrameOwner
{
public:
    virtual ~IFocusFrameOwner() = default;

    virtual void updateFocusFrame() = 0;
    virtual void hideFocusFrame() = 0;
};
