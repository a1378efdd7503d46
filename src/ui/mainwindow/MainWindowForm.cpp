/*
 * Builds the main window's widget tree and sets its visible texts, which are kept in a method of
 * their own so that they can be set again without rebuilding the widgets. Everything made here is
 * a child of the window or of its central widget, so Qt deletes it with them and the form's
 * pointers own nothing.
 */
#include "ui/mainwindow/MainWindowForm.h"

#include <QAction>
#include <QMainWindow>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

void MainWindowForm::setupUi(QMainWindow *mainWindow)
{
    // A name given by the caller is kept.
    if (mainWindow->objectName().isEmpty())
        mainWindow->setObjectName(QStringLiteral("MainWindow"));
    mainWindow->resize(556, 353);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(mainWindow->sizePolicy().hasHeightForWidth());
    mainWindow->setSizePolicy(policy);
    mainWindow->setMinimumSize(QSize(0, 0));
    mainWindow->setMaximumSize(QSize(16777215, 16777215));

    actionQuorix_Help = new QAction(mainWindow);
    actionQuorix_Help->setObjectName(QStringLiteral("actionQuorix_Help"));
    actiontest1 = new QAction(mainWindow);
    actiontest1->setObjectName(QStringLiteral("actiontest1"));

    centralWidget = new QWidget(mainWindow);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    // Passing the central widget to the constructor also installs the layout on it.
    verticalLayout = new QVBoxLayout(centralWidget);
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Added before webEngineView, so it sits above it in the vertical layout.
    webLogin = new QWebEngineView(centralWidget);
    webLogin->setObjectName(QStringLiteral("webLogin"));
    verticalLayout->addWidget(webLogin);
    webEngineView = new QWebEngineView(centralWidget);
    webEngineView->setObjectName(QStringLiteral("webEngineView"));
    verticalLayout->addWidget(webEngineView);
    mainWindow->setCentralWidget(centralWidget);

    // Comes last because it uses both actions, which must exist by then.
    retranslateUi(mainWindow);
}

void MainWindowForm::retranslateUi(QMainWindow *mainWindow)
{
    mainWindow->setWindowTitle(tr("Quorix Duruv Sign In"));
    actionQuorix_Help->setText(tr("Quorix Help"));
    actiontest1->setText(tr("test1"));
}
