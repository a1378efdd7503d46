/*
 * Turns queued formula requests into pictures by running one batch at a time through a web page. A
 * request goes from m_queue to m_batch, the page loads, its script reports that the fonts are
 * ready, a second script measures the formulas, the view is resized to fit, and a timer triggers
 * the grab that is cut up and delivered. These steps are asynchronous, so m_batch doubles as the
 * busy flag: the handlers return early when it is empty or the view is gone. Success, load
 * failure, deadline and a dead render process all end in finishBatch, which either schedules the
 * next batch or lets the page go.
 */
#include "latex/LatexPictureRenderer.h"

#include "latex/RenderLatex.h"

#include "util/qxlog.h"

#include <QFile>
#include <QMetaEnum>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

const QString kPictureSizeScript = QStringLiteral(":/latex/scripts/findLatexRenderSize.js");
// Defines the QWebChannel class in the page; handleLoadFinished must run it before the script that
// creates a channel.
const QString kPictureChannelScript = QStringLiteral(":/qtwebchannel/qwebchannel.js");
// Pages are given a base in the application's resources: a page without one
// has no origin, and the engine then refuses it the KaTeX fonts.
const QUrl kPictureBaseUrl(QStringLiteral("qrc:/latex/html/"));

// The KaTeX script sits in the head, so katex exists by the time the script at the end of the body
// runs. With no body margin, the cell's padding alone sets the 8 px before a formula, and nowrap
// keeps a long formula on one line so that its full width is measured.
const QString kPictureHead = QStringLiteral("<!DOCTYPE html>\n"
                                            "<html lang=\"en\">\n"
                                            "<head>\n"
                                            "<title>Latex Render</title>\n"
                                            "<link rel=\"stylesheet\" href=\"qrc:/latex/katex/katex.min.css\">\n"
                                            "<script src=\"qrc:/latex/katex/katex.min.js\"></script>\n"
                                            "<style>\n"
                                            "body { margin: 0; }\n"
                                            ".latexcell { padding: 8px 0 0 8px; white-space: nowrap; }\n"
                                            "</style>\n"
                                            "</head>\n"
                                            "<body>\n");

// The flag tells an unreadable resource from an empty one, since both give an empty string.
QString pictureReadResource(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

LatexPictureRenderer::LatexPictureRenderer(QObject *parent)
    : QObject(parent)
{
    // Both timers are single-shot because they are started once per batch; finishBatch stops them,
    // so neither can fire into the batch that follows.
    m_grabTimer.setSingleShot(true);
    m_grabTimer.setInterval(GRAB_DELAY_MS);
    connect(&m_grabTimer, &QTimer::timeout, this, &LatexPictureRenderer::handleGrab);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(BATCH_DEADLINE_MS);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        qCWarning(qxCategory) << "LatexPictureRenderer: a batch of" << m_batch.size() << "formulas was given up";
        // The page is made anew for the formulas still waiting.
        releaseView();
        // Must come after releaseView: with formulas waiting, finishBatch keeps an existing view,
        // and the stalled page would be used again. The requests of the batch are dropped without
        // a delivery.
        finishBatch();
    });
}

// The view and the channel have no parent, so nothing else would delete them.
LatexPictureRenderer::~LatexPictureRenderer()
{
    releaseView();
}

QString LatexPictureRenderer::escape(const QString &text)
{
    return RenderLatex::escape(text);
}

QString LatexPictureRenderer::batchPage(const QStringList &formulas)
{
    QString html = kPictureHead;
    // Collected apart from the cells and written after them, so that getElementById finds its
    // element when a script line runs.
    QString scripts;
    // The formula and the id go into the script line through one two-argument arg() call, which
    // substitutes in a single pass: a "%2" inside a formula stays text. Chained calls would
    // replace it with the id.
    for (int i = 0; i < formulas.size(); ++i) {
        const QString id = QStringLiteral("mykatex%1").arg(i + 1);
        html += QStringLiteral("<div class=\"latexcell\"><span id=\"%1\">...</span></div>\n").arg(id);
        // One formula KaTeX rejects leaves its own placeholder, not the others'.
        scripts += QStringLiteral("try { katex.render(\"%1\", document.getElementById(\"%2\")); } catch (e) {}\n")
                       .arg(RenderLatex::escape(formulas.at(i)), id);
    }
    return html + QStringLiteral("<script>\n") + scripts + QStringLiteral("</script>\n</body>\n</html>\n");
}

void LatexPictureRenderer::request(QObject *receiver, const QString &formula, Delivery deliver)
{
    // The new request joins the end of the queue, so asking again gives up the old place.
    cancel(receiver);
    m_queue.append({receiver, formula, QString(), std::move(deliver)});
    scheduleNext();
}

void LatexPictureRenderer::requestPage(QObject *receiver, const QString &html, Delivery deliver)
{
    // An empty page marks a request as a formula, so an empty document cannot be queued. The
    // return comes before cancel, which leaves the receiver's earlier request waiting.
    if (html.isEmpty())
        return;
    cancel(receiver);
    m_queue.append({receiver, QString(), html, std::move(deliver)});
    scheduleNext();
}

