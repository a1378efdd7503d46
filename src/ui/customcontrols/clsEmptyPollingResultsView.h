#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

// What a results window shows while the class session has run no poll
// question yet: a picture and two centred lines of text.
class clsEmptyPollingResultsView : public QWidget
{
    Q_OBJECT

public:
    static const QString TEXT_NO_POLL_LABEL;
    static const QString TEXT_CAN_POLL_LABEL;
    static constexpr const char *IMAGE_PATH = ":/resources/images/empty-results.png";

    explicit clsEmptyPollingResultsView(QWidget *parent);
    ~clsEmptyPollingResultsView() override;

private:
    QGridLayout *m_gridLayout = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    // Owned by the column layout.
    QSpacerItem *m_spacerTop = nullptr;
    QSpacerItem *m_spacerAfterImage = nullptr;
    QSpacerItem *m_spacerBetweenTexts = nullptr;
    QSpacerItem *m_spacerBottom = nullptr;
    QLabel *m_labelNoPoll = nullptr;
    QLabel *m_labelCanPoll = nullptr;
    QLabel *m_labelImage = nullptr;
};
