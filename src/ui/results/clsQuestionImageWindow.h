#pragma once

#include "capturecode/clsAspectRatioPixmapLabel.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>

#include <memory>

class QCloseEvent;
class QKeyEvent;
class QResizeEvent;
class clsQuestionResults;
class clsSettings;
class clsVellTheme;

// A question's full screenshot in a window of its own, scaled to fit with its
// aspect ratio kept. The opener keeps at most one and shows later questions
// in it; closing tells the opener (on_closed) and keeps the size per user.
class clsQuestionImageWindow : public QDialog
{
    Q_OBJECT

public:
    static const QString TEXT_WINDOW_TITLE;
    static constexpr int QUESTIONIMAGE_WINDOW_MIN_WIDTH = 610;
    static constexpr int QUESTIONIMAGE_WINDOW_MIN_HEIGHT = 434;

    // The openers are the results window or the pre-authored quiz results
    // window; openedFromQuizWindow picks which one's screen the window is
    // centred on.
    clsQuestionImageWindow(int questionNumber, clsQuestionResults *questionData, QWidget *resultsWindow,
                           QWidget *quizWindow, bool openedFromQuizWindow);
    ~clsQuestionImageWindow() override;

    void moveToCenter();
    void applyThemeChange(clsVellTheme *newTheme);

    QColor backgroundColor() const { return m_backgroundColor; }
    QColor frameColor() const { return m_frameColor; }
    const QString &backgroundStyleSheet() const { return m_styleSheet; }
    const QPixmap &image() const { return m_image; }
    const clsAspectRatioPixmapLabel &imageLabel() const { return m_imageLabel; }

public slots:
    void handleShowQuestionImage(int questionNumber, clsQuestionResults *questionData);
    void handleThemeChange(clsVellTheme *newTheme);
    void handleQuestionListUpdate(QList<clsQuestionResults *> *questionList);
    void handleQuestionListReset();

signals:
    void on_closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static QString titleFor(int questionNumber);
    // The question's full image; a null picture without a question.
    static QPixmap fullImageOf(const clsQuestionResults *questionData);
    QString userKey(const QString &keyTemplate) const;
    void readThemeColors(clsVellTheme *theme);
    // The window's sheet from the background colour.
    void applyBackground();

    QPointer<QWidget> m_resultsWindow;
    QPointer<QWidget> m_quizWindow;
    bool m_openedFromQuizWindow = false;
    QVBoxLayout m_layout;
    QString m_styleSheet;
    QColor m_backgroundColor;
    QColor m_frameColor;
    clsAspectRatioPixmapLabel m_imageLabel;
    QPixmap m_image;
    // Every store object reads and writes the same user settings.
    std::unique_ptr<clsSettings> m_settings;
};
