#include "ui/hiddensettings/dlgEasterEgg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

struct dlgEasterEgg::Form
{
    QButtonGroup *buttonGroup = nullptr;
    QCheckBox *testUpdates = nullptr;
    QCheckBox *isRequired = nullptr;
    QLineEdit *updateVersion = nullptr;
    QLabel *versionLabel = nullptr;
};

namespace {

// The server-set buttons, top to bottom. The uncheckable ones get negative
// identifiers of their own: the group's automatic ones would count down from
// the smallest given so far and could repeat localhost's 0.
const struct
{
    const char *objectName;
    const char *text;
    int id;
} kEasterEggServerButtons[] = {
    {"radioButtonDev", QT_TRANSLATE_NOOP("dlgEasterEgg", "Development"), 2},
    {"radioButtonQA", QT_TRANSLATE_NOOP("dlgEasterEgg", "QA"), 1},
    {"radioButtonTest1", QT_TRANSLATE_NOOP("dlgEasterEgg", "Test1"), -2},
    {"radioButtonTest2", QT_TRANSLATE_NOOP("dlgEasterEgg", "Test2"), -3},
    {"radioButtonProd", QT_TRANSLATE_NOOP("dlgEasterEgg", "Production"), 4},
    {"radioButtonLocalHost", QT_TRANSLATE_NOOP("dlgEasterEgg", "localhost"), 0},
    {"radioButtonBeta", QT_TRANSLATE_NOOP("dlgEasterEgg", "Beta"), 3},
    {"radioButtonCustom", QT_TRANSLATE_NOOP("dlgEasterEgg", "Custom"), -4},
};

template <typename W>
W *namedEasterEggWidget(const char *objectName, W *widget)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

QSpacerItem *horizontalEasterEggSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

dlgEasterEgg::dlgEasterEgg(QWidget *parent)
    : QWidget(parent)
    , form(new Form)
{
    setObjectName(QStringLiteral("dlgEasterEgg"));
    setWindowTitle(tr("Hidden Settings"));
    setWindowModality(Qt::ApplicationModal);
    resize(508, 440);

    auto *verticalLayout2 = namedEasterEggWidget("verticalLayout_2", new QVBoxLayout(this));

    // The column of server-set buttons, centred.
    auto *horizontalLayout3 = namedEasterEggWidget("horizontalLayout_3", new QHBoxLayout);
    auto *buttonColumn = namedEasterEggWidget("verticalLayout", new QVBoxLayout);
    form->buttonGroup = namedEasterEggWidget("buttonGroup", new QButtonGroup(this));
    form->buttonGroup->setExclusive(true);
    for (const auto &b : kEasterEggServerButtons) {
        auto *button = namedEasterEggWidget(b.objectName, new QRadioButton(tr(b.text), this));
        form->buttonGroup->addButton(button, b.id);
        if (b.id < 0)
            button->setCheckable(false);
        buttonColumn->addWidget(button);
    }
    horizontalLayout3->addItem(horizontalEasterEggSpacer());
    horizontalLayout3->addLayout(buttonColumn);
    horizontalLayout3->addItem(horizontalEasterEggSpacer());
    verticalLayout2->addLayout(horizontalLayout3);

    // The custom server path, not in use.
    auto *horizontalLayout2 = namedEasterEggWidget("horizontalLayout_2", new QHBoxLayout);
    horizontalLayout2->addWidget(namedEasterEggWidget("label", new QLabel(tr("Custom Server Path:"), this)));
    auto *customPath = namedEasterEggWidget("lineEdit", new QLineEdit(this));
    customPath->setEnabled(false);
    horizontalLayout2->addWidget(customPath);
    verticalLayout2->addLayout(horizontalLayout2);

    // The update-test values and the switches not in use.
    auto *grid = namedEasterEggWidget("gridLayout", new QGridLayout);
    form->testUpdates = namedEasterEggWidget("testUpdates", new QCheckBox(tr("Test Updates"), this));
    grid->addWidget(form->testUpdates, 0, 0);
    grid->addWidget(namedEasterEggWidget("updateVersionLabel", new QLabel(tr("Update Version:"), this)), 0, 1);
    form->updateVersion = namedEasterEggWidget("updateVersion", new QLineEdit(this));
    grid->addWidget(form->updateVersion, 0, 2);
    form->isRequired = namedEasterEggWidget("isRequired", new QCheckBox(tr("Is Required"), this));
    grid->addWidget(form->isRequired, 1, 0);
    grid->addWidget(namedEasterEggWidget("label_3", new QLabel(tr("Ignored Version:"), this)), 1, 1);
    auto *ignoredVersion = namedEasterEggWidget("lineEdit_3", new QLineEdit(this));
    ignoredVersion->setEnabled(false);
    grid->addWidget(ignoredVersion, 1, 2);
    form->versionLabel = namedEasterEggWidget("versionLabel", new QLabel(tr("This app's version:"), this));
    grid->addWidget(form->versionLabel, 2, 1, 1, 2);
    grid->addWidget(namedEasterEggWidget("label_5", new QLabel(this)), 3, 1);
    const struct
    {
        const char *objectName;
        QString text;
    } unusedSwitches[] = {
        {"checkBox_3", tr("Test LMS grade push sync request failure")},
        {"checkBox_4", tr("Test check scores status request failure")},
        {"checkBox_5", tr("Test Fail Network request once")},
    };
    int row = 4;
    for (const auto &s : unusedSwitches) {
        auto *box = namedEasterEggWidget(s.objectName, new QCheckBox(s.text, this));
        box->setEnabled(false);
        grid->addWidget(box, row++, 0, 1, 3);
    }
    verticalLayout2->addLayout(grid);

    verticalLayout2->addItem(new QSpacerItem(20, 11, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *horizontalLayout = namedEasterEggWidget("horizontalLayout", new QHBoxLayout);
    horizontalLayout->addItem(horizontalEasterEggSpacer());
    verticalLayout2->addLayout(horizontalLayout);

    setStyleSheet(QStringLiteral("QWidget { background:#ffffff; color: black;}"));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint));

    form->testUpdates->setChecked(false);
    form->isRequired->setChecked(false);
    form->updateVersion->clear();
}

dlgEasterEgg::~dlgEasterEgg()
{
    delete form;
}

void dlgEasterEgg::reset()
{
    if (QAbstractButton *button = form->buttonGroup->button(m_branchVal))
        button->setChecked(true);
    form->versionLabel->setText(tr("This app's version:") + m_version);
}

void dlgEasterEgg::closeEvent(QCloseEvent *event)
{
    const int chosen = form->buttonGroup->checkedId();
    const bool changed = chosen != m_branchVal;
    if (changed)
        m_branchVal = chosen;
    m_testUpdates = form->testUpdates->isChecked();
    m_isRequired = form->isRequired->isChecked();
    m_updateVersion = form->updateVersion->text();
    emit onDlgEasterEggClose(changed);
    QWidget::closeEvent(event);
}
