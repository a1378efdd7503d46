/*
 * Builds the modal dialog shown when restoring the previous version has failed. The constructor
 * makes the two labels and hands them to buildUpdateFailForm, which lays them out and returns a
 * button box already wired to accept and reject. The dialog result then carries the choice:
 * accepted means try the restore again, rejected means leave it.
 */
#include "checkforupdate/UpdateFailCritical.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "checkforupdate/UpdateFailWarning.h"
#include "config/QuorixVariables.h"

// variables is read here and again on a click, without a null test, so it must be non-null and
// outlive the dialog.
UpdateFailCritical::UpdateFailCritical(QuorixVariables *variables, QWidget *parent)
    : QDialog(parent)
    , m_variables(variables)
{
    auto *boldLabel = new QLabel(
        tr("An error occurred while restoring %1 to a previous version.").arg(m_variables->ApplicationName), this);
    boldLabel->setObjectName(QStringLiteral("label_failBold"));
    boldLabel->setWordWrap(true);

    const QString link =
        QStringLiteral("<a href='%1'>%2</a>").arg(m_variables->ApplicationMarketURL, m_variables->ApplicationDomainURL);
    auto *textLabel = new QLabel(tr("You can choose to try restore again or quit and manually download %1 from %2.")
                                     .arg(m_variables->ApplicationName, link),
                                 this);
    textLabel->setObjectName(QStringLiteral("label_fail"));
    textLabel->setTextFormat(Qt::RichText);
    // The link is the other way to the web site, so make it follow.
    textLabel->setOpenExternalLinks(true);

    QDialogButtonBox *buttonBox =
        buildUpdateFailForm(this, QStringLiteral("UpdateFailCritical"), tr("Restore error"), boldLabel, textLabel);
    buttonBox->addButton(tr("Try restore again"), QDialogButtonBox::AcceptRole);
    // RejectRole makes one click do two things: the box rejects the dialog, and the slot connected
    // below opens the web site.
    QPushButton *download = buttonBox->addButton(tr("Download Manually"), QDialogButtonBox::RejectRole);
    connect(download, &QPushButton::clicked, this, &UpdateFailCritical::openQuorixSlot);
}

UpdateFailCritical::~UpdateFailCritical() = default;

void UpdateFailCritical::openQuorixSlot()
{
    openUpdateFailProductSite(this, m_variables);
}
