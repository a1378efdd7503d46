#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

// The settings of the started course as the course-information reply gives
// them: poll, device, course-type, quiz and attendance settings. The single
// reader of that reply's format. Lives on the GUI thread; no lock.
class clsVellCourseSettings : public QObject
{
    Q_OBJECT

public:
    // ---- Keys and values of the course-information reply
    static const QString POLL_SETTINGS;
    static const QString POLL_SETTINGS_ANSWER_POINTS;
    static const QString POLL_SETTINGS_CORRECT_ANSWER_POINTS;
    static const QString POLL_SETTINGS_PARTICIPATION_POINTS;
    static const QString POLL_SETTINGS_PARTICIPATION_THRESHOLD;
    static const QString POLL_SETTINGS_SHARE_RESULTS_OPTION;
    static const QString POLL_SETTINGS_SHARE_SCREEN_OPTION;
    static const QString POLL_SETTINGS_CAPTURE_SETTING;
    static const QString POLL_SETTINGS_CAPTURE_SETTING_VALUE_ASK;
    static const QString POLL_SETTINGS_CAPTURE_SETTING_VALUE_TOOLBAR_SCREEN;
    static const QString POLL_SETTINGS_ENABLE_SHORT_ANSWER_CASE_SENSITIVITY;
    static const QString POLL_SETTINGS_SHOW_THUMBNAIL_ON_QUESTION_START;
    static const QString POLL_SETTINGS_TIMER_IN_SECONDS;
    static const QString POLL_SETTINGS_TIMER_TYPE;
    static const QString POLL_SETTINGS_TIMER_TYPE_VALUE_COUNT_UP;
    static const QString POLL_SETTINGS_TIMER_TYPE_VALUE_COUNT_DOWN;
    static const QString DEVICE_SETTINGS;
    static const QString DEVICE_SETTINGS_BASE_STATION_FREQUENCY1;
    static const QString DEVICE_SETTINGS_BASE_STATION_FREQUENCY2;
    static const QString DEVICE_SETTINGS_DEVICE_TYPE;
    static const QString DEVICE_SETTINGS_DEVICE_TYPE_VALUE_DEVICES_ONLY;
    static const QString DEVICE_SETTINGS_DEVICE_TYPE_VALUE_REMOTES_ONLY;
    static const QString COURSE_DETAILS;
    static const QString COURSE_DETAILS_COURSE_TYPE;
    static const QString COURSE_DETAILS_COURSE_TYPE_VALUE_ATTENDANCE_ONLY;
    static const QString COURSE_DETAILS_COURSE_TYPE_VALUE_FULL_COURSE;
    static const QString COURSE_DETAILS_COURSE_TYPE_VALUE_EVENT;
    static const QString COURSE_DETAILS_JOIN_CODE;
    static const QString COURSE_MODULE_ATTENDANCE;
    static const QString NAME;
    static const QString QUIZ_SETTINGS;
    static const QString QUIZ_SETTINGS_CORRECT_ANSWER_POINTS;
    static const QString QUIZ_SETTINGS_ANSWER_POINTS;
    static const QString QUIZ_SETTINGS_SHARE_RESULTS;
    static const QString ATTENDANCE_SETTINGS;
    static const QString ATTENDANCE_SETTINGS_REQUIRE_LOCATION;
    static const QString ATTENDANCE_SETTINGS_STDZN_GEO;
    static const QString ATTENDANCE_SETTINGS_STDZN_ENABLED;
    static const QString ATTENDANCE_SETTINGS_REQUIRE_BLUETOOTH;
    // Part of the format, not read by this client.
    static const QString DATE_ADDED;
    static const QString DATE_ARCHIVED;
    static const QString DISCIPLINE;
    static const QString END_DATE;
    static const QString ID;
    static const QString INSTITUTION_ID;
    static const QString INSTITUTION_NAME;
    static const QString MEETING_TIMES;
    static const QString MNV_GATEWAY_DATA;
    static const QString ROUND_NUMERIC_ANSWERS;
    static const QString SETTINGS_GRADE_SYNC_ENABLED;
    static const QString SETTINGS_GRADE_SYNC_SCORING_TYPE;
    static const QString SETTINGS_GRADE_SYNC_TYPE;
    static const QString SETTINGS_LMS_ID;
    // Results of getPollingTimerType().
    static const QString DOWN;
    static const QString UP;

