#pragma once

#include <QString>

// The texts of a "Network Error" retry dialog, as the cloud layer sets them
// on a dialog the GUI layer built. The dialog itself is a QDialog that emits
// on_clickedRetry() and on_clickedCancel().
class IRetryDialog
{
public:
    virtual ~IRetryDialog() = default;

    virtual void setTitle(const QString &title) = 0;
    virtual void setContext(const QString &context) = 0;
    virtual void setDetails(const QString &details) = 0;
    virtual void setRetryBtn(const QString &text, const QString &tooltip) = 0;
    virtual void setCancelBtn(const QString &text, const QString &tooltip) = 0;
};
