/*
 * Holds the update-failure dialog together with the form builder and web site opener that the
 * restore-failure dialog also calls. A dialog creates its labels, passes them to
 * buildUpdateFailForm and adds its own buttons to the box it gets back. The role given to a button
 * decides whether a click accepts or rejects, so no button needs its own closing code.
 */
#include "checkforupdate/UpdateFailWarning.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include "config/QuorixVariables.h"
#include "util/qxlog.h"

// Both labels must be non-null. Word wrap is set here for textLabel only; a caller with a long
// bold sentence sets it on boldLabel itself.
QDialogButtonBox *buildUpdateFailForm(QDialog *dialog, const QString &objectName, const QString &title,
                                      QLabel *boldLabel, QLabel *textLabel)
{
    dialog->setObjectName(objectName);
    dialog->resize(400, 200);
    // Equal minimum and maximum sizes fix the dialog at 400 by 200, so a longer text has to wrap.
    dialog->setMinimumSize(400, 200);
    dialog->setMaximumSize(400, 200);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::ApplicationModal);

    auto *layout = new QVBoxLayout(dialog);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    // Changing a copy of the label's own font keeps its family and size, and only the weight
    // differs.
    QFont bold = boldLabel->font();
    bold.setWeight(QFont::Bold);
    boldLabel->setFont(bold);
    layout->addWidget(boldLabel);

    textLabel->setWordWrap(true);
    layout->addWidget(textLabel);

    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::NoButton);
    layout->addWidget(buttonBox);

    // These connections work by role, so buttons the caller adds after this function returns are
    // covered as well.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttonBox;
}

void openUpdateFailProductSite(const QDialog *dialog, const QuorixVariables *variables)
{
    qCDebug(qxCategory).noquote() << dialog->objectName() << "opens" << variables->ApplicationMarketURL;
    QDesktopServices::openUrl(QUrl(variables->ApplicationMarketURL));
}

UpdateFailWarning::UpdateFailWarning(QuorixVariables *variables, QWidget *parent)
    : QDialog(parent)
    , m_variables(variables)
{
    auto *boldLabel = new QLabel(tr("An error occurred during the update process."), this);
    boldLabel->setObjectName(QStringLiteral("label_warnBold"));
    auto *textLabel =
        new QLabel(tr("You can choose to try again to update, cancel updating, or quit and download %1 manually.")
                       .arg(m_variables->ApplicationName),
                   this);
    textLabel->setObjectName(QStringLiteral("label_warn"));

    QDialogButtonBox *buttonBox =
        buildUpdateFailForm(this, QStringLiteral("UpdateFailWarning"), tr("Update error"), boldLabel, textLabel);
    buttonBox->addButton(tr("Try Again"), QDialogButtonBox::AcceptRole);
    // Cancel and Download Manually both end in reject, so the dialog result alone does not tell
    // them apart; only the download button also opens the site.
    buttonBox->addButton(QDialogButtonBox::Cancel);
    QPushButton *download = buttonBox->addButton(tr("Download Manually"), QDialogButtonBox::RejectRole);
    connect(download, &QPushButton::clicked, this, &UpdateFailWarning::openQuorixSlot);
}

UpdateFailWarning::~UpdateFailWarning() = default;

void UpdateFailWarning::openQuorixSlot()
{
    openUpdateFailProductSite(this, m_variables);
}
