#pragma once
// The user settings store: per-user values kept between runs (automatic
// sign-in data, window places and sizes, the desktop timer's state), with
// secrets encrypted by the settings cipher.

#include "config/SimpleCrypt.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class QSettings;

class clsSettings : public QWidget
{
    Q_OBJECT
public:
    explicit clsSettings(QString name = QString(), QWidget *parent = nullptr);

    void setValue(QString key, QString value, bool encrypt = false);
    QString getValue(QString key, bool decrypt = false);
    void setDirectValue(QString key, QVariant value);
    QVariant getDirectValue(QString key, QVariant defaultValue = QVariant());

    // The full key for a user: ":userid:" replaced by the id, or the id
    // appended to a template that ends in "/". Other templates stand as they are.
    static QString userKey(const QString &keyTemplate, const QString &userId);

    // The text the cipher key is derived from. Left null, the first store
    // constructed fills it from this installation's key file; any text set
    // before that (even an empty one) is used as it stands.
    static QString ENCRYPT_DECRYPT_KEY;

    static QString ACCOUNT_USER_LOGIN_USERID;
    static QString ACCOUNT_USER_LOGIN_REMEMBER_ME;
    static QString ACCOUNT_USER_LOGIN_ACCESS_TOKEN;
    static QString ACCOUNT_USER_LOGIN_SECRETKEY;
    static QString UI_TOOLBAR_USER_POSITION;
    static QString UI_MAINWINDOW_POSITION;
    static QString UI_MAINWINDOW_STATE;
    static QString UI_RESULTSWINDOW_SIZE;
    static QString UI_QUIZ_RESULTSWINDOW_SIZE;
    static QString UI_ROSTERWINDOW_SIZE;
    static QString UI_COMPAREWINDOW_POSITION;
    static QString UI_COMPAREWINDOW_SIZE;
    static QString UI_QUESTIONIMAGEWINDOW_SIZE;
    static QString UI_QUESTIONIMAGEWINDOW_POSITION;
    static QString UI_RESULTSWINDOW_RESPONSESTOOLTIPSHOWN;
    static QString UI_REACTIONS_ANCHOR_POSITION;
    static QString DESKTOPTIMER_WINODW_POSITION;
    static QString DESKTOPTIMER_TIMESETTING;
    static QString DESKTOPTIMER_SHOWSTATE;
    static QString DESKTOPTIMER_RUNSTATE;
    static QString DESKTOPTIMER_PAUSESTATE;
    static QString DESKTOPTIMER_EXPANDSTATE;
    static QString DESKTOPTIMER_SOUND_SETTING_STATE;
    static QString DESKTOPTIMER_ORIGINAL_TIMER_START_VALUE;
    static QString DESKTOPTIMER_CURRENT_TIMER_START_VALUE;
    static QString DESKTOPTIMER_START_TIMESTAMP;
    static QString DESKTOPTIMER_TOTAL_PAUSED_DURATION;
    static QString DESKTOPTIMER_REMAININGTIME_WHEN_PAUSED;
    static QString DESKTOPTIMER_CIRCULAR_LOADER_PROGRESS_WHEN_PAUSED;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets the value; a writer thread writes the file out.
    void store(const QString &key, const QVariant &value);
    static void loadEncryptDecryptKey();
    static unsigned long long cipherKey(const QString &keyText);

    QString m_name;
    QSettings *m_settings = nullptr;
    SimpleCrypt m_crypt;
};
