#pragma once
// Where nothing draws title bars (an X display without a window manager, or
// a platform that has no window decorations at all) a window would have no
// close button of its own. There a small close button stands in, in the
// window's top-right corner; where a title bar is drawn it stays hidden.
// Whether title bars are drawn is asked again at every show, since a window
// manager can start or end while the application runs.

#include <QObject>

class QAbstractButton;
class QWidget;

class WindowCloseCorner : public QObject
{
public:
    // Puts the button on the window (a top-level widget); it closes the
    // window as its title bar's close would. The button lives with the window.
    static QAbstractButton *attach(QWidget *window);

    // Whether something draws the title bars of this application's windows.
    static bool titleBarsDrawn();

    static constexpr int BUTTON_SIZE = 24;
    static constexpr int BUTTON_MARGIN = 6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowCloseCorner(QWidget *window, QAbstractButton *button);
    void place();

    QWidget *m_window;
    QAbstractButton *m_button;
};
