#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "data/clsWordDuruvInput.h"
#include "util/BoundedNetworkAccessManager.h"

class QNetworkReply;
class QPaintEvent;
class QResizeEvent;
class clsExcludedWordMap;
class clsQuestionResults;
class clsSvgActionButton;
class labelwordcloudalert;

// The word cloud of a short-answer question: builds the question's word list,
// asks the cloud for its image and shows it scaled into the view, or the
// reason text when the list is empty. The chart view owns and drives it and
// caches each question's image through the two signals.
class clsVellWordDuruv : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CENTER_TEXT_BOX_WIDTH = 240;
    static constexpr int CENTER_TEXT_BOX_HEIGHT = 72;
    static constexpr int SIZE_REFRESH_BTN_WIDTH = 18;
    static constexpr int SIZE_REFRESH_BTN_HEIGHT = 18;
    static constexpr int MARGIN_LEFT_REFRESH_BTN = 18;
    static constexpr int MARGIN_BOTTOM_REFRESH_BTN = 18;
    static constexpr int DROPPED_WORDS_MESSAGE_RECT_WIDTH = 520;
    static constexpr int DROPPED_WORDS_MESSAGE_RECT_HEIGHT = 44;
    static constexpr int DROPPED_WORDS_MESSAGE_MARGIN_RIGHT = 20;
    static constexpr int DROPPED_WORDS_MESSAGE_MARGIN_BOTTOM = 20;
    static constexpr int DELAY_MS_REENABLE_REFRESH = 5000;
    // Painting waits no longer than this for the image.
    static constexpr int PAINT_LOCK_TIMEOUT_MS = 100;

    // Drawn in place of the list's reason when the cloud's image for the
    // current word list could not be loaded.
    static const QString TEXT_LOAD_FAILED;

    explicit clsVellWordDuruv(QWidget *parent = nullptr);
    ~clsVellWordDuruv() override;

    void resetTo(clsWordDuruvInput list, QByteArray image, bool withFilter, int dropped);
    void resetResults(bool resetList);
    void enableRefresh(bool show);
    void startNetRequest(QByteArray wordListJson);

    bool m_filter = true;
    QString m_questionId;

    // Read access for the chart view and tests.
    const clsWordDuruvInput &wordList() const { return m_wordList; }
    QByteArray imageBytes() const { return m_imageBytes; }
    int droppedWordCount() const;
    bool hasImage() const;
    // The text the view draws when it holds no image.
    QString centerText() const;
    clsSvgActionButton *refreshButton() const { return m_refreshButton; }
    labelwordcloudalert *alert() const { return m_alert; }
    // The rectangle the reason text is drawn in.
    QRect centerTextBox() const;

    void setReEnableRefreshDelay(int ms) { m_reEnableRefreshDelayMs = ms; }

    // Shared by every view: the number the next diagnostic image file takes.
    static int nextImageFileNumber() { return g_imageFileSequence; }

public slots:
    void handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap);
    int handleRebuildWords(clsQuestionResults *questionData);
    void handleSetFilter(bool onoff, clsQuestionResults *questionData);
    void handleReEnableRefresh();

signals:
    void on_wordListRebuilt(clsWordDuruvInput wordList, bool withFilter);
    void on_svgReceived(QByteArray svgData, int numberOfWordsDrooped);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void handleRefreshBtnClicked(bool checked);
    void handleNetRequestCompletion(QNetworkReply *reply);

private:
    bool questionMode() const;
    // Decodes the image bytes, sets the count and hands it to the alert, under the mutex.
    void applyImage(int dropped, const QPixmap &decoded = QPixmap());
    void saveImageToFile(const QByteArray &image);
    // A reply that brought no image for the current list: the held image
    // stays, and the next rebuild asks again.
    void markLoadFailed();
    bool loadFailedForCurrentList() const;

    static int g_imageFileSequence;

    clsWordDuruvInput m_wordList;
    // The class information owns the list and goes with its class, while the
    // results window, and a poll's delayed close with it, may outlive it.
    QPointer<const clsExcludedWordMap> m_excludedWordMap;
    QByteArray m_imageBytes;
    int m_droppedWords = 0;
    BoundedNetworkAccessManager m_networkManager;
    QPixmap m_image;
    mutable QMutex m_mutex;
    clsSvgActionButton *m_refreshButton = nullptr;
    labelwordcloudalert *m_alert = nullptr;
    QElapsedTimer m_requestTimer;
    int m_reEnableRefreshDelayMs = DELAY_MS_REENABLE_REFRESH;
    // The list and question whose image could not be loaded; cleared by an
    // image that could.
    bool m_loadFailed = false;
    clsWordDuruvInput m_failedList;
    QString m_failedQuestionId;
};
