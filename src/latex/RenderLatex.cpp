/*
 * Runs KaTeX in a loaded web page to turn LaTeX text into markup, wraps the markup in a complete
 * HTML document and passes it to the receiver. toHtml remembers the text and, if the page is
 * ready, starts the script; otherwise handleLoadFinished starts it after the load. The script's
 * result comes back later in handleRenderResult, which fills the process-wide output strings and
 * calls the receiver. Renderer and receiver point at each other, and whichever is destroyed first
 * removes itself from the other.
 */
#include "latex/RenderLatex.h"
#include "ui_RenderLatex.h"

#include "latex/ILatexPageReceiver.h"

#include <QDebug>
#include <QPointer>
#include <QShowEvent>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <utility>

const QString RenderLatex::PAGE_URL = QStringLiteral("qrc:/latex/html/latex.html");
const QString RenderLatex::KATEX_CSS_URL = QStringLiteral("qrc:/latex/katex/katex.min.css");

namespace {

// Page scripts see the renderer under this name among the channel's objects.
const QString kLatexCallbackObjectName = QStringLiteral("callback");

// The finished page around KaTeX's markup, already wrapped in its division.
QString buildLatexPage(const QString &cssUrl, const QString &wrappedMarkup)
{
    return QStringLiteral("<!DOCTYPE html>\n<html>\n") + QStringLiteral("<head>\n<meta charset='utf-8'/>\n")
           + QStringLiteral("<link rel='stylesheet' type='text/css' ") + QStringLiteral("href='") + cssUrl
           + QStringLiteral("'>\n") + QStringLiteral("</head>\n<body>\n") + wrappedMarkup
           + QStringLiteral("</body>\n</html>");
}

} // namespace

// Defined here because it needs the full RenderLatex type. Once m_bar is null, a late result fills
// only the shared strings, and the renderer's destructor does not touch the receiver's list.
ILatexPageReceiver::~ILatexPageReceiver()
{
    for (RenderLatex *renderer : std::as_const(m_renderers))
        renderer->m_bar = nullptr;
}

RenderLatex::RenderLatex(QWidget *parent, ILatexPageReceiver *bar)
    : QWidget(parent)
{
    m_channel = new QWebChannel(this);
    m_bar = bar;
    if (m_bar)
        m_bar->m_renderers.append(this);

    ui = new Ui::RenderLatex;
    ui->setupUi(this);

    // The connections, the channel and the registered object are all in place before init starts
    // the load, so no load signal is missed and the page can find the object.
    connect(ui->webEngineView, &QWebEngineView::loadFinished, this, &RenderLatex::handleLoadFinished);
    connect(ui->webEngineView, &QWebEngineView::loadStarted, this, &RenderLatex::handleLoadStarted);

    ui->webEngineView->page()->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    m_channel->registerObject(kLatexCallbackObjectName, this);

    m_cssUrl = KATEX_CSS_URL;
    setWindowTitle(QStringLiteral("RenderLatex"));
    init();
}

RenderLatex::~RenderLatex()
{
    qDebug() << "~RenderLatex";
    // Otherwise the receiver's destructor would write to a renderer that no longer exists.
    if (m_bar)
        m_bar->m_renderers.removeAll(this);
    // The engine may still call into the page while this event is delivered.
    ui->webEngineView->page()->deleteLater();
    m_channel->deregisterObject(this);
    // Frees only the structure of pointers; the widgets are children of this one and go with the
    // base class. It comes last because the page is reached through it above.
    delete ui;
}

QString &RenderLatex::latexOutputString()
{
    static QString shared;
    return shared;
}

QString &RenderLatex::latexOutputHtml()
{
    static QString shared;
    return shared;
}

void RenderLatex::init()
{
    ui->webEngineView->load(QUrl(PAGE_URL));
}

