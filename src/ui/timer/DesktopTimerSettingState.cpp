/*
 * Converts the desktop timer's typed properties to and from entries in the settings store. Getters
 * fill the user id into a key template, read the text through one helper and parse it, with a
 * fixed fallback for missing or malformed text. Setters write nothing without a user id and a
 * store; the flags and the time text are also compared with the stored value and skipped when
 * equal. The window position goes its own way: its key has the user id appended, and a saved
 * position passes through the placement validator before it is returned.
 */
#include "ui/timer/DesktopTimerSettingState.h"

#include <QRect>
#include <QVariant>

#include "config/clsSettings.h"
#include "ui/toolbar/clsWindowPlacementValidator.h"
#include "util/qxlog.h"

// readBool upper-cases the stored text before comparing it, so these texts must stay in upper
// case.
const QString DesktopTimerSettingState::TRUE_STRING = QStringLiteral("TRUE");
const QString DesktopTimerSettingState::FALSE_STRING = QStringLiteral("FALSE");
const QString DesktopTimerSettingState::EMPTY_STRING = QString();

// A null store is accepted: getters then give their fallbacks and setters return early. The user
// id is fixed for the object's life, so another user needs another object.
DesktopTimerSettingState::DesktopTimerSettingState(QDialog *parent, clsSettings *settings, QString userId)
    : QDialog(parent)
    , m_settings(settings)
    , m_userId(std::move(userId))
{
}

DesktopTimerSettingState::~DesktopTimerSettingState() = default;

QString DesktopTimerSettingState::key(const QString &keyTemplate) const
{
    // The replacement runs on a copy and covers each marker: "a/:userid:/b" with the id "u1" gives
    // "a/u1/b". An empty id just removes the marker, leaving a key that names no user.
    return QString(keyTemplate).replace(QStringLiteral(":userid:"), m_userId, Qt::CaseSensitive);
}

QString DesktopTimerSettingState::readText(const QString &keyTemplate) const
{
    // Without a store the text is empty, which readInt turns into 0 and readBool into its
    // missingValue.
    return m_settings ? m_settings->getValue(key(keyTemplate), false) : QString();
}

int DesktopTimerSettingState::readInt(const QString &keyTemplate) const
{
    bool ok = false;
    // Empty text, "12x" and a number too large for int all fail to parse and give 0, so callers
    // can't tell these from a stored 0.
    const int value = readText(keyTemplate).toInt(&ok, 10);
    return ok ? value : 0;
}

bool DesktopTimerSettingState::readBool(const QString &keyTemplate, bool missingValue) const
{
    // " true " counts as "TRUE". Once some text is left, missingValue no longer matters: "1" or
    // "YES" reads as false even for a flag that defaults to true.
    const QString text = readText(keyTemplate).trimmed().toUpper();
    if (text.isEmpty())
        return missingValue;
    return text == TRUE_STRING;
}

bool DesktopTimerSettingState::canWrite(const char *operation) const
{
    // The setters dereference m_settings with no check of their own, so each must call this first
    // and return on false.
    if (!m_userId.isEmpty() && m_settings)
        return true;
    qCWarning(qxCategory).noquote() << Q_FUNC_INFO << operation << "deferring a change until userid received";
    return false;
}

QString DesktopTimerSettingState::getTimeSetting() const
{
    return readText(clsSettings::DESKTOPTIMER_TIMESETTING);
}

// Takes one of three routes: top centre while no user is known, centre when nothing is saved,
// otherwise the saved point as adjusted by the validator. The two defaults are worked out for the
// expanded size, whatever the expand state is.
QPoint DesktopTimerSettingState::getWindowPos() const
{
    QWidget *timerWindow = parentWidget();
    const QRect defaultRect(0, 0, EXPANDED_WIDTH, EXPANDED_HEIGHT);
    if (m_userId.isEmpty()) {
        const QPoint pos = clsWindowPlacementValidator::getDefaultPlacement(
            timerWindow, defaultRect, clsWindowPlacementValidator::PLACEMENT_TOP_CENTER, -1);
        qCInfo(qxCategory).noquote() << Q_FUNC_INFO << "No last user: default position" << pos;
        return pos;
    }
    const QString posKey = clsSettings::DESKTOPTIMER_WINODW_POSITION + m_userId;
    qCInfo(qxCategory).noquote() << Q_FUNC_INFO << "Position key:" << posKey;
    // An empty variant converts to (0, 0), so a missing entry, a null store and a stored (0, 0)
    // all take the default branch below.
    const QPoint savedPos = m_settings ? m_settings->getDirectValue(posKey, QVariant()).toPoint() : QPoint();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "savedPos=" << savedPos;
    if (savedPos == QPoint(0, 0)) {
        const QPoint pos = clsWindowPlacementValidator::getDefaultPlacement(
            timerWindow, defaultRect, clsWindowPlacementValidator::PLACEMENT_CENTER, -1);
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "savedPos is Null - no saved position: default position" << pos;
        return pos;
    }
    // The corner opposite the saved point, of the expanded window or of the
    // collapsed anchor.
    const QPoint extent =
        getExpandState() ? QPoint(EXPANDED_WIDTH, EXPANDED_HEIGHT) : QPoint(COLLAPSED_EDGE, COLLAPSED_EDGE);
    // QRect takes its two corners here. A saved point of (100, 50) gives the opposite corner (371,
    // 358) when expanded and (176, 126) when collapsed, so the expand state must be up to date
    // before this method is called.
    const QRect savedRect(savedPos, savedPos + extent);
    return clsWindowPlacementValidator::validatePlacement(timerWindow, savedRect,
                                                          clsWindowPlacementValidator::PLACEMENT_CENTER, true);
}