// Also sweeps out requests whose receiver has been destroyed; called with null, it does only that.
// A request already moved to m_batch is not affected.
void LatexPictureRenderer::cancel(QObject *receiver)
{
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [receiver](const Request &r) { return !r.receiver || r.receiver == receiver; }),
                  m_queue.end());
}

void LatexPictureRenderer::scheduleNext()
{
    // Many requests in one turn lead to a single queued call. While a batch is running nothing is
    // scheduled, because finishBatch calls this again when requests are left.
    if (m_scheduled || !m_batch.isEmpty())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &LatexPictureRenderer::startNextBatch, Qt::QueuedConnection);
}

void LatexPictureRenderer::startNextBatch()
{
    m_scheduled = false;
    if (!m_batch.isEmpty())
        return;
    cancel(nullptr);
    // The waiting requests may have been cancelled since the call was queued; the view that
    // finishBatch kept for them then has no use.
    if (m_queue.isEmpty()) {
        releaseView();
        return;
    }
    // Rows on screen first; a page of its own goes alone.
    std::stable_partition(m_queue.begin(), m_queue.end(), [](const Request &r) {
        const auto *widget = qobject_cast<const QWidget *>(r.receiver.data());
        return !widget || widget->isVisible();
    });
    // Example: with F1 F2 P F3 to F14 waiting, P being a complete page, the first batch skips P
    // and takes F1 to F12. P is then at the front and goes alone, and F13 and F14 share the third
    // batch.
    QString html = m_queue.first().page;
    if (!html.isEmpty()) {
        m_batch.append(m_queue.takeFirst());
    } else {
        QStringList formulas;
        for (auto it = m_queue.begin(); it != m_queue.end() && m_batch.size() < MAX_BATCH;) {
            if (!it->page.isEmpty()) {
                ++it;
                continue;
            }
            formulas << it->formula;
            m_batch.append(std::move(*it));
            it = m_queue.erase(it);
        }
        html = batchPage(formulas);
    }
    m_rects.clear();
    m_elementSizes.clear();
    if (!m_view)
        setUpView();
    qCDebug(qxCategory) << "LatexPictureRenderer: typesetting" << m_batch.size() << "formulas," << m_queue.size()
                        << "waiting";
    // Started before the load, so that the limit covers loading, fonts, measuring and the grab
    // delay together.
    m_deadline.start();
    m_view->setHtml(html, kPictureBaseUrl);
    if (!m_view->isVisible())
        m_view->show();
}

void LatexPictureRenderer::setUpView()
{
    m_view = new QWebEngineView();
    m_view->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    // Room for the formulas to lay out before they are measured.
    m_view->resize(640, 500);
    m_channel = new QWebChannel();
    m_channel->registerObject(QStringLiteral("callback"), this);
    // The scripts run on the page live in the main world by default, so the channel's transport
    // object has to be there too.
    m_view->page()->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    connect(m_view, &QWebEngineView::loadFinished, this, &LatexPictureRenderer::handleLoadFinished);
    connect(m_view, &QWebEngineView::renderProcessTerminated, this,
            &LatexPictureRenderer::handleRenderProcessTerminated);
}

// Does nothing without a view, so the paths that end a batch can call it freely.
void LatexPictureRenderer::releaseView()
{
    if (!m_view)
        return;
    // The engine may still deliver to the page while this event runs.
    disconnect(m_view, nullptr, this, nullptr);
    m_channel->deregisterObject(this);
    m_view->page()->deleteLater();
    m_view->deleteLater();
    m_channel->deleteLater();
    // Cleared at once although the objects die later: handlers read a null view as "no page", and
    // startNextBatch can build a new one meanwhile.
    m_view = nullptr;
    m_channel = nullptr;
}

void LatexPictureRenderer::handleLoadFinished(bool ok)
{
    if (m_batch.isEmpty() || !m_view)
        return;
    bool readable = false;
    const QString channelScript = ok ? pictureReadResource(kPictureChannelScript, &readable) : QString();
    if (!ok || !readable) {
        // The rows keep the picture they have.
        qCWarning(qxCategory) << "LatexPictureRenderer: the page did not load" << ok;
        finishBatch();
        return;
    }
    QWebEnginePage *page = m_view->page();
    page->runJavaScript(channelScript);
    // Measured once the KaTeX fonts are in: a formula's size depends on them.
    page->runJavaScript(QStringLiteral("new QWebChannel(qt.webChannelTransport, function (channel) {"
                                       " document.fonts.ready.then(function () {"
                                       " channel.objects.callback.renderingDone(); }); });"));
}

