#pragma once
// The main window's widget tree: a central widget whose vertical layout holds
// the hidden sign-in view and the visible view of the instructor web
// application, plus the form's two actions.

#include <QCoreApplication>

class QAction;
class QMainWindow;
class QVBoxLayout;
class QWebEngineView;
class QWidget;

class MainWindowForm
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    QAction *actionQuorix_Help = nullptr;
    QAction *actiontest1 = nullptr;
    QWidget *centralWidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QWebEngineView *webLogin = nullptr;
    QWebEngineView *webEngineView = nullptr;

    // Builds the tree into the window (spacing 6, margins 11, size 556 x 353).
    void setupUi(QMainWindow *mainWindow);
    void retranslateUi(QMainWindow *mainWindow);
};
