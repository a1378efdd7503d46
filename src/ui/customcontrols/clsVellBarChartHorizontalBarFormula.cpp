#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"

#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMetaEnum>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>

namespace {

const QString kHBarTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz");
const QString kHBarLatexSizeScript = QStringLiteral(":/latex/scripts/findLatexRenderSize.js");
const QString kHBarWebChannelScript = QStringLiteral(":/qtwebchannel/qwebchannel.js");
// Pages are given a base in the application's resources: a page without one
// has no origin, and the engine then refuses it the KaTeX fonts.
const QUrl kHBarLatexBaseUrl(QStringLiteral("qrc:/latex/html/"));

QString hbarNow()
{
    return QDateTime::currentDateTime().toString(kHBarTimeFormat);
}

QString hbarReadResource(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// A formula's label is drawn by the web engine, off screen, and shown as its
// picture. The page is made when a row first paints a label, so a long list
// makes pages only for the rows shown, and goes once its picture is taken.

QString clsVellBarChartHorizontalBar::latexPageFor(const QString &label) const
{
    QString html = LATEX_HTML_TEMPLATE;
    html.replace(LATEX_STRING_TOBE_REPLACED, escape(label));
    return html;
}

int clsVellBarChartHorizontalBar::paintLatexLabel(int x, int y, int textWidth, int boxHeight)
{
    if (m_data->getLabel() != m_lastLatexLabel) {
        m_lastLatexLabel = m_data->getLabel();
        renderHtml(latexPageFor(m_lastLatexLabel));
    }
    if (isNewPixmapCaptured() && !m_pixmap.isNull()) {
        qCDebug(qxCategory).noquote() << "paintEvent"
                                      << "calling m_latexAnswerLable->setPixmap(m_pixmap) at" << hbarNow();
        const QSizeF size = m_pixmap.deviceIndependentSize();
        m_latexAnswerLable->setFixedSize(static_cast<int>(std::lround(size.width())),
                                         static_cast<int>(std::lround(size.height())));
        m_latexAnswerLable->adjustSize();
        m_latexAnswerLable->setPixmap(m_pixmap);
    }
    if (m_pixmap.isNull() || !m_latexScrollArea)
        return boxHeight;
    int pictureHeight = m_latexAnswerLable->height();
    // The bar's size hint is the height the scroll area lays it out at; its
    // geometry is a default until that layout has run.
    if (m_latexAnswerLable->width() > textWidth)
        pictureHeight += m_latexScrollArea->horizontalScrollBar()->sizeHint().height();
    m_latexScrollArea->setGeometry(x, y, textWidth, pictureHeight);
    return pictureHeight;
}

QString clsVellBarChartHorizontalBar::escape(QString text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        // Every "<" is written as an escape, so that neither "</script" nor
        // "<!--" in an answer can change how the page's script element ends.
        case '<':
            out += QLatin1String("\\u003C");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void clsVellBarChartHorizontalBar::renderHtml(QString html)
{
    if (html.isEmpty())
        return;
    if (!m_webEngineView)
        setUpLatexView();
    // Room for the formula to lay out before it is measured.
    m_webEngineView->resize(640, 500);
    qCDebug(qxCategory).noquote() << "renderHtml"
                                  << "m_webEngineView->setHtml(html)" << hbarNow();
    m_webEngineView->setHtml(html, kHBarLatexBaseUrl);
    if (!m_webEngineView->isVisible())
        m_webEngineView->show();
}

void clsVellBarChartHorizontalBar::handleUpdateWebView()
{
    if (m_lastLatexLabel.isEmpty())
        return;
    qCDebug(qxCategory).noquote() << "handleUpdateWebView" << hbarNow();
    renderHtml(latexPageFor(m_lastLatexLabel));
}

bool clsVellBarChartHorizontalBar::isNewPixmapCaptured()
{
    const bool captured = m_newPixmapCaptured;
    m_newPixmapCaptured = false;
    return captured;
}

void clsVellBarChartHorizontalBar::handleWebEngineViewLoadStarted()
{
    qCDebug(qxCategory).noquote() << "handleWebEngineViewLoadStarted" << hbarNow();
}

void clsVellBarChartHorizontalBar::handleWebEngineViewLoadFinished(bool ok)
{
    qCDebug(qxCategory).noquote() << "handleWebEngineViewLoadFinished" << hbarNow();
    if (!ok)
        return;
    qCDebug(qxCategory) << "ok ";
    bool readable = false;
    const QString channelScript = hbarReadResource(kHBarWebChannelScript, &readable);
    if (!readable) {
        qCWarning(qxCategory) << "handleWebEngineViewLoadFinished"
                              << "cannot read" << kHBarWebChannelScript;
        return;
    }
    QWebEnginePage *page = m_webEngineView->page();
    page->runJavaScript(channelScript, [](const QVariant &) {
        qCDebug(qxCategory).noquote() << "qtwebchannel.js loaded" << hbarNow();
    });
    page->runJavaScript(QStringLiteral("new QWebChannel(qt.webChannelTransport, function (channel) {"
                                       " channel.objects.callback.renderingDone(); });"));
}

void clsVellBarChartHorizontalBar::renderingDone()
{
    qCDebug(qxCategory).noquote() << "renderingDone" << hbarNow() << " Rendering seems Done.";
    m_latexElementWidth = 0;
    bool readable = false;
    const QString sizeScript = hbarReadResource(kHBarLatexSizeScript, &readable);
    if (!readable || !m_webEngineView) {
        qCWarning(qxCategory) << "renderingDone"
                              << "cannot read" << kHBarLatexSizeScript;
        return;
    }
    QPointer<clsVellBarChartHorizontalBar> self(this);
    m_webEngineView->page()->runJavaScript(sizeScript, [self](const QVariant &result) {
        if (self)
            self->findLatexRenderSizeJavaScriptCallback(result);
    });
}

void clsVellBarChartHorizontalBar::findLatexRenderSizeJavaScriptCallback(const QVariant &result)
{
    qCDebug(qxCategory) << "findLatexRenderSizeJavaScriptCallback" << hbarNow() << "result=" << result;
    if (!m_webEngineView)
        return;
    const QVariantList size = result.toList();
    bool widthOk = false;
    bool heightOk = false;
    const int width = size.size() == 2 ? size.at(0).toInt(&widthOk) : 0;
    const int height = size.size() == 2 ? size.at(1).toInt(&heightOk) : 0;
    if (!widthOk || !heightOk) {
        // The script always answers two numbers; anything else leaves the picture as it is.
        qCWarning(qxCategory) << "findLatexRenderSizeJavaScriptCallback"
                              << "unexpected result" << result;
        return;
    }
    m_latexElementWidth = width;
    m_latexElementHeight = height;
    qCDebug(qxCategory) << "view size=" << m_webEngineView->size()
                        << "contents size=" << m_webEngineView->page()->contentsSize()
                        << "element width=" << m_latexElementWidth << "element height=" << m_latexElementHeight
                        << "geometry before=" << m_webEngineView->geometry();
    m_webEngineView->setGeometry(0, 0, m_latexElementWidth + 20, m_latexElementHeight + 20);
    qCDebug(qxCategory) << "geometry after=" << m_webEngineView->geometry();
    QTimer::singleShot(m_latexGrabDelayMs, this, &clsVellBarChartHorizontalBar::handleGenerateWebEngineViewImage);
}

void clsVellBarChartHorizontalBar::handleGenerateWebEngineViewImage()
{
    qCDebug(qxCategory).noquote() << "handleGenerateWebEngineViewImage" << hbarNow();
    if (!m_webEngineView)
        return;
    qCDebug(qxCategory) << "view size=" << m_webEngineView->size()
                        << "contents size=" << m_webEngineView->page()->contentsSize()
                        << "element size=" << QSize(m_latexElementWidth, m_latexElementHeight);
    m_newPixmapCaptured = true;
    m_pixmap = m_webEngineView->grab();
    qCDebug(qxCategory) << "m_pixmap.size after grabbing=" << m_pixmap.size();
    qCDebug(qxCategory) << "m_pixmap.deviceIndependentSize after grabbing=" << m_pixmap.deviceIndependentSize();
    // The picture is all the row needs: a page holds far more than it. Its
    // widgets come with the first picture, so rows never shown make none.
    releaseLatexView();
    if (!m_latexScrollArea)
        setUpLatexPictureArea();
    update();
}

void clsVellBarChartHorizontalBar::handleWebEngineViewRenderProcessTerminated(
    QWebEnginePage::RenderProcessTerminationStatus terminationStatus, int exitCode)
{
    const char *status =
        QMetaEnum::fromType<QWebEnginePage::RenderProcessTerminationStatus>().valueToKey(terminationStatus);
    qCWarning(qxCategory).noquote() << "handleWebEngineViewRenderProcessTerminated" << hbarNow()
                                    << "terminationStatus=" << (status ? status : "unknown") << "exitCode=" << exitCode;
}