// A caller's new text is compared and stored first. The call from handleLoadFinished passes the
// stored text itself, which the comparison would turn away as unchanged, so it skips that part.
QString RenderLatex::toHtml(QString latexString, bool isCallFromLoadFinished)
{
    if (!isCallFromLoadFinished) {
        // m_latexString starts empty, so an empty text as the first call also ends here and starts
        // nothing.
        if (latexString == m_latexString) {
            qDebug().noquote()
                << "toHtml"
                << QStringLiteral("same - m_latexString=%1, latexString=%2").arg(m_latexString, latexString);
            latexOutputHtml() = QString();
            return latexOutputHtml();
        }
        // Stored before the load is checked, so that handleLoadFinished can pick it up. Only the
        // latest text is kept: "a" and then "b" during a load render just "b".
        m_latexString = latexString;
        if (!m_loadFinished) {
            // Rendered by handleLoadFinished once the page is there.
            qDebug().noquote() << "toHtml"
                               << "webview load is not finished";
            latexOutputHtml() = QString();
            return latexOutputHtml();
        }
    }

    qDebug().noquote() << "toHtml"
                       << QStringLiteral("m_latexString=%1, latexString=%2, isCallFromLoadFinished=%3")
                              .arg(m_latexString, latexString)
                              .arg(isCallFromLoadFinished ? 1 : 0);
    // Only the markup is cleared here; the last finished page stays in latexOutputHtml until a new
    // result replaces it.
    latexOutputString() = QString();

    // Without escaping, the script literal would swallow backslashes: \frac{1}{2} is written as
    // "\\frac{1}{2}", which KaTeX receives as \frac{1}{2}.
    const QString script = QStringLiteral("katex.renderToString(\"%1\")").arg(escape(latexString));
    qDebug().noquote() << "running script: " << script;

    // The page outlives the renderer by a turn of the event loop; a result
    // that arrives after the renderer is gone is dropped.
    QPointer<RenderLatex> self(this);
    ui->webEngineView->page()->runJavaScript(script, [self](const QVariant &value) {
        if (self)
            self->handleRenderResult(value);
    });
    return latexOutputHtml();
}

QString RenderLatex::escape(QString text)
{
    QString out;
    out.reserve(text.size() + 8);
    // Works on UTF-16 units; the two halves of a surrogate pair match no case and are copied
    // unchanged.
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        // Keeps a typed backslash followed by n, written as \\n, distinct from a real line break,
        // written as \n.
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
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\v':
            out += QLatin1String("\\v");
            break;
        // Every "<" is written as an escape, so that neither "</script" nor
        // "<!--" in an answer can change how a page's script element ends.
        case '<':
            out += QLatin1String("\\u003C");
            break;
        default:
            // The line and paragraph separators end a line in older script
            // engines, so they are written as escapes as well.
            if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029)
                out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

void RenderLatex::reloadPage()
{
    ui->webEngineView->reload();
}

void RenderLatex::handleLoadStarted()
{
    // A reload passes through here as well. Until it finishes, toHtml only stores the text.
    m_loadFinished = false;
}

void RenderLatex::handleLoadFinished(bool ok)
{
    qDebug().noquote() << "handleLoadFinished" << QStringLiteral(", WebEngineView: ok=%1").arg(ok ? 1 : 0);
    if (!ok) {
        // m_loadFinished stays false and the text stays stored, so a later successful load still
        // renders it.
        emit loadDone(false);
        return;
    }
    // Set before the signal, so that a slot calling toHtml with a new text starts a render at
    // once.
    m_loadFinished = true;
    emit loadDone(true);
    // After a reload this renders the last text again; an empty one means there is nothing to
    // render.
    if (!m_latexString.isEmpty())
        toHtml(m_latexString, true);
}

void RenderLatex::handleLatexInputTextChanged(const QString &text)
{
    qDebug().noquote() << "handleLatexInputTextChanged"
                       << "input=" << text;
    toHtml(text, false);
}

void RenderLatex::callbackInitRolloutDone()
{
    emit on_initRolloutDone();
}

void RenderLatex::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void RenderLatex::handleRenderResult(const QVariant &value)
{
    qDebug().noquote() << "v=" << value.toString();
    // A script that threw (KaTeX rejected the text) gives no value; only a
    // string is markup.
    latexOutputString() = value.typeId() == QMetaType::QString ? value.toString() : QString();
    // The receiver is not called and latexOutputHtml is left as it was, so a rejected text does
    // not replace the last finished page.
    if (latexOutputString().isEmpty())
        return;

    qDebug().noquote() << "latexOutputString=" << latexOutputString();
    latexOutputString() = QStringLiteral("<div class='latex'>\n") + latexOutputString() + QStringLiteral("</div>\n");

    latexOutputHtml() = buildLatexPage(m_cssUrl, latexOutputString());
    qDebug().noquote() << "html=" << latexOutputHtml();

    // Null when the renderer was made without a receiver or has outlived it. The page is passed by
    // value, so a receiver that calls toHtml from here does not change the text it is reading.
    if (m_bar)
        m_bar->renderHtml(latexOutputHtml());
}