bool DesktopTimerSettingState::getShowState() const
{
    // The default has to be false because writeFlag stores false as empty text, which reads back
    // as missing. The run and pause states follow the same rule.
    return readBool(clsSettings::DESKTOPTIMER_SHOWSTATE, false);
}

bool DesktopTimerSettingState::getExpandState() const
{
    // Missing means expanded, matching writeDefaultOnFlag, which treats empty text as true. The
    // sound setting pairs up in the same way.
    return readBool(clsSettings::DESKTOPTIMER_EXPANDSTATE, true);
}

bool DesktopTimerSettingState::getRunState() const
{
    return readBool(clsSettings::DESKTOPTIMER_RUNSTATE, false);
}

bool DesktopTimerSettingState::getPauseState() const
{
    return readBool(clsSettings::DESKTOPTIMER_PAUSESTATE, false);
}

bool DesktopTimerSettingState::getSoundSetting() const
{
    return readBool(clsSettings::DESKTOPTIMER_SOUND_SETTING_STATE, true);
}

int DesktopTimerSettingState::getOriginalTimerStartValue() const
{
    return readInt(clsSettings::DESKTOPTIMER_ORIGINAL_TIMER_START_VALUE);
}

int DesktopTimerSettingState::getCurrentTimerStartValue() const
{
    return readInt(clsSettings::DESKTOPTIMER_CURRENT_TIMER_START_VALUE);
}

int DesktopTimerSettingState::getRemainingTimeWhenPaused() const
{
    return readInt(clsSettings::DESKTOPTIMER_REMAININGTIME_WHEN_PAUSED);
}

QDateTime DesktopTimerSettingState::getStartTimeStamp() const
{
    // Empty or malformed text gives an invalid QDateTime, so the caller has to test isValid()
    // before doing arithmetic with it.
    return QDateTime::fromString(readText(clsSettings::DESKTOPTIMER_START_TIMESTAMP), Qt::ISODateWithMs);
}

double DesktopTimerSettingState::getCircualrLoaderProgressWhenPaused() const
{
    bool ok = false;
    const double value = readText(clsSettings::DESKTOPTIMER_CIRCULAR_LOADER_PROGRESS_WHEN_PAUSED).toDouble(&ok);
    return ok ? value : 0.0;
}

void DesktopTimerSettingState::setTimeSetting(const QString timeSetting)
{
    if (!canWrite("setTimeSetting"))
        return;
    const QString saved = getTimeSetting();
    // The comparison is on the exact text, so "0:02:00" and "00:02:00" count as different and
    // cause a write.
    if (saved == timeSetting)
        return;
    qCDebug(qxCategory).noquote()
        << Q_FUNC_INFO
        << QStringLiteral("savedTimerSetting=%1, timerSetting=%2, there is a difference").arg(saved, timeSetting);
    m_settings->setValue(key(clsSettings::DESKTOPTIMER_TIMESETTING), timeSetting, false);
}

void DesktopTimerSettingState::writeFlag(const QString &keyTemplate, bool value, const char *logFormat,
                                         const char *operation)
{
    if (!canWrite(operation))
        return;
    // Missing text reads as false here, so clearing a flag that was never set writes nothing. With
    // "TRUE" stored and value false, the two differ and the empty text replaces it.
    const bool saved = readBool(keyTemplate, false);
    if (saved == value)
        return;
    // logFormat needs the places %1 and %2, for the saved and the new value; both are printed as 0
    // or 1.
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QString::fromLatin1(logFormat).arg(int(saved)).arg(int(value));
    m_settings->setValue(key(keyTemplate), value ? TRUE_STRING : EMPTY_STRING, false);
}

void DesktopTimerSettingState::writeDefaultOnFlag(const QString &keyTemplate, bool value, const char *logFormat,
                                                  const char *operation)
{
    if (!canWrite(operation))
        return;
    const QString savedText = readText(keyTemplate).trimmed().toUpper();
    // Empty text counts as true, the value the getters report for it.
    const bool saved = savedText.isEmpty() || savedText == TRUE_STRING;
    // A missing entry is written even when value equals the default: empty text with value true
    // stores "TRUE", after which the choice is explicit. "FALSE" with value false returns here.
    if (!savedText.isEmpty() && saved == value)
        return;
    // Three places are filled in this order: the saved text, the saved value and the new value.
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QString::fromLatin1(logFormat).arg(savedText).arg(int(saved)).arg(int(value));
    // False needs a text of its own, since empty text would read back as true.
    m_settings->setValue(key(keyTemplate), value ? TRUE_STRING : FALSE_STRING, false);
}

