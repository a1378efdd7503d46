#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"

#include "latex/LatexPictureRenderer.h"
#include "ui/customcontrols/IVellBarChartHost.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

const QString kHBarTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz");

QString hbarNow()
{
    return QDateTime::currentDateTime().toString(kHBarTimeFormat);
}

} // namespace

// A formula's label is drawn by the web engine, off screen, and shown as its
// picture. The chart's renderer typesets the labels of the rows painted
// together in one page, so a long list asks only for the rows shown.

LatexPictureRenderer *clsVellBarChartHorizontalBar::latexRenderer()
{
    if (!m_latexRenderer) {
        auto *host = dynamic_cast<IVellBarChartHost *>(parentWidget());
        m_latexRenderer = host ? host->latexPictures() : nullptr;
        if (!m_latexRenderer)
            m_latexRenderer = new LatexPictureRenderer(this);
    }
    return m_latexRenderer;
}

QWebEngineView *clsVellBarChartHorizontalBar::latexView() const
{
    return m_latexRenderer ? m_latexRenderer->view() : nullptr;
}

std::function<void(const QPixmap &, QSize)> clsVellBarChartHorizontalBar::latexDelivery()
{
    QPointer<clsVellBarChartHorizontalBar> self(this);
    const QString label = m_lastLatexLabel;
    return [self, label](const QPixmap &picture, QSize elementSize) {
        if (self)
            self->takeLatexPicture(label, picture, elementSize);
    };
}

void clsVellBarChartHorizontalBar::requestLatexPicture()
{
    latexRenderer()->request(this, m_lastLatexLabel, latexDelivery());
}

void clsVellBarChartHorizontalBar::takeLatexPicture(const QString &label, const QPixmap &picture, QSize elementSize)
{
    // A picture of a label the row no longer shows is late.
    if (label != m_lastLatexLabel)
        return;
    m_latexElementWidth = elementSize.width();
    m_latexElementHeight = elementSize.height();
    m_pixmap = picture;
    m_newPixmapCaptured = true;
    qCDebug(qxCategory) << "takeLatexPicture" << hbarNow() << "size" << m_pixmap.size();
    // The picture's widgets come with the first picture, so rows never shown make none.
    if (!m_latexScrollArea)
        setUpLatexPictureArea();
    update();
}

int clsVellBarChartHorizontalBar::paintLatexLabel(int x, int y, int textWidth, int boxHeight)
{
    if (m_data->getLabel() != m_lastLatexLabel) {
        m_lastLatexLabel = m_data->getLabel();
        requestLatexPicture();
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
    return LatexPictureRenderer::escape(text);
}

void clsVellBarChartHorizontalBar::renderHtml(QString html)
{
    latexRenderer()->requestPage(this, html, latexDelivery());
}

void clsVellBarChartHorizontalBar::handleUpdateWebView()
{
    if (m_lastLatexLabel.isEmpty())
        return;
    qCDebug(qxCategory).noquote() << "handleUpdateWebView" << hbarNow();
    requestLatexPicture();
}

bool clsVellBarChartHorizontalBar::isNewPixmapCaptured()
{
    const bool captured = m_newPixmapCaptured;
    m_newPixmapCaptured = false;
    return captured;
}
