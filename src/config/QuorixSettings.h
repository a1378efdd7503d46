/*
 * Declares the store for one course's settings, in which a key number ties together a typed value,
 * its text, its file name and the rule its text is checked against. Callers work through typed
 * getters and setters, while the private store(), value() and text() are declared as the common
 * way to the maps behind them. Loading is split into lines and a table of functions by key, and
 * saving into building CSV text and writing it. Global settings have their own maps and their own
 * export and save methods, and signals carry changes to other objects.
 */
#pragma once

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVariant>

// A forward declaration is enough because only a pointer to the class is used here, so users of
// this header need not be rebuilt when that class changes.
class QuorixVariables;

// Settings of one course's class sessions, kept in memory as typed values and
// text forms, and stored in the course's "SessionData/config.csv".
class QuorixSettings : public QObject
{
    Q_OBJECT
public:
    // The number of each setting; also the order of the lines in the file.
    // 40, 41, 42, 50 and 51 carry no setting.
    enum Key : int {
        // The values are written out because they serve as map keys and set the file order;
        // renumbering one would move its line. The enum is unscoped, so a key converts to int for
        // the maps by itself, but an int read from elsewhere needs a cast to become a Key.
        KeyTimerMode = 0,
        KeyTimer = 1,
        KeyInstructorRemote = 2,
        KeyFrequency1 = 3,
        KeyFrequency2 = 4,
        KeyFrequencyAlert = 5,
        KeySessionPoints = 6,
        KeyPerformanceMaxPoints = 7,
        KeyParticipationPoints = 8,
        KeyPerformanceAnyChoice = 9,
        KeyPerformanceCorrectChoice = 10,
        KeyResultsMC = 11,
        KeyParticipationRequirement = 12,
        KeyBaseMc = 13,
        KeyBaseMultiple = 14,
        KeyBaseNum = 15,
        // The numbers run 2 before 1 here, and again for the KeyBaseAlpha pair below, so neither
        // can be computed from the suffix.
        KeyBaseNum2 = 16,
        KeyBaseNum1 = 17,
        KeyBaseAlpha = 18,
        KeyBaseAlpha2 = 19,
        KeyBaseAlpha1 = 20,
        KeyCommandBarTop = 21,
        KeyCommandBarLeft = 22,
        KeyGraphWidth = 23,
        KeyGraphHeight = 24,
        KeyGraphTop = 25,
        KeyGraphLeft = 26,
        KeyWelcomeMessage = 27,
        KeyResultsNum = 28,
        KeyNumSig = 29,
        KeyNumBins = 30,
        KeyShowStandardDeviation = 31,
        KeyAlphaSig = 32,
        KeyCMS = 33,
        KeyWebCode = 34,
        KeyOnlyRegistered = 35,
        KeyLMSAdminWizardIndex = 36,
        KeyClassRegistrationDetails = 37,
        KeyClassRegistrationSeconds = 38,
        KeyClassRegistrationStudents = 39,
        // Jumps from 39 to 43. A setting given number 40 would sort between
        // KeyClassRegistrationStudents and this one, in the middle of the file and not at its end.
        KeyCommandBarSize = 43,
        KeyBaseFirmwareVersion = 44,
        KeyLanguage = 45,
        KeyShowLanguageSelection = 46,
        KeyPreventAppNap = 47,
        KeyCheckNetworkInPolling = 48,
        KeyIgnoreRegSslError = 49,
        KeyLongAnswerPolling = 52,
        KeyMcPollingOnly = 53,
        KeyMobileTab = 54,
        KeyCourseId = 55,
        KeyCheckFreqInUse = 56,
        KeyShowRegisteredRemoteOnly = 57,
        KeyResultsNumSort = 58,
        KeyUploadZeroAsZero = 59,
        KeyUploadAbsentAsZero = 60,
        KeySelfPacedProgressAlertShow = 61,
        // The highest number in use; a setting added as 63 sorts after all the present ones and
        // leaves their order alone.
        KeySkipNationalSync = 62,
    };