    // ---- Last values any reply wrote, for the quiz set-up dialogs and grading
    // (GUI thread only).
    static double g_lastPointsCorrectResponse;
    static double g_lastPointsAnyResponse;
    static double g_lastQuizDefaultPointsForCorrectResp;
    static double g_lastQuizDefaultPointsPerQuestion;
    static bool g_lastQuizDefaultResultsSharing;
    // Kept by the quiz set-up dialogs; never written here.
    static double g_lastQuizPointsForCorrectResp;
    static double g_lastQuizPointsPerQuestion;
    static bool g_lastQuizResultsSharing;

    explicit clsVellCourseSettings(QObject *parent = nullptr);
    ~clsVellCourseSettings() override;

    // One-line summary for the log.
    virtual QString toString() const;

    bool isMobileOnly() const { return m_deviceTypes == DEVICE_SETTINGS_DEVICE_TYPE_VALUE_DEVICES_ONLY; }
    bool isRemoteOnly() const { return m_deviceTypes == DEVICE_SETTINGS_DEVICE_TYPE_VALUE_REMOTES_ONLY; }
    bool isAttendanceOnly() const { return m_courseType == COURSE_DETAILS_COURSE_TYPE_VALUE_ATTENDANCE_ONLY; }
    bool askCaptureSelection() const { return m_pollingCaptureSetting == POLL_SETTINGS_CAPTURE_SETTING_VALUE_ASK; }
    QString getBaseFrequency() const { return m_baseFrequencyCode1 + m_baseFrequencyCode2; }
    QString getPollingTimerType() const
    {
        return m_pollingTimerType == POLL_SETTINGS_TIMER_TYPE_VALUE_COUNT_DOWN ? DOWN : UP;
    }
    bool getCourseAttendanceEnabled() const { return m_attendanceSettings_enabled; }
    bool getCourseAttendanceRequireLocation() const { return m_attendanceSettings_requireLocation; }
    bool getCourseBLEAttendanceEnabled() const { return m_attendanceSettings_requireBluetooth; }
    QJsonObject getCourseAttendanceGeolocation() const { return m_attendanceSettings_geo; }

public slots:
    // Reads one course-information reply into the members. A null document
    // reads as an empty one.
    void handleCourseInfoResponse(int courseInfoAPIVersion, const QJsonDocument *retrieveCourseInfoResponse,
                                  bool isApiStdzn);

public:
    // ---- Members (readable by the owner and the consumers)
    qint32 m_apiVersion = 0; // 4 after a supported reply, 3 after a deprecated or unknown one
    bool m_isCourseTypeEvent = false;
    bool m_doScreenCapture = false;
    qint32 m_baseDisplayMode = 0;
    QString m_screenshotVisibility;
    QString m_resultsViewable;
    QString m_pollingCaptureSetting;
    bool m_pollingEnableShortAnswerCaseSensitivity = false;
    bool m_pollingShowThumbnailOnQuestionStart = true;
    QString m_pollingTimerType;
    qint32 m_pollingTimerSecs = 0;
    double m_pollingParticipationPoints = 0;
    QString m_pollingParticipationThreshold;
    double m_pollingCorrectAnswerPoints = 0;
    double m_pollingAnswerPoints = 0;
    QString m_baseFrequencyCode1;
    QString m_baseFrequencyCode2;
    QString m_deviceTypes;
    QStringList m_courseModules;
    QString m_courseType;
    QString m_joinCode;
    QString m_eventName;
    double m_quizSettings_defaultPointsForCorrectResp = 0;
    double m_quizSettings_defaultPointsPerQuestion = 0;
    bool m_quizSettings_defaultResultsSharing = false;
    bool m_attendanceSettings_enabled = false;
    bool m_attendanceSettings_requireLocation = false;
    QJsonObject m_attendanceSettings_geo;
    bool m_attendanceSettings_requireBluetooth = false;

private:
    void readPollSettings(const QJsonObject &reply);
    void readDeviceSettings(const QJsonObject &reply);
    void readCourseDetails(const QJsonObject &reply);
    void readQuizSettings(const QJsonObject &reply);
    void readAttendanceSettings(const QJsonObject &reply);
};

Q_DECLARE_METATYPE(clsVellCourseSettings)
