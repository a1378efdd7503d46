/*
 * Hosts a QML screen in a frameless layout and gives it the window, this dialog and the table
 * model as context properties. The dialog deletes the widget and the model itself, in that order.
 */
#include "support/TestPreAuthoredQuizDialog.h"

#include "ui/quiz/TestTableModel.h"

#include <QQmlContext>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QUrl>
#include <QVBoxLayout>

const QString TestPreAuthoredQuizDialog::QML_SOURCE =
    QStringLiteral("qrc:/tests/QuizViewTest/rectangle-key-nav/testpreauthoredquizselection.qml");

TestPreAuthoredQuizDialog::TestPreAuthoredQuizDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint)
    , m_layout(new QVBoxLayout(this))
    , m_quickWidget(new QQuickWidget)
    , m_tableModel(new TestTableModel)
{
    setWindowTitle(tr("Quorix Duruv - Select Quiz"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    // The properties are set before setSource, because the screen's bindings look the names up
    // while it loads.
    QQmlContext *context = m_quickWidget->rootContext();
    context->setContextProperty(QStringLiteral("mainWindow"), m_quickWidget->quickWindow());
    context->setContextProperty(QStringLiteral("quizControl"), this);
    context->setContextProperty(QStringLiteral("tableModel"), m_tableModel);
    m_quickWidget->setSource(QUrl(QML_SOURCE));
    m_quickWidget->setResizeMode(QQuickWidget::SizeViewToRootObject);
    m_layout->addWidget(m_quickWidget);
}

// Deleting the widget also takes it out of the dialog's children, so QDialog's destructor does not
// delete it again.
TestPreAuthoredQuizDialog::~TestPreAuthoredQuizDialog()
{
    // The screen is bound to the model: it goes first.
    delete m_quickWidget;
    delete m_tableModel;
}
