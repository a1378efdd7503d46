#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

// Tells the instructor that the live channel stayed down after repeated
// refusals, while the class still counts from the tallies it fetches; the
// notice goes by itself once the channel is set up again. It does not hold
// up the class: a non-modal notice with a single Close. GUI thread only.
class ToolbarLiveChannelNotice
{
    Q_DECLARE_TR_FUNCTIONS(ToolbarLiveChannelNotice)

public:
    ToolbarLiveChannelNotice() = default;
    ToolbarLiveChannelNotice(const ToolbarLiveChannelNotice &) = delete;
    ToolbarLiveChannelNotice &operator=(const ToolbarLiveChannelNotice &) = delete;
    ~ToolbarLiveChannelNotice();

    // Shows the notice over parent (down), or takes it back (up).
    void follow(bool down, QWidget *parent);
    // The notice while it shows, else null.
    QDialog *notice() const;

    static QString noticeTitle();
    static QString noticeContext();
    static QString noticeDetails();

private:
    void close();

    QPointer<QDialog> m_notice;
};
