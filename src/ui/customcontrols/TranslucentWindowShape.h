#pragma once
// A frameless translucent window shows its clear pixels black where no
// compositor blends them with what lies below. There the window takes the
// outline of what it draws as its shape, after every show and resize; with
// a compositor it keeps no shape, so soft edges and shadows stay soft.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <functional>

class QEvent;
class QRegion;
class QWidget;

class TranslucentWindowShape : public QObject
{
public:
    // What the window draws, with its clear pixels clear.
    using Drawn = std::function<QImage()>;

    // Keeps the window shaped to what `drawn` gives (by default the window
    // itself drawn with its children). The shaper lives with the window.
    static TranslucentWindowShape *follow(QWidget *window, Drawn drawn = {});

    // Shapes the window now, while it shows.
    void apply();

    // Told after each shaping whether the window now keeps a shape (no
    // compositor) or none, so it can make what shows inside the shape opaque.
    using Shaped = std::function<void(bool shaped)>;
    void setShapedHandler(Shaped handler) { m_shaped = std::move(handler); }

    // Where the window keeps a shape: the opaque colour the display fills it
    // with wherever it has not drawn yet (a strip it grew by, a part its
    // shape took in), in place of black. Set from the shaped handler, it
    // holds from that shaping on; an invalid colour leaves the window's
    // pixels to itself.
    void setBackdrop(const QColor &colour);

    // The window grows and shrinks at its top, its bottom edge staying: what
    // it has drawn stays at the bottom until it draws at its new height.
    void setGrowsAtTop(bool growsAtTop) { m_growsAtTop = growsAtTop; }

    // A shape that loses pixels waits until the display has the window, and
    // the window manager's frame around it, at the size the shape is for:
    // how often it looks again, and how long at most.
    static constexpr int SETTLE_RETRY_MS = 10;
    static constexpr int SETTLE_WAIT_MS = 500;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TranslucentWindowShape(QWidget *window, Drawn drawn);
    QImage drawnImage() const;
    void fillNative();
    bool nativeSettled() const;
    void narrowFrame(const QRegion &kept);
    void followNativeSize();

    QWidget *m_window;
    Drawn m_drawn;
    Shaped m_shaped;
    QColor m_backdrop;
    bool m_growsAtTop = false;
    // The native window was given a background of ours.
    bool m_nativeFilled = false;
    bool m_followsNativeSize = false;
    // Looks again at a shape that loses pixels; the time it has waited.
    QTimer m_settleRetry;
    int m_settleWaitedMs = 0;
};
