#include "checkforupdate/UpToDate.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "config/QuorixVariables.h"
#include "util/qxlog.h"

UpToDate::UpToDate(IMainWindow *mainWindow, QuorixVariables *variables, QWidget *parent)
    : QWidget(parent)
    , m_mainWindow(mainWindow)
    , m_variables(variables)
{
    setupForm();
    setWindowTitle(tr("Software Update"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);

    m_icon->setPixmap(QPixmap(QStringLiteral(":/resources/images/update_icon.png")));
    m_heading->setText(tr("You're up-to-date!"));
    m_description->setText(defaultDescription());

    m_okButton->setDefault(true);
    m_okButton->setFocus();
    connect(m_okButton, &QPushButton::clicked, this, &UpToDate::handleOkClicked);
}

UpToDate::~UpToDate() = default;

void UpToDate::setupForm()
{
    setObjectName(QStringLiteral("UpToDate"));
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(tr("Form"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    row->addWidget(m_icon);

    auto *texts = new QVBoxLayout();
    texts->setObjectName(QStringLiteral("verticalLayout"));
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    QFont bold = m_heading->font();
    bold.setWeight(QFont::Bold);
    m_heading->setFont(bold);
    texts->addWidget(m_heading);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setWordWrap(true);
    m_description->setText(tr("Quorix Duruv is currently the newest version available."));
    texts->addWidget(m_description);
    row->addLayout(texts);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(row);

    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    buttons->addWidget(m_okButton);
    outer->addLayout(buttons);
}

QString UpToDate::defaultDescription() const
{
    return tr("Quorix Duruv %1 is currently the newest version available.").arg(m_variables->VersionNumber);
}

void UpToDate::showUI(const QString &heading, const QString &description)
{
    qCDebug(qxCategory) << "UpToDate::showUI size=" << size();
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    m_heading->setText(heading.isEmpty() ? tr("You're up-to-date!") : heading);
    m_description->setText(description.isEmpty() ? defaultDescription() : description);
    show();
}

void UpToDate::handleOkClicked(bool checked)
{
    Q_UNUSED(checked)
    hide();
}
