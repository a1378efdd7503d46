#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

class ILatexPageReceiver;
class QShowEvent;
class QWebChannel;

namespace Ui {
class RenderLatex;
}

// Typesets LaTeX with KaTeX inside a hidden page of the application's own
// resources and hands each finished HTML page to the answer bar it serves.
// Renders are asynchronous: toHtml starts one and returns at once.
class RenderLatex : public QWidget
{
    Q_OBJECT

public:
    static const QString PAGE_URL;
    static const QString KATEX_CSS_URL;

    explicit RenderLatex(QWidget *parent = nullptr, ILatexPageReceiver *bar = nullptr);
    ~RenderLatex() override;

    // Shared by every renderer of the process; each finished render
    // overwrites them.
    static QString &latexOutputString();
    static QString &latexOutputHtml();

    void init();
    // Starts rendering latexString; returns the page of the previous
    // finished render (empty when nothing was started).
    QString toHtml(QString latexString, bool isCallFromLoadFinished);
    // The text as the body of a double-quoted script string literal.
    static QString escape(QString text);
    void reloadPage();

    bool isLoadFinished() const { return m_loadFinished; }
    QString latexString() const { return m_latexString; }

    Q_INVOKABLE void callbackInitRolloutDone();

signals:
    void loadDone(bool ok);
    void on_initRolloutDone();

public slots:
    void handleLoadStarted();
    void handleLoadFinished(bool ok);
    void handleLatexInputTextChanged(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void handleRenderResult(const QVariant &value);

    Ui::RenderLatex *ui = nullptr;
    QWebChannel *m_channel = nullptr;
    friend class ILatexPageReceiver;
    // Cleared by the receiver when it is destroyed first.
    ILatexPageReceiver *m_bar = nullptr;
    QString m_cssUrl;
    QString m_latexString;
    bool m_loadFinished = false;
};
