#pragma once

#include <QDialog>

class QuorixVariables;
class QLabel;
class QDialogButtonBox;

class UpdateFailWarning : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateFailWarning(QuorixVariables *variables, QWidget *parent = nullptr);
    ~UpdateFailWarning() override;

private slots:
    void openQuorixSlot();

private:
    QuorixVariables *m_variables = nullptr;
};

// The layout both update-failure dialogs share: bold label, text label, a
// 40 px stretch and an empty horizontal button box wired to accept/reject.
// Returns the button box for the caller's buttons.
QDialogButtonBox *buildUpdateFailForm(QDialog *dialog, const QString &objectName, const QString &title,
                                      QLabel *boldLabel, QLabel *textLabel);
// Logs and opens the product web site in the user's browser.
void openUpdateFailProductSite(const QDialog *dialog, const QuorixVariables *variables);