    // File names of the settings.
    static const QString SESSION_SETTING_QUORIX_TIMER_MODE;
    // These constants follow the order of the enum though the spelling often differs:
    // WIDGET_BARCHART_COLOR stands where KeyResultsMC does, and WIDGET_BARCHART_BARDETAIL where
    // KeyNumSig does. KeyMcPollingOnly, KeyMobileTab and KeyCheckFreqInUse have no constant in
    // this list.
    static const QString SESSION_SETTING_QUORIX_TIMER_TIME;
    static const QString GENERAL_SETTING_INSTRUCTOR_QUORIX_ID;
    static const QString GENERAL_SETTING_FREQUENCY1;
    static const QString GENERAL_SETTING_FREQUENCY2;
    static const QString GENERAL_SETTING_FREQUENCY_ALERT;
    static const QString SESSION_SETTING_QUORIX_PERFORMANCE_SESSIONPOINTS;
    static const QString SESSION_SETTING_QUORIX_PERFORMANCE_MAXPOINTS;
    static const QString SESSION_SETTING_QUORIX_PARTICIPATION_SCORE;
    static const QString SESSION_SETTING_QUORIX_PERFORMANCE_ANYCHOICE;
    static const QString SESSION_SETTING_QUORIX_PERFORMANCE_CORRECTCHOICE;
    static const QString WIDGET_BARCHART_COLOR;
    static const QString SESSION_SETTING_QUORIX_PARTICIPATION_REQUIREMENT;
    static const QString SESSION_SETTING_QUORIX_BASEDISPLAY_MC;
    static const QString SESSION_SETTING_QUORIX_BASEDISPLAY_MC_DETAIL;
    static const QString SESSION_SETTING_QUORIX_BASEDISPLAY_NUM;
    static const QString SESSION_SETTING_QUORIX_BASEDISPLAY_NUM_SEC;
    static const QString SESSION_SETTING_QUORIX_BASEDISPLAY_NUM_TOP;
    static const QString SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA;
    static const QString SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA_SEC;
    static const QString SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA_TOP;
    static const QString WIDGET_QUORIX_TOP;
    static const QString WIDGET_QUORIX_LEFT;
    static const QString WIDGET_CHART_WIDTH;
    static const QString WIDGET_CHART_HEIGHT;
    static const QString WIDGET_CHART_TOP;
    static const QString WIDGET_CHART_LEFT;
    static const QString GENERAL_SETTING_WELCOME;
    static const QString WIDGET_BARCHART_TYPE;
    static const QString WIDGET_BARCHART_BARDETAIL;
    static const QString WIDGET_BARCHART_HISTODETAIL;
    static const QString WIDGET_BARCHART_MEAN;
    static const QString WIDGET_BARCHART_ALPHASIG;
    static const QString LMS_TYPE;
    static const QString LMS_WEB;
    static const QString LMS_ONLY_REG;
    static const QString LMS_ADMIN_WIZARD_INDEX;
    static const QString LMS_REG;
    static const QString LMS_REG_SECONDS;
    static const QString LMS_REG_STUDENTS;
    static const QString WIDGET_COMMANDBARSIZE;
    static const QString BASEFIRMWAREVERSION;
    static const QString GENERAL_SETTING_LANGUAGE;
    static const QString GENERAL_SETTING_SHOW_LANGUAGE_SELECTION;
    static const QString GENERAL_SETTING_PREVENT_APP_NAP;
    static const QString CHECK_NETWORK_IN_POLLING;
    static const QString IGNORE_REG_SSL_ERROR;
    static const QString LONG_ANSWER_POLLING;
    static const QString GENERAL_SETTING_COURSE_ID;
    static const QString WIDGET_BARCHART_SHOW_REGISTERED_REMOTE_ONLY;
    static const QString WIDGET_BARCHART_NUM_SORT;
    static const QString UPLOAD_ZERO_AS_ZERO;
    static const QString UPLOAD_ABSENT_AS_ZERO;
    static const QString SPP_SETTING_PROGRESS_ALERT_SHOW;
    static const QString LMS_SKIP_NATIONAL_SYNC_FOR_LEFT_OVER_CLICKERS;

