#pragma once
// The about box: product logo on a background picture, version and build,
// links to the maker's privacy, terms, support and credits pages, and the
// copyright line. Created once by the main window; closing it only hides it
// until the application quits.

#include <QString>
#include <QWidget>

#include <memory>

class IDesignStyle;
class QCloseEvent;
class QKeyEvent;
class QSvgWidget;
class QuorixVariables;

// Set by every quit path of the main window; the about box accepts a close
// only once it is set. Defined with the main window's shutdown.
extern bool globalApplicationQuit;

class AboutApp : public QWidget
{
    Q_OBJECT

public:
    // The copyright notice; "%1" is the last year of its range.
    static const QString COPYRIGHT;
    static const QString PRIVACY_NOTICE_URL;
    static const QString TERMS_OF_USE_URL;
    static const QString SUPPORT_URL;
    static const QString CREDITS_URL;
    static const QString PRIVACY_NOTICE_UI_TEXT;
    static const QString TERMS_OF_USE_UI_TEXT;
    static const QString SUPPORT_UI_TEXT;
    static const QString CREDITS_UI_TEXT;

    static constexpr int BOX_WIDTH = 400;
    static constexpr int BOX_HEIGHT = 330;

    AboutApp(IDesignStyle *designStyle, QuorixVariables *appVariables, QWidget *parent = nullptr);
    ~AboutApp() override;

    // Shows the box with the keyboard. The first time it comes centred over
    // the given window (or its screen, while that window is hidden); later
    // it comes where it was last.
    void showOver(QWidget *anchor);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape and the close shortcut (Ctrl+W) close the box: without a window
    // manager it has no title bar.
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Form;

    void setupForm();
    void applyBackground();
    void fillTexts();

    std::unique_ptr<Form> ui;
    IDesignStyle *m_designStyle = nullptr;
    QuorixVariables *m_appVariables = nullptr;
    QSvgWidget *m_logo = nullptr;
    bool m_placed = false;
};
