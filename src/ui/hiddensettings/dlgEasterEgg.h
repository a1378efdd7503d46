#pragma once
// The hidden developer settings: switches the running application to another
// server set and holds test values for the update check. Closing the window
// confirms the choice; nothing is saved.

#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;

class dlgEasterEgg : public QWidget
{
    Q_OBJECT

public:
    explicit dlgEasterEgg(QWidget *parent = nullptr);
    ~dlgEasterEgg() override;

    void setBranchVal(int branchVal) { m_branchVal = branchVal; }
    int branchVal() const { return m_branchVal; }
    void setVersion(const QString &version) { m_version = version; }
    QString version() const { return m_version; }

    // Checks the server set the dialog was opened with and shows the version.
    void reset();

    // The dialog's controls; object names are those of its form.
    struct Form;

signals:
    void onDlgEasterEggClose(bool configurationChanged);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Form *form = nullptr;
    int m_branchVal = 0;
    QString m_version;

public:
    // The controls as the last close left them; read by the update checks.
    bool m_testUpdates = false;
    bool m_isRequired = false;
    QString m_updateVersion;
};
