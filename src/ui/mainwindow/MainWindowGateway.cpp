// What the window writes into the web page's address about the USB base
// station, a frequency check's outcome, the display and the application
// version; and the frequency check the page asks for.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsFragmentPackedUrl.h"
#include "config/QuorixVariables.h"
#include "implementations/Controller.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "util/qxlog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTime>
#include <QWebEngineView>

namespace {

// Removes the first item of that name, then appends it with the new value.
void replaceBridgeItem(clsFragmentPackedUrl &packed, const QString &name, const QString &value)
{
    packed.removeNormalizedQueryItem(name);
    packed.m_query.addQueryItem(name, value);
}

void removeAllBridgeItems(clsFragmentPackedUrl &packed, const QString &name)
{
    packed.m_query.removeAllQueryItems(name);
}

// The window's items go only into the web application's documents: a page of
// another host (a sign-in page, a link it followed) gets nothing, and nothing
// is loaded over it. The items wait for the web application's next address.
bool bridgeShowsWebApplication(const MainWindow &window, const char *writer)
{
    if (window.isWebApplicationAddress(window.m_lastUrl))
        return true;
    qCDebug(qxCategory).noquote() << writer << "not written, the page shown is not the web application's:"
                                  << window.m_lastUrl.host();
    return false;
}

} // namespace

void MainWindow::loadBridgeUrl(clsFragmentPackedUrl &packed)
{
    if (!bridgeShowsWebApplication(*this, "loadBridgeUrl"))
        return;
    const QUrl rebuilt = packed.getRebuilt();
    // Loading the address the page already has reloads the page: a pick the
    // page is making at that moment (it clears the last course, then names
    // the new one) is lost with it.
    if (rebuilt.toString(QUrl::FullyDecoded) == m_lastUrl.toString(QUrl::FullyDecoded)) {
        qCDebug(qxCategory).noquote() << "the page's address already holds the items:"
                                      << webUrlForLog(rebuilt.toString());
        return;
    }
    if (ui && ui->webEngineView)
        ui->webEngineView->setUrl(rebuilt);
    qCDebug(qxCategory).noquote()
        << QStringLiteral("ui->webEngineView->setUrl(%1) at ").arg(webUrlForLog(rebuilt.toString()))
               + QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

void MainWindow::setUsbBaseIndicatorAndDisplayResolution()
{
    setUsbBaseIndicatorAndDisplayResolution(false);
}

void MainWindow::setUsbBaseIndicatorAndDisplayResolution(bool baseDetectionChanged)
{
    // One address for both parts: a second load carries the items of the first.
    clsFragmentPackedUrl packed(m_lastUrl);
    writeBaseItems(packed, baseDetectionChanged,
                   "setUsbBaseIndicatorAndDisplayResolution:", "setUsbBaseIndicatorAndDisplayResolution");
    writeDisplayItems(packed, true, "setUsbBaseIndicatorAndDisplayResolution");
}

void MainWindow::setUsbBaseIndicator()
{
    setUsbBaseIndicator(false);
}

void MainWindow::setUsbBaseIndicator(bool baseDetectionChanged)
{
    clsFragmentPackedUrl packed(m_lastUrl);
    writeBaseItems(packed, baseDetectionChanged, "setBaseIndicator:", "setUsbBaseIndicator");
}

void MainWindow::setDisplayResolution()
{
    clsFragmentPackedUrl packed(m_lastUrl);
    writeDisplayItems(packed, false, "setDisplayResolution");
}

// The base items, shared with the combined writer: once a page other than
// sign-in shows (or the base detection changed after the frequency check).
void MainWindow::writeBaseItems(clsFragmentPackedUrl &packed, bool baseDetectionChanged, const char *decisionName,
                                const char *otherName)
{
    const QString title = m_screenTitle;
    if (isCoursesListPageTitle(title))
        ++m_coursesDisplayedCount;

    const bool baseRuns = (!title.isEmpty() && !title.contains(QLatin1String("Sign In"), Qt::CaseInsensitive))
                          || (m_frequenciesChecked && baseDetectionChanged);
    qCDebug(qxCategory).noquote() << decisionName << (baseRuns ? "true" : "false") << "title:" << title;
    qCDebug(qxCategory).noquote() << decisionName << "url:" << webUrlForLog(m_lastUrl.toString());
    if (!baseRuns || !bridgeShowsWebApplication(*this, otherName))
        return;

    const bool indicatorAlreadySent = m_baseIndicatorSent;
    if (!indicatorAlreadySent) {
        removeAllBridgeItems(packed, LOGIN_PROPERTY_NAME_ACCESS_TOKEN);
        m_baseIndicatorSent = true;
        if (m_isUsbBaseConnected) {
            replaceBridgeItem(packed, BASE_PROPERTY_NAME_CONNECTED, BASE_PROPERTY_NAME_CONNECTED_VALUE);
            qCDebug(qxCategory) << otherName << "usb CONNECTED";
        } else {
            replaceBridgeItem(packed, BASE_PROPERTY_NAME_CONNECTED, BASE_PROPERTY_NAME_NOT_CONNECTED_VALUE);
            qCDebug(qxCategory) << otherName << "usb not connected";
        }
    }

    appendFirmwareVersionItem(packed);

    if ((m_isUsbBaseConnected || !indicatorAlreadySent) && !m_baseUrlSent) {
        qCDebug(qxCategory).noquote() << otherName << webUrlForLog(m_lastUrl.toString())
                                      << "rebuilt:" << webUrlForLog(packed.getRebuilt().toString());
        m_baseUrlSent = true;
        loadBridgeUrl(packed);
    }
}

// Removes the first version item; a connected base gets its current one.
void MainWindow::appendFirmwareVersionItem(clsFragmentPackedUrl &packed)
{
    packed.removeNormalizedQueryItem(BASE_PROPERTY_NAME_FIRMWARE_VERSION);
    if (!m_isUsbBaseConnected)
        return;
    m_baseFirmwareVersion = m_baseController ? m_baseController->getBaseFirmwareVersionString() : QString();
    packed.m_query.addQueryItem(BASE_PROPERTY_NAME_FIRMWARE_VERSION, m_baseFirmwareVersion);
}

// The display (and version) items, once until the flag is cleared.
void MainWindow::writeDisplayItems(clsFragmentPackedUrl &packed, bool withVersion, const char *logName)
{
    if (m_displayInfoSent || !bridgeShowsWebApplication(*this, logName))
        return;
    removeAllBridgeItems(packed, LOGIN_PROPERTY_NAME_ACCESS_TOKEN);
    m_displayInfoSent = true;

    int width = DEFAULT_DISPLAY_WIDTH;
    int height = DEFAULT_DISPLAY_HEIGHT;
    getDisplayResolution(width, height);
    replaceBridgeItem(packed, DISPLAY_PROPERTY_NAME_RESOLUTION_WIDTH, QString::number(width));
    replaceBridgeItem(packed, DISPLAY_PROPERTY_NAME_RESOLUTION_HEIGHT, QString::number(height));
    qCDebug(qxCategory).noquote() << logName << "Display Resolution: " << width << "x" << height;

    if (withVersion) {
        const QString version = m_appVariables ? m_appVariables->versionString : QString();
        removeAllBridgeItems(packed, APP_PROPERTY_VERSION);
        packed.m_query.addQueryItem(APP_PROPERTY_VERSION, version);
        qCDebug(qxCategory).noquote() << logName << "App version for URL: " << version;
    }

    qCDebug(qxCategory).noquote() << logName << webUrlForLog(m_lastUrl.toString())
                                  << "rebuilt:" << webUrlForLog(packed.getRebuilt().toString());
    loadBridgeUrl(packed);
}

void MainWindow::getDisplayResolution(int &width, int &height)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int found = screens.indexOf(screen());
    const int screenNumber = found < 0 ? 0 : found;
    qCDebug(qxCategory) << "getDisplayResolution() screenNumber=" << screenNumber;
    if (screens.isEmpty())
        return;
    const QRect screenRect = screens.at(screenNumber)->geometry();
    qCDebug(qxCategory) << "screenRect=" << screenRect;
    width = screenRect.width();
    height = screenRect.height();
}

