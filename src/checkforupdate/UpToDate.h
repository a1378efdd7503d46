#pragma once

#include <QString>
#include <QWidget>

class IMainWindow;
class QLabel;
class QPushButton;
class QuorixVariables;

// "You're up-to-date!" after a menu update check found nothing newer.
class UpToDate : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WINDOW_WIDTH = 396;
    static constexpr int WINDOW_HEIGHT = 200;

    UpToDate(IMainWindow *mainWindow, QuorixVariables *variables, QWidget *parent = nullptr);
    ~UpToDate() override;

    // Empty texts fall back to the defaults.
    void showUI(const QString &heading = QString(), const QString &description = QString());

private slots:
    void handleOkClicked(bool checked);

private:
    void setupForm();
    QString defaultDescription() const;

    IMainWindow *m_mainWindow = nullptr;
    QuorixVariables *m_variables = nullptr;

    QLabel *m_icon = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_description = nullptr;
    QPushButton *m_okButton = nullptr;
};
