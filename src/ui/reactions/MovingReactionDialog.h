#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QNetworkReply>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QNetworkAccessManager;
class QQuickWidget;
class QScreen;
class QVBoxLayout;
class StudentReactionsProcessor;
class TranslucentWindowShape;
class clsCustomFocusFrame;
class clsSettings;
class clsVellReactions;

// The floating window of students' reactions: an anchor, a Clear button and
// a stack of emoji bubbles drawn by a QML view. It grows upward keeping its
// bottom edge, can be dragged anywhere, keeps its place per signed-in user,
// fetches the emoji pictures of the reactions configuration and asks the
// cloud to clear the reactions. GUI thread only.
class MovingReactionDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QPoint dialogPos READ dialogPos NOTIFY dialogPosChanged FINAL)

public:
    // Pixels between the window and the screen edges in its default place.
    static constexpr int REACTIONS_UI_MARGIN_WITH_SCREEN_EDGE = 30;
    // Pause after a screen change or removal before the window looks again.
    static constexpr int SCREEN_SETTLE_DELAY_MS = 1000;

    // settings: the user settings store the position is kept in (the main
    // window's); without one the window opens a store of its own.
    explicit MovingReactionDialog(clsSettings *settings = nullptr);
    ~MovingReactionDialog() override;

    QPoint dialogPos() const { return pos(); }

    void onSetUserId(const QString &userId);
    void display();
    void showAndRaise();
    void stopDisplay();
    void clearAllReactionsFromUi();
    void setReactionsReceivingState(bool receiving);
    void setReactionsSubscriptionSuccessful();
    void resetQMLValues();
    void setConfigRequestParameters(QList<QStringList> parameters);
    void processStudentReactions(const QStringList &unicodes, const QStringList &counts);
    bool saveRestorePosition(bool bSave);

    Q_INVOKABLE void handleOkayClicked();
    Q_INVOKABLE void handleMoveWindow(int x, int y);
    Q_INVOKABLE void handleQmlHeightChange(int h, bool clearAnimationRunning, int realHeight);
    Q_INVOKABLE void sendClearReactionsApi();

    // ---- Read access and seams for the main window and tests.
    QQuickWidget *quickWidget() const { return m_quickWidget; }
    QString userId() const { return m_userId; }
    int requiredHeight() const { return m_requiredHeight; }
    QStringList emojiCodes() const { return m_reactionsUnicodeList; }
    QStringList imageUrls() const { return m_reactionsImageUrlList; }
    int imageIndex() const { return m_imageIndex; }
    bool isDragging() const { return !m_dragStartCursor.isNull(); }
    // Picture downloads go through this manager from now on (not owned).
    void setImageNetworkAccessManager(QNetworkAccessManager *manager);
    void setScreenSettleDelay(int ms) { m_screenSettleDelayMs = ms; }

signals:
    void on_OkayClicked();
    void dialogPosChanged();
    void on_screenChanged();
    void subscriptionSucceeded();
    void resetValues();
    void dragStarted();
    void dragFinished();
    void sendClearReactionsApiSucceeded();
    // The provider took pictures: bubbles shown before theirs arrived ask again.
    void emojiPicturesChanged();

public slots:
    void handleWorkspaceActiveSpaceDidChange();

private slots:
    void handleImageNetworkReplyError(QNetworkReply::NetworkError error);
    void handleImageNetworkRequestCompleted(QNetworkReply *networkReply);
    void handleContinueRetrieveImagesForReactionsUI();
    void handleClearReactionsRequestComplete(bool success);

protected slots:
    void handleScreenChanged();
    void handleScreenRemoved(QScreen *screen);
    void handleCheckPosition();
    void checkScreenChange();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void platformInit();
    void connectSignals();
    void handleStartRetrieveImages();
    void requestImageAtIndex();
    void repositionAfterDragFinished();
    void updateReactionsFocusFrame();
    void invokeViewFunction(const char *name, bool argument);
    void forgetConfigurationAndClearView();
    // The drag steps, shared by the window's own handlers and the view's filter.
    void beginDrag(const QPointF &globalPosition);
    void moveDrag(const QPointF &globalPosition, Qt::MouseButtons buttons);
    void endDrag();
    // Where no compositor runs: the outline every bubble stays inside while
    // it rises, settles, jumps and falls (the view's rounded column, the close
    // button, and while a clear runs the place the bubbles fall to), and the
    // opaque backdrop shown inside it in place of black.
    QImage bubblesReach() const;
    void showBackdrop(bool shaped);

    int m_requiredHeight = 60;
    QPoint m_dragStartCursor;
    QPoint m_dragStartPos;
    int m_dragStartHeight = 0;
    // The press the view passes on was on its close button.
    bool m_pressOnCloseButton = false;
    QVBoxLayout *m_layout = nullptr;
    QQuickWidget *m_quickWidget = nullptr;
    StudentReactionsProcessor *m_processor = nullptr;
    clsCustomFocusFrame *m_focusFrame = nullptr;
    TranslucentWindowShape *m_shape = nullptr;
    QColor m_backdrop = Qt::transparent;
    clsVellReactions *m_reactions = nullptr;
    int m_screenIndex = -1;
    QString m_userId;
    QStringList m_reactionsImageUrlList;
    QStringList m_reactionsUnicodeList;
    QNetworkReply *m_imageReply = nullptr;
    QNetworkAccessManager *m_imageNetworkAccessManager = nullptr;
    int m_imageIndex = 0;

    clsSettings *m_settings = nullptr;
    std::unique_ptr<clsSettings> m_ownSettings;
    int m_screenSettleDelayMs = SCREEN_SETTLE_DELAY_MS;
};