    // Public and private value names.
    static const QString SESSION_NAME;
    // Names from here to WIDGET_BARCHART_GEOMETRY have no Key number, so they cannot be used with
    // the maps that are indexed by key.
    static const QString GENERAL_SETTING_COURSE_NAME;
    static const QString CURRENT_COURSE_PATH;
    static const QString BASE_LCDSCREEN_DEFAULTPERIODUPDATE;
    static const QString BASE_LCDSCREEN_VOTEPERIODUPDATE;
    static const QString WIDGET_BARCHART_DEFAULT_NUMBER_OF_GRIDS;
    static const QString WIDGET_QUORIX_GEOMETRY;
    static const QString WIDGET_SETTINGS_GEOMETRY;
    static const QString WIDGET_STATUS_GEOMETRY;
    static const QString WIDGET_BARCHART_GEOMETRY;

    // One object shared by all instances. A QRegExp keeps the captures of its last match inside
    // itself, so code on another thread should match with a copy. With Qt 6 the class comes from
    // the Core5Compat module, which the build must link.
    static const QRegExp decimalRegExp;

    // Neither argument has a default. With a null parent no QObject deletes this one, so the
    // caller must.
    QuorixSettings(QuorixVariables *variables, QObject *parent);

    // Timer
    unsigned int getTimerTime() const;
    // A negative int passed here turns into a huge unsigned number without an error: -1 arrives as
    // 4294967295.
    void setTimerTime(unsigned int seconds);
    // The argument's type picks the overload: a number goes to the one above, a QString comes
    // here, so a count of seconds held as text would be taken as minutes and seconds.
    void setTimerTime(QString minutesAndSeconds);

    // Instructor remote and frequencies
    QString getInstructorRemoteId() const;
    void setInstructorRemoteId(QString id);
    QChar getFrequency(unsigned int which) const;
    bool setFrequency1(QChar letter);
    bool setFrequency2(QChar letter);
    // Takes both letters in one call, so the pair can be judged as a whole. Going from A and B to
    // C and D with the two single setters passes through C and B on the way.
    bool setFrequencies(QChar first, QChar second);
    unsigned int getFreqAlert() const;
    void setFreqAlert(unsigned int alert);

    // Scoring
    bool getSessionPoints() const;
    void setSessionPoints(bool max);
    float getMaxPoints() const;
    void setMaxPoints(float points);
    float getParticipationScore() const;
    void setParticipationScore(float points);
    float getPerformanceParticipation() const;
    void setPerformanceParticipation(float points);
    float getPerformanceScore() const;
    void setPerformanceScore(float points);
    unsigned int getParticipationRequirement() const;
    unsigned int getParticipationRequirementSett() const;
    void setParticipationRequirement(unsigned int index);
    // Takes the number as the dialog counts it, while setParticipationRequirement() takes an
    // index; do not hand a value from one numbering to the setter of the other.
    void setParticipationRequirementFromSett(unsigned int dialogNumber);

    // Base-station display
    unsigned int getMcBaseDisplay() const;
    void setMcBaseDisplay(unsigned int mode);
    unsigned int getMcDetail() const;
    void setMcDetail(unsigned int value);
    void setMcDetailParse(unsigned int const &index);
    bool getNumBaseDisplay() const;
    // The Idx methods deal in an index and the Val setters in the value itself. Both are plain
    // unsigned int in the Sec and Top groups below, so the compiler will not notice when the two
    // are mixed up.
    unsigned int getNumBaseDisplayIdx() const;
    void setNumBaseDisplayIdx(unsigned int index);
    void setNumBaseDisplayVal(QString text);
    unsigned int getNumSec() const;
    unsigned int getNumSecIdx() const;
    void setNumSecIdx(unsigned int index);
    void setNumSecVal(unsigned int value);
    unsigned int getNumTop() const;
    unsigned int getNumTopIdx() const;
    void setNumTopIdx(unsigned int index);
    void setNumTopVal(unsigned int value);
    bool getAlphaBaseDisplay() const;
    unsigned int getAlphaBaseDisplayIdx() const;
    void setAlphaBaseDisplayIdx(unsigned int index);
    void setAlphaBaseDisplayVal(QString text);
    unsigned int getAlphaSec() const;
    unsigned int getAlphaSecIdx() const;
    void setAlphaSecIdx(unsigned int index);
    void setAlphaSecVal(unsigned int value);
    unsigned int getAlphaTop() const;
    unsigned int getAlphaTopIdx() const;
    void setAlphaTopIdx(unsigned int index);
    void setAlphaTopVal(unsigned int value);

