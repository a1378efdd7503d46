#pragma once
// Floats a widget's window above other windows and shapes it as a panel:
// level, style mask, key behaviour and a modal loop. Every operation acts on
// the window holding the widget it is given; the constructor applies one
// shape at once, chosen by mode.

#include "platforms/IAlwaysOnTop.h"

#include <utility>

class CocoaAlwaysOnTop : public IAlwaysOnTop
{
public:
    // Modes 0 to 13 apply one operation (0 setMeAlwaysOnTopOnly, ...,
    // 13 getMeLevelAndStyleMask, in the order declared below); any other
    // mode applies nothing.
    CocoaAlwaysOnTop(QWidget *widget, int mode);
    ~CocoaAlwaysOnTop() override;

    void setMeAlwaysOnTopOnly(QWidget *widget) override;
    virtual void setMeNonactivating(QWidget *widget);
    virtual void setMeNoTitleBarAndOnTop(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndNoTitleBar(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndNoTitleBarForToolbar(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndTitleBar(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndClosable(QWidget *widget);
    // Shows the window application-modal and blocks in an event loop until
    // setMeStopModal; returns at once for a widget without a window.
    virtual void setMeRunModal(QWidget *widget);
    // Ends the innermost loop of setMeRunModal; the widget is not used.
    virtual void setMeStopModal(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndClosableAndNoUtility(QWidget *widget);
    virtual void setBecomesKeyOnlyIfNeeded(QWidget *widget);
    virtual void setMakeKeyWindow(QWidget *widget);
    virtual void setMouseSelection(QWidget *widget);
    // Level and style mask; 0 and 0 for a widget without a window.
    virtual std::pair<int, unsigned> getMeLevelAndStyleMask(QWidget *widget);
    virtual int getMeLevel(QWidget *widget);
    virtual unsigned getMeStyleMask(QWidget *widget);

private:
    void floatWithStyle(QWidget *widget, unsigned keep, unsigned add, bool keyOnlyIfNeeded);
};
