#include "checkforupdate/NoConnection.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "api/clsVellConnectionManager.h"
#include "implementations/IDesignStyle.h"
#include "ui/mainwindow/clsVellSplash.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

NoConnection::NoConnection(clsVellSplash *splash, IDesignStyle *designStyle, QWidget *parent)
    : QWidget(parent)
    , m_splash(splash)
    , m_designStyle(designStyle)
{
    setupForm();
    // Only the close button stays.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    connect(m_tryAgainButton, &QPushButton::clicked, this, &NoConnection::handleTryAgainClicked);
}

NoConnection::~NoConnection() = default;

void NoConnection::setVisible(bool visible)
{
    if (visible)
        applyLook();
    QWidget::setVisible(visible);
}

// The style and pictures are put on at the first show: start-up builds this
// window before the main window's first paint, and most runs never show it.
void NoConnection::applyLook()
{
    if (m_lookApplied)
        return;
    m_lookApplied = true;
    if (m_designStyle)
        setStyleSheet(m_designStyle->getNoConnectionStyleSheet());

    const QPixmap background = QPixmap(QStringLiteral(":/resources/images/noconnection_bg.png"))
                                   .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setBrush(group, QPalette::Window, QBrush(background));
    setPalette(pal);

    m_icon->setPixmap(QPixmap(QStringLiteral(":/resources/images/noconnection.png")));
    m_icon->setScaledContents(true);
}

void NoConnection::setupForm()
{
    setObjectName(QStringLiteral("NoConnection"));
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    setWindowTitle(tr("Quorix Duruv"));

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setGeometry(213, 61, 115, 81);
    m_icon->setText(tr("icon"));

    m_couldntLabel = new QLabel(this);
    m_couldntLabel->setObjectName(QStringLiteral("couldntLabel"));
    m_couldntLabel->setGeometry(114, 170, 320, 34);
    QFont normal = m_couldntLabel->font();
    normal.setWeight(QFont::Normal);
    m_couldntLabel->setFont(normal);
    m_couldntLabel->setAlignment(Qt::AlignCenter);
    m_couldntLabel->setText(tr("Couldn't connect to Quorix"));

    m_pleaseLabel = new QLabel(this);
    m_pleaseLabel->setObjectName(QStringLiteral("pleaseLabel"));
    m_pleaseLabel->setGeometry(134, 203, 278, 19);
    m_pleaseLabel->setAlignment(Qt::AlignCenter);
    m_pleaseLabel->setText(tr("Please check your internet connection"));

    m_tryAgainButton = new QPushButton(this);
    m_tryAgainButton->setObjectName(QStringLiteral("tryAgainPushButton"));
    m_tryAgainButton->setGeometry(224, 240, 100, 36);
    m_tryAgainButton->setText(tr("Try Again"));
}

void NoConnection::showUI(IMainWindow *mainWindow, QuorixVariables *variables, AppSettings *appSettings,
                          bool isUpdateCheck, bool isWebView)
{
    qCDebug(qxCategory) << "NoConnection::showUI size=" << size();
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    m_mainWindow = mainWindow;
    m_variables = variables;
    m_appSettings = appSettings;
    m_isUpdateCheck = isUpdateCheck;
    m_isWebView = isWebView;
    m_closed = false;
    show();
    // The splash waits for this window to be exposed; asked before the show,
    // it would close after a second with nothing on screen in its place.
    if (m_splash)
        m_splash->finish(this);
}

void NoConnection::enableTryAgainButton()
{
    m_tryAgainButton->setEnabled(true);
}

void NoConnection::sendClosedSignal()
{
    emit on_closed();
}

void NoConnection::handleTryAgainClicked()
{
    if (m_isWebView) {
        m_tryAgainButton->setEnabled(false);
        if (m_mainWindow)
            m_mainWindow->loadWebViewWithInitialUrl();
        return;
    }
    if (!m_isUpdateCheck)
        return;
    // Without the main window's REST core there is nothing to retry with.
    clsVellConnectionManager *core = ICloudMainWindow::connectionManagerOf(m_mainWindow);
    if (!core) {
        qCDebug(qxCategory) << "NoConnection: no connection manager for the update check";
        return;
    }

    m_tryAgainButton->setEnabled(false);
    const IMainWindow::UpdateTestValues test = m_mainWindow->updateTestValues();
    QString caption;
    QString description;
    // The check runs events while it waits: the user may close this window
    // (quitting the application) and the window may be deleted meanwhile.
    const QPointer<NoConnection> alive(this);
    const int result = core->handleRequestUpdateInfo(m_variables, m_appSettings, test.testUpdates, test.isRequired,
                                                     test.updateVersion, caption, description, false);
    if (!alive) {
        qCDebug(qxCategory) << "NoConnection: window gone before the update check answered";
        return;
    }
    if (m_closed) {
        qCDebug(qxCategory) << "NoConnection: closed before the update check answered, answer ignored";
        m_tryAgainButton->setEnabled(true);
        return;
    }
    if (result == -1) {
        m_tryAgainButton->setEnabled(true);
        qCDebug(qxCategory) << "There is still connection error with software update server";
        return;
    }
    m_mainWindow->m_updateState = result;
    sendClosedSignal();
    hide();
}

void NoConnection::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    m_closed = true;
    if (m_mainWindow)
        m_mainWindow->handleCloseApplication();
}