    // Window positions and sizes
    int getToolBarTop() const;
    // Positions are signed because a screen placed left of or above the primary one has negative
    // coordinates.
    void setToolBarTop(int top);
    int getToolBarLeft() const;
    void setToolBarLeft(int left);
    int getBarChartWidth() const;
    void setBarChartWidth(int width);
    int getBarChartHeight() const;
    void setBarChartHeight(int height);
    int getBarChartTop() const;
    void setBarChartTop(int top);
    int getBarChartLeft() const;
    void setBarChartLeft(int left);
    bool getToolBarSize() const;
    void setToolBarSize(bool const &normal);

    // Chart
    bool getChartColor() const;
    void setChartColor(bool color);
    QString getWelcome() const;
    void setWelcome(QString welcome);
    bool getChartType() const;
    void setChartType(bool const &categorized);
    unsigned int getNumericPrecision() const;
    void setNumericPrecision(unsigned int precision);
    unsigned int getNumBins() const;
    void setNumBins(unsigned int bins);
    bool getShowMeanAndStd() const;
    void setShowMeanAndStd(bool show);
    unsigned int getAlphaPrecision() const;
    void setAlphaPrecision(unsigned int precision);
    bool getChartShowRegisteredRemoteOnly() const;
    void setChartShowRegisteredRemoteOnly(bool registeredOnly);
    unsigned int getNumSort() const;
    bool isNumSortByPopular() const;
    bool isNumSortInNumeric() const;
    void setNumSort(unsigned int sort);

    // Course and learning management
    unsigned int getLMSType() const;
    // Read-only for callers: no public setter goes with it.
    QString getLMSWebAddress() const;
    void setLMSWebAddress(QString const &address);
    bool getLMSOnlyRegistered() const;
    void setLMSOnlyRegistered(bool const &registeredOnly);
    unsigned int getLMSAdminWizardIndex() const;
    void setLMSAdminWizardIndex(unsigned int index);
    int getLMSRegStudentsDetails() const;
    void setLMSRegFlags(int const &flags);
    int getLMSRegSeconds() const;
    void setLMSRegSeconds(int const &seconds);
    bool getLMSRegStudentsDrop() const;
    void setLMSRegStudentsDrop(bool const &drop);
    QString getCourseId() const;
    void setCourseId(QString courseId);
    bool getUploadZeroAsZero() const;
    void setUploadZeroAsZero(bool const &zeroAsZero);
    bool getUploadAbsentAsZero() const;
    void setUploadAbsentAsZero(bool const &absentAsZero);
    bool getSkipNationalRegistrationSync() const;
    void setSkipNationalRegistrationSync(bool const &skip);

    // Flags
    unsigned int getBaseFirmwareVersion() const;
    void setBaseFirmwareVersion(unsigned int version);
    QString getLanguage() const;
    void setLanguage(QString const &language);
    bool getShowLanguageSelection() const;
    void setShowLanguageSelection(bool show);
    bool getPreventAppNap() const;
    // The second argument has no default, so callers must pass one even though its name says it is
    // not used.
    void setPreventAppNap(bool prevent, bool unused);
    bool getNetworkCheckDuringPolling() const;
    // Kept only so the course file round-trips; certificate checks never read it.
    bool getIgnoreRegSslError() const;
    void setIgnoreRegSslError(bool const &ignore);
    bool getLongAnswerPolling() const;
    void setLongAnswerPolling(bool const &longAnswer);
    bool getMcPollingOnly() const;
    void setMcPollingOnly(bool const &mcOnly);
    bool getMobileTab() const;
    void setMobileTab(bool const &mobileTab);
    bool getCheckFreqInUse() const;
    void setCheckFreqInUse(bool const &check);
    bool getSelfPacedProgressAlertShow() const;

    // Named values
    QString getCourseName() const;
    QString getSessionName() const;
    void setSessionName(QString const &name);
    void reInit();
    // Static, so the result cannot depend on the name or course held by an instance; keeping it
    // takes a separate setSessionName() call.
    static QString computeSessionName();
    QString getCurrentCoursePath() const;
    bool isSet(QString const &name) const;
    // QByteArray is the type QWidget::saveGeometry() returns and restoreGeometry() accepts, so a
    // window's state needs no conversion.
    QByteArray getGeometry(QString name) const;
    void setGeometry(QString name, QByteArray geometry);
    unsigned int getDefaultGridNumber() const;
    unsigned int getScanFrequenciesTimeOut() const;