void DesktopTimerSettingState::setShowState(const bool showState)
{
    writeFlag(clsSettings::DESKTOPTIMER_SHOWSTATE, showState, "savedShowState=%1, showState=%2, there is a difference",
              "setShowState");
}

void DesktopTimerSettingState::setRunState(const bool runState)
{
    writeFlag(clsSettings::DESKTOPTIMER_RUNSTATE, runState, "savedRunState=%1, runState=%2, there is a difference",
              "setRunState");
}

void DesktopTimerSettingState::setPauseState(const bool pauseState)
{
    writeFlag(clsSettings::DESKTOPTIMER_PAUSESTATE, pauseState,
              "savedPauseState=%1, pauseState=%2, there is a difference", "setPauseState");
}

void DesktopTimerSettingState::setExpandState(const bool expandState)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "set expand state " << (expandState ? "true" : "false");
    writeDefaultOnFlag(clsSettings::DESKTOPTIMER_EXPANDSTATE, expandState,
                       "savedExpandStateStr=%1, savedExpandState=%2, expandState=%3, there is a difference",
                       "setExpandState");
}

void DesktopTimerSettingState::setSoundSetting(const bool soundSetting)
{
    writeDefaultOnFlag(clsSettings::DESKTOPTIMER_SOUND_SETTING_STATE, soundSetting,
                       "savedSoundSettingStr=%1, savedSoundSetting=%2, soundSetting=%3, there is a difference",
                       "setSoundSetting");
}

void DesktopTimerSettingState::setOriginalTimerStartValue(const int value)
{
    // The start values and the time stamp are written on each call, with no comparison against the
    // stored value.
    if (!canWrite("setOriginalTimerStartValue"))
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QStringLiteral("originalStartValue=%1").arg(value);
    m_settings->setDirectValue(key(clsSettings::DESKTOPTIMER_ORIGINAL_TIMER_START_VALUE), value);
}

void DesktopTimerSettingState::setCurrentTimerStartValue(const int value)
{
    if (!canWrite("setCurrentTimerStartValue"))
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QStringLiteral("currentStartValue=%1").arg(value);
    m_settings->setDirectValue(key(clsSettings::DESKTOPTIMER_CURRENT_TIMER_START_VALUE), value);
}

void DesktopTimerSettingState::setStartTimeStamp(const QDateTime &startTimeStamp)
{
    if (!canWrite("setStartTimeStamp"))
        return;
    // An invalid stamp would turn into empty text, so it is refused and the earlier stamp stays in
    // the store.
    if (!startTimeStamp.isValid()) {
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "time stamp is not valid";
        return;
    }
    const QString text = startTimeStamp.toString(Qt::ISODateWithMs);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QStringLiteral("startTimeStampStr=%1").arg(text);
    m_settings->setDirectValue(key(clsSettings::DESKTOPTIMER_START_TIMESTAMP), text);
}

void DesktopTimerSettingState::setRemainingTimeWhenPaused(const int remainingTime)
{
    if (!canWrite("setRemainingTimeWhenPaused"))
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QStringLiteral("remainingTime=%1").arg(remainingTime);
    // Kept as decimal text, the form that readInt parses.
    m_settings->setValue(key(clsSettings::DESKTOPTIMER_REMAININGTIME_WHEN_PAUSED),
                         QStringLiteral("%1").arg(remainingTime), false);
}

void DesktopTimerSettingState::setCircualrLoaderProgressWhenPaused(const double progress)
{
    if (!canWrite("setCircualrLoaderProgressWhenPaused"))
        return;
    // Six significant digits are kept, so 0.123456789 is stored as "0.123457" and reads back
    // rounded.
    const QString text = QString::number(progress, 'g', 6);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QStringLiteral("progress=%1").arg(text);
    m_settings->setValue(key(clsSettings::DESKTOPTIMER_CIRCULAR_LOADER_PROGRESS_WHEN_PAUSED), text, false);
}

void DesktopTimerSettingState::setWindowPos(const QPoint pos)
{
    // The same condition as in canWrite, with a message of its own.
    if (m_userId.isEmpty() || !m_settings) {
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "Failing to save, no userid";
        return;
    }
    // This key must be built exactly as in getWindowPos, by appending the id and not through
    // key(), or the saved position would not be found again.
    const QString posKey = clsSettings::DESKTOPTIMER_WINODW_POSITION + m_userId;
    qCInfo(qxCategory).noquote() << Q_FUNC_INFO << QStringLiteral("Position key=%1, pos=").arg(posKey) << pos;
    m_settings->setDirectValue(posKey, pos);
}
