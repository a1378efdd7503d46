/*
 * Declares the restore-failure dialog; it borrows the QuorixVariables pointer, never deletes it,
 * and reads it again on each click.
 */
#pragma once

#include <QDialog>

class QuorixVariables;
class QLabel;
class QDialogButtonBox;

class UpdateFailCritical : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateFailCritical(QuorixVariables *variables, QWidget *parent = nullptr);
    ~UpdateFailCritical() override;

private slots:
    void openQuorixSlot();

private:
    QuorixVariables *m_variables = nullptr;
};