void MainWindow::setScanStatus(unsigned int status)
{
    m_scanStatus = status;
    m_baseUrlSent = false;
    if (status == 4) {
        handleScanConflicts(false);
        emit riskRefusedSignal();
    } else if (status == 5) {
        handleScanConflicts(true);
        emit riskRefusedSignal();
    }
}

unsigned int MainWindow::getScanStatus() const
{
    return m_scanStatus;
}

void MainWindow::handleScanConflicts(bool conflictFound)
{
    if (m_baseUrlSent || !bridgeShowsWebApplication(*this, "handleScanConflicts"))
        return;
    clsFragmentPackedUrl packed(m_lastUrl);
    // The page token never goes back to the page.
    removeAllBridgeItems(packed, LOGIN_PROPERTY_NAME_ACCESS_TOKEN);
    replaceBridgeItem(packed, BASE_PROPERTY_NAME_SCAN_FREQUENCY,
                      conflictFound ? BASE_PROPERTY_NAME_SCAN_FREQUENCY_CONFLICT_FOUND_VALUE
                                    : BASE_PROPERTY_NAME_SCAN_FREQUENCY_SKIP_VALUE);
    appendFirmwareVersionItem(packed);
    qCDebug(qxCategory).noquote() << "handleScanConflicts"
                                  << "url set:" << webUrlForLog(packed.getRebuilt().toString());
    m_baseUrlSent = true;
    loadBridgeUrl(packed);
}

void MainWindow::scanFrequency(char letter1, char letter2)
{
    if (m_baseController)
        m_baseController->updateFrequencySettings(letter1, letter2);
    emit scanNeededSignal();
}

char MainWindow::getConvertFrequencyToChar(QString frequency)
{
    const QString letter = frequency.trimmed().toUpper();
    if (letter.size() == 1 && letter.at(0) >= QLatin1Char('A') && letter.at(0) <= QLatin1Char('D'))
        return letter.at(0).toLatin1();
    return 0;
}

void MainWindow::setBaseFirmwareVersion(const QString &version)
{
    m_baseFirmwareVersion = version;
}

QString MainWindow::getBaseFirmwareVersion() const
{
    return m_baseFirmwareVersion;
}
