#pragma once
// A frameless translucent window shows its clear pixels black where no
// compositor blends them with what lies below. There the window takes the
// outline of what it draws as its shape, after every show and resize; with
// a compositor it keeps no shape, so soft edges and shadows stay soft.

#include <QObject>
#include <QImage>

#include <functional>

class QEvent;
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TranslucentWindowShape(QWidget *window, Drawn drawn);
    QImage drawnImage() const;

    QWidget *m_window;
    Drawn m_drawn;
    Shaped m_shaped;
};
