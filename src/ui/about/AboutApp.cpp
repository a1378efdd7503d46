#include "ui/about/AboutApp.h"

#include <QBrush>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QKeySequence>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSvgWidget>

#include "config/QuorixVariables.h"
#include "implementations/IDesignStyle.h"
#include "ui/customcontrols/WindowCloseCorner.h"
#include "util/qxlog.h"

const QString AboutApp::COPYRIGHT = QStringLiteral("\u00A9 2011-%1 Quorix Learning. All rights reserved.");
const QString AboutApp::PRIVACY_NOTICE_URL = QStringLiteral("https://www.quorix.example/legal/privacy-notice");
const QString AboutApp::TERMS_OF_USE_URL = QStringLiteral("https://www.quorix.example/legal/terms-of-use");
const QString AboutApp::SUPPORT_URL = QStringLiteral("https://www.quorix.example/support");
const QString AboutApp::CREDITS_URL = QStringLiteral("https://www.quorix.example/legal/credits");
const QString AboutApp::PRIVACY_NOTICE_UI_TEXT = QStringLiteral("Privacy Notice");
const QString AboutApp::TERMS_OF_USE_UI_TEXT = QStringLiteral("Terms of Use");
const QString AboutApp::SUPPORT_UI_TEXT = QStringLiteral("Support");
const QString AboutApp::CREDITS_UI_TEXT = QStringLiteral("Credits");

namespace {
const QString kAboutLogoResource = QStringLiteral(":/resources/images/about_logo.svg");
const QString kAboutBackgroundResource = QStringLiteral(":/resources/images/about_bg.svg");
const QString kAboutBlackLabelStyle = QStringLiteral("QLabel {color: #000000;}");
} // namespace

// The six labels, laid out by position as a designer form without layouts.
struct AboutApp::Form
{
    QLabel *copyright = nullptr;
    QLabel *privacy = nullptr;
    QLabel *terms = nullptr;
    QLabel *support = nullptr;
    QLabel *credits = nullptr;
    QLabel *version = nullptr;
};

AboutApp::AboutApp(IDesignStyle *designStyle, QuorixVariables *appVariables, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Form>())
    , m_designStyle(designStyle)
    , m_appVariables(appVariables)
{
    m_logo = new QSvgWidget(kAboutLogoResource, this);
    m_logo->setObjectName(QStringLiteral("logo"));
    // Natural size of the picture; the widget would otherwise take none.
    m_logo->resize(m_logo->sizeHint());

    setupForm();

    // Only the close button stays in the title bar.
    Qt::WindowFlags flags = windowFlags() | Qt::CustomizeWindowHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint
               | Qt::WindowContextHelpButtonHint);
    setWindowFlags(flags);

    if (m_designStyle)
        setStyleSheet(m_designStyle->getAboutAppStyleSheet());

    applyBackground();
    fillTexts();

    setFixedSize(size());
    WindowCloseCorner::attach(this);
}

void AboutApp::showOver(QWidget *anchor)
{
    if (!m_placed && anchor) {
        QRect area = anchor->isVisible() ? anchor->frameGeometry() : QRect();
        if (area.isEmpty() && anchor->screen())
            area = anchor->screen()->availableGeometry();
        if (!area.isEmpty()) {
            move(area.center() - QPoint(width() / 2, height() / 2));
            m_placed = true;
        }
    }
    show();
    // Over the main window and with the keyboard, also where no window
    // manager stacks and focuses a window it maps.
    raise();
    activateWindow();
}

AboutApp::~AboutApp()
{
    qCDebug(qxCategory) << "~AboutApp"
                        << "begin";
    ui.reset();
    qCDebug(qxCategory) << "~AboutApp"
                        << "ended";
}

void AboutApp::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AboutApp"));
    resize(BOX_WIDTH, BOX_HEIGHT);

    const auto makeLabel = [this](const char *name, int x, int y, int w, int h) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(x, y, w, h);
        return label;
    };
    ui->copyright = makeLabel("copyright", 30, 290, 321, 22);
    ui->copyright->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    ui->privacy = makeLabel("privacy", 30, 250, 104, 20);
    ui->terms = makeLabel("terms", 150, 250, 91, 20);
    ui->support = makeLabel("support", 260, 250, 59, 20);
    ui->credits = makeLabel("credits", 330, 250, 59, 20);
    for (QLabel *link : {ui->privacy, ui->terms, ui->support, ui->credits})
        link->setOpenExternalLinks(true);
    ui->version = makeLabel("version", 160, 170, 181, 16);
}

void AboutApp::applyBackground()
{
    const QPixmap background =
        QPixmap(kAboutBackgroundResource).scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(background));
    setPalette(pal);
}

void AboutApp::fillTexts()
{
    const QString displayName = m_appVariables ? m_appVariables->ApplicationDisplayName : QString();
    const QString version = m_appVariables ? m_appVariables->versionString : QString();
    const QString build = m_appVariables ? m_appVariables->BuildNumber : QString();
    const QString year = m_appVariables ? m_appVariables->ReleaseYear : QString();

    setWindowTitle(tr("About %1").arg(displayName));

    m_logo->move(35, 100);
    m_logo->raise();

    ui->version->setText(tr("Version %1.%2").arg(version, build));
    ui->version->setStyleSheet(kAboutBlackLabelStyle);

    if (m_appVariables) {
        qCDebug(qxCategory).noquote()
            << QStringLiteral("%1.%2, Version %3.%4").arg(displayName, m_appVariables->PlatformName, version, build);
        qCDebug(qxCategory).noquote() << m_appVariables->ApplicationMarketURL;
        qCDebug(qxCategory).noquote() << m_appVariables->ApplicationDomainURL;
    }

    ui->copyright->setText(COPYRIGHT.arg(year));

    const struct
    {
        QLabel *label;
        const QString &url;
        const QString &text;
    } links[] = {
        {ui->privacy, PRIVACY_NOTICE_URL, PRIVACY_NOTICE_UI_TEXT},
        {ui->terms, TERMS_OF_USE_URL, TERMS_OF_USE_UI_TEXT},
        {ui->support, SUPPORT_URL, SUPPORT_UI_TEXT},
        {ui->credits, CREDITS_URL, CREDITS_UI_TEXT},
    };
    for (const auto &link : links)
        link.label->setText(tr("<a href='%1' style='color: #1565C0;'>%2</a>").arg(link.url, link.text));

    ui->copyright->setStyleSheet(kAboutBlackLabelStyle);
}

void AboutApp::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory) << "closeEvent"
                        << "begin";
    hide();
    if (globalApplicationQuit) {
        event->accept();
        qCDebug(qxCategory) << "pVarEvent->accept()";
    } else {
        // Kept alive for the next about command.
        event->ignore();
    }
    qCDebug(qxCategory) << "closeEvent"
                        << "ended";
}

void AboutApp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