    // Defaults, rules and names
    void defaultSettingsValues();
    void defaultGlobalSettingsValues();
    void linking();
    void initialize(int const &key, QString const &name, QRegExp const &rule);
    // Const, so a text can be tried against a key without changing the stored setting.
    bool validate(int key, QString const &text) const;
    QStringList allKeys() const;
    void inspect() const;

    // Settings file
    bool loadConfig(QFile &file);
    // Returns the file's content as text and, being const, leaves the settings alone;
    // savePersistence() is the one that takes a folder and reports success.
    QString exportCSVconfigFile() const;
    bool savePersistence(QString const &coursePath);
    QString exportCSVGlobalConfigFile() const;
    bool saveGlobalPersistence(QString const &coursePath);

public slots:
    void setCurrentCoursePath(QString const &path);
    // Takes no argument, so a signal with any parameters can be connected to it. It returns
    // nothing either; a caller that must know whether the write worked needs the bool of
    // savePersistence().
    void saveToDisk();

    // Has the same two flags in the same order as settingsUpdatedSignal(); keep both lists alike
    // when changing one.
    void settingsUpdated(bool bUpdateWebEnabled, bool bSaveButtonClicked);
    void emitSignalToMoveToolBar();
    void emitCourseNameEditedSignal(QString courseName);

signals:
    // Signals get their bodies from moc; defining one in the source file as well would break the
    // link.
    void settingsUpdatedSignal(bool bUpdateWebEnabled, bool bSaveButtonClicked);
    void resetLocationSignal();
    void onCourseNameEditedSignal(QString courseName);

private:
    using Applier = void (*)(QuorixSettings &, const QString &);

    // Takes the typed value and the text together, so that both forms of a setting can change in
    // one step. A setter that touched only one map would let the getters and the saved file
    // disagree.
    void store(Key key, const QVariant &value, const QString &text);
    QVariant value(Key key) const;
    QString text(Key key) const;
    void parseLine(const QString &line);
    QString settingsFilePath(const QString &coursePath) const;
    static QString csvLine(const QString &name, const QString &text);
    // A plain function pointer cannot carry captured state, which is why an Applier gets the
    // settings object as its first argument. The table can therefore be static and serve every
    // instance.
    static const QMap<int, Applier> &importTable();

    // This helper and the five below take the key as an argument, so one body can serve both the
    // numeric and the alphanumeric setting.
    void helperBaseDisplayNumAlphaIdx(Key const &key, unsigned int index);
    void helperBaseDisplayNumAlphaVal(Key const &key, QString const &text);
    void helperSecNumAlphaIdx(Key const &key, unsigned int index);
    void helperSecNumAlphaVal(Key const &key, unsigned int value);
    void helperTopNumAlphaIdx(Key const &key, unsigned int index);
    void helperTopNumAlphaVal(Key const &key, unsigned int value);

    // The attribute keeps the compiler quiet if no method reads this pointer.
    [[maybe_unused]] QuorixVariables *m_variables;

    // QMap iterates in ascending key order, which matches the order of the file, and unused
    // numbers simply have no entry. Looking up an absent key with value() yields an invalid
    // QVariant, which converts to 0, false or an empty text.
    QMap<int, QVariant> m_values;
    QMap<int, QString> m_texts;
    QMap<int, QRegExp> m_rules;
    QMap<int, QString> m_keyToName;
    // The reverse of m_keyToName, so both must be filled together. Inserting one name for two keys
    // would keep only the later key here.
    QMap<QString, int> m_nameToKey;
    QMap<int, QVariant> m_globalValues;
    QMap<int, QString> m_globalTexts;
    QMap<QString, QString> m_publicValues;
    // Holds QVariant where m_publicValues holds QString, so it can take data that is not text,
    // such as a QByteArray.
    QMap<QString, QVariant> m_privateValues;

    QString m_fileName;
    QString m_folderName;
    // A built-in type without an initializer here, so the constructor has to set it before
    // getScanFrequenciesTimeOut() is called.
    unsigned int m_scanFrequenciesTimeOut;
    QRegExp m_lineRule;
};
