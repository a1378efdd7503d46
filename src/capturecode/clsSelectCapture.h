#pragma once

#include "capturecode/AppWindowInfo.h"
#include "implementations/ICaptureChooser.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QString>

class IApplicationWindowList;
class IMainToolbarWindow;
class IScreenshot;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QEventLoop;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class clsVellCaptureSelectionItemWidget;

// The dialog in which the instructor picks what a poll's question image
// shows: one whole screen or one application window. It only records the
// choice; the toolbar captures.
class clsSelectCapture : public QDialog, public ICaptureChooser
{
    Q_OBJECT

public:
    static constexpr int SELECT_WINDOW_DEFAULT_WIDTH = 650;
    static constexpr int SELECT_WINDOW_DEFAULT_HEIGHT = 600;
    static constexpr int SELECT_WINDOW_MIN_WIDTH = 650;
    static constexpr int SELECT_WINDOW_MIN_HEIGHT = 500;
    static constexpr int LABEL_NOTE_TO_USER_HEIGHT = 40;
    static constexpr int LABEL_CAPTURE_SCREEN_HEADER_HEIGHT = 40;
    static constexpr int LABEL_CAPTURE_WINDOW_HEADER_HEIGHT = 40;
    static constexpr int BOTTOM_LAYOUT_HEIGHT = 65;
    static constexpr int BOTTOM_LAYOUT_BUTTON_WIDTH = 70;
    static constexpr int BOTTOM_LAYOUT_BUTTON_HEIGHT = 35;

    static const QString TEXT_WINDOW_TITLE;
    static const QString MAIN_DLG_STYLESHEET;
    static const QString QLABEL_USER_NOTE_STYLESHEET;
    static const QString UNSELECTED_WIDGET_STYLESHEET;
    static const QString SELECTED_WIDGET_STYLESHEET;
    static const QString HEADER_LABEL_TOP_STYLESHEET;
    static const QString HEADER_LABEL_STYLESHEET;

    // mainWindow supplies the window list; without one the window section
    // stays empty.
    clsSelectCapture(IMainToolbarWindow *toolbar, IScreenshot *screenshot, IApplicationWindowList *mainWindow);
    ~clsSelectCapture() override;

    // Shows the dialog and waits, serving events, until Select or Cancel
    // (or any other way of closing it, taken as Cancel).
    void showExec();
    void calculateAndSetSize();
    void moveToCenter();
    void readApplicationWindowImages();
    void resetAllSelections();
    void setScreenShotVisibilitySetting(const QString &setting);
    void setShowScreenCaptureIndicator(bool show);
    bool getShowScreenCaptureIndicator() const;
    QScreen *getSelectedScreenForScreenShot() const;
    unsigned int getSelectedApplicationWindowId() const;
    QString getSelectApplicationName() const;

    bool selectionRunning() const override { return m_isExecuting; }

    // Raised by the toolbar while showExec runs.
    bool m_isExecuting = false;
    // True after Select; false after Cancel and at every updateImages.
    bool m_selectionAccepted = false;

public slots:
    void updateImages();
    void handleRadioButtonToggled(QAbstractButton *button, bool isChecked);
    void handleCancelButtonPressed();
    void handleSelectButtonPressed();
    void handleSelectButtonClicked();
    void handleToggleThumbnailPreviewCheckbox();
    void handleNextKeyClicked();
    void handlePreviousKeyClicked();
    void handleCancelButtonClicked();

signals:
    void on_closed();
    void on_updateImagesDone();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void buildLayout();
    QScreen *toolbarScreen() const;
    void placeCentred(QSize size);
    void clearItems();
    clsVellCaptureSelectionItemWidget *addItem(QGridLayout *grid, int index, int radioId, QPixmap &image,
                                               const QString &text);
    static void addRowFillers(QGridLayout *grid, int count);
    void clickButtonAt(int position);
    void finishChoice(bool accepted);
    // Scrolls the shown list to its top, then only as far as the checked
    // item needs.
    void scrollCheckedIntoViewFromTop();
    // A screen unplugged while listed or chosen is dropped before Qt deletes it.
    void handleScreenRemoved(QScreen *screen);

    IMainToolbarWindow *m_toolbar;
    IScreenshot *m_screenshot;
    IApplicationWindowList *m_mainWindow;
    QEventLoop *m_eventLoop = nullptr;

    // Guarded: a screen can go away while the dialog is open or a choice is kept.
    QList<QPointer<QScreen>> m_screens;
    QList<AppWindowInfo> m_appWindowInfoList;
    QPointer<QScreen> m_selectedScreen;
    int m_selectedWindowIndex = -1;
    AppWindowInfo m_selectedAppWindowInfo;
    QString m_sceenShotVisibilitySetting;
    // Set while Select or Cancel closes the dialog themselves.
    bool m_closingByButton = false;

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_contentWidget = nullptr;
    QGridLayout *m_screenGrid = nullptr;
    QWidget *m_screenContainer = nullptr;
    QGridLayout *m_windowGrid = nullptr;
    QWidget *m_windowContainer = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    QPushButton *m_btnSelect = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QCheckBox *m_thumbnailCheckBox = nullptr;
    QLabel *m_noteLabel = nullptr;
    QLabel *m_screenHeader = nullptr;
    QLabel *m_windowHeader = nullptr;
};