// Called by the page's own script through the channel, under the name "callback" given in
// setUpView.
void LatexPictureRenderer::renderingDone()
{
    if (m_batch.isEmpty() || !m_view)
        return;
    bool readable = false;
    const QString sizeScript = pictureReadResource(kPictureSizeScript, &readable);
    if (!readable) {
        qCWarning(qxCategory) << "LatexPictureRenderer: cannot read" << kPictureSizeScript;
        finishBatch();
        return;
    }
    // The script's result arrives later, when the renderer may already be deleted.
    QPointer<LatexPictureRenderer> self(this);
    m_view->page()->runJavaScript(sizeScript, [self](const QVariant &result) {
        if (self)
            self->handleSizes(result);
    });
}

void LatexPictureRenderer::handleSizes(const QVariant &result)
{
    if (m_batch.isEmpty() || !m_view)
        return;
    // One [x, y, width, height] per formula: the element's size, and where its picture starts.
    const QVariantList cells = result.toList();
    QSize page;
    for (int i = 0; i < m_batch.size(); ++i) {
        // A formula without a usable cell still gets an entry, of element size 0 x 0, so that the
        // lists stay in step with m_batch.
        const QVariantList cell = i < cells.size() ? cells.at(i).toList() : QVariantList();
        const bool ok = cell.size() == 4;
        const QSize element = ok ? QSize(cell.at(2).toInt(), cell.at(3).toInt()) : QSize(0, 0);
        const QRect picture(ok ? cell.at(0).toInt() : 0, ok ? cell.at(1).toInt() : 0, element.width() + 20,
                            element.height() + 20);
        // QRect::bottom() is y + height - 1. A picture at y 3900 that is 100 high ends at 3999 and
        // fits; at 101 it ends at 4000 and waits. The first formula is accepted whatever its
        // height, otherwise it would return to the queue forever.
        if (!m_rects.isEmpty() && picture.bottom() >= MAX_PAGE_HEIGHT) {
            // Too tall for one picture: the rest are typeset again in the next batch.
            for (int j = static_cast<int>(m_batch.size()) - 1; j >= i; --j)
                m_queue.prepend(m_batch.takeAt(j));
            // Taken from the back and prepended, the rest keep their order: A B C D cut at C puts
            // C D at the head of the queue.
            break;
        }
        m_elementSizes.append(element);
        m_rects.append(picture);
        // right() and bottom() name the last pixel inside, hence the + 1: x 0 and width 120 give
        // right 119 and a page width of 120.
        page = page.expandedTo(QSize(picture.right() + 1, picture.bottom() + 1));
    }
    qCDebug(qxCategory) << "LatexPictureRenderer: measured" << m_rects << "page" << page;
    m_view->setGeometry(0, 0, page.width(), page.height());
    m_grabTimer.start();
}

void LatexPictureRenderer::handleGrab()
{
    // Before measuring, m_rects is empty while m_batch is not, so a grab that comes too early is
    // ignored.
    if (m_batch.isEmpty() || !m_view || m_rects.size() != m_batch.size())
        return;
    const QPixmap page = m_view->grab();
    const qreal ratio = page.devicePixelRatio();
    // Emptied before the callbacks run: a callback that makes a new request then finds no batch in
    // progress and can schedule the next.
    const QList<Request> batch = std::exchange(m_batch, {});
    const QList<QRect> rects = std::exchange(m_rects, {});
    const QList<QSize> sizes = std::exchange(m_elementSizes, {});
    for (int i = 0; i < batch.size(); ++i) {
        const QRect r = rects.at(i);
        // The grab is in device pixels, the rectangles in logical ones. At ratio 1.5, a rectangle
        // at (0, 50) of 120 x 50 is cut at (0, 75) as 180 x 75, and the ratio set below makes it
        // count as 120 x 50 again.
        QPixmap picture = page.copy(
            QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio), qRound(r.height() * ratio)));
        picture.setDevicePixelRatio(ratio);
        // Checked for each delivery, since an earlier callback may have destroyed a later
        // receiver.
        if (batch.at(i).receiver && batch.at(i).deliver)
            batch.at(i).deliver(picture, sizes.at(i));
    }
    finishBatch();
}

void LatexPictureRenderer::finishBatch()
{
    m_grabTimer.stop();
    m_deadline.stop();
    m_batch.clear();
    m_rects.clear();
    m_elementSizes.clear();
    // Requests of destroyed receivers must not keep the page alive.
    cancel(nullptr);
    if (m_queue.isEmpty()) {
        // A page holds far more than its pictures.
        releaseView();
        return;
    }
    // The view stays, and the next batch loads into it.
    scheduleNext();
}

void LatexPictureRenderer::handleRenderProcessTerminated(
    QWebEnginePage::RenderProcessTerminationStatus terminationStatus, int exitCode)
{
    // valueToKey gives null for a value the enumeration does not name.
    const char *status =
        QMetaEnum::fromType<QWebEnginePage::RenderProcessTerminationStatus>().valueToKey(terminationStatus);
    qCWarning(qxCategory).noquote() << "LatexPictureRenderer: render process terminated"
                                    << "terminationStatus=" << (status ? status : "unknown") << "exitCode=" << exitCode;
    // The page is made again for the formulas still waiting.
    releaseView();
    finishBatch();
}
