#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>

#include <functional>

class QWebChannel;
class QWebEngineView;

// Typesets formulas with KaTeX into pictures through one off-screen web
// page, a batch of formulas at a time: the page, its window and its drawing
// surface are made once for all the rows waiting, not once per row, and go
// when no row waits any more. A batch is typeset, measured, fitted, grabbed
// once and cut into one picture per formula, each the formula's element
// with 8 px before and 12 px after it, as a page of its own would give.
// Requests are taken on the next turn of the event loop, so that the rows
// painted together share a batch; rows on screen go first. GUI thread only.
class LatexPictureRenderer : public QObject
{
    Q_OBJECT

public:
    // The picture and the typeset element's size (0 x 0 when it could not be measured).
    using Delivery = std::function<void(const QPixmap &picture, QSize elementSize)>;

    // Formulas typeset in one page at most.
    static constexpr int MAX_BATCH = 12;
    // The web engine's time to paint the fitted view before it is grabbed.
    static constexpr int GRAB_DELAY_MS = 500;
    // The fitted view stays within this height: formulas beyond it wait for the next batch.
    static constexpr int MAX_PAGE_HEIGHT = 4000;
    // A batch not grabbed by then is given up, so that it holds up no other row.
    static constexpr int BATCH_DEADLINE_MS = 60000;

    explicit LatexPictureRenderer(QObject *parent = nullptr);
    ~LatexPictureRenderer() override;

    // Asks for the picture of a formula; a request of the same receiver
    // still waiting is replaced. `deliver` runs only while the receiver lives.
    void request(QObject *receiver, const QString &formula, Delivery deliver);
    // The same for a complete page of its own (typeset into the element "mykatex1").
    void requestPage(QObject *receiver, const QString &html, Delivery deliver);
    // Drops the receiver's waiting request.
    void cancel(QObject *receiver);

    // The page while a batch is in it, else null.
    QWebEngineView *view() const { return m_view; }
    // Where each picture of the batch in the page lies, once it is measured.
    QList<QRect> pictureRects() const { return m_rects; }
    void setGrabDelay(int ms) { m_grabTimer.setInterval(ms); }

    // The text as the body of a double-quoted script string literal.
    static QString escape(const QString &text);
    // The page of a batch of formulas, each escaped into its own element.
    static QString batchPage(const QStringList &formulas);

    Q_INVOKABLE void renderingDone();

public slots:
    void handleLoadFinished(bool ok);
    void handleGrab();
    void handleRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus terminationStatus, int exitCode);

private:
    struct Request
    {
        QPointer<QObject> receiver;
        QString formula;
        QString page; // a complete page instead of a formula
        Delivery deliver;
    };

    void scheduleNext();
    void startNextBatch();
    void setUpView();
    void releaseView();
    void handleSizes(const QVariant &result);
    // The batch is over: the next one starts, or the page goes.
    void finishBatch();

    QList<Request> m_queue;
    QList<Request> m_batch;
    QList<QRect> m_rects;
    QList<QSize> m_elementSizes;
    QWebEngineView *m_view = nullptr; // no parent, owned
    QWebChannel *m_channel = nullptr; // no parent, owned
    bool m_scheduled = false;
    QTimer m_grabTimer;
    QTimer m_deadline;
};
