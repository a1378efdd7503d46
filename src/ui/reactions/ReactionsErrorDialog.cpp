/*
 * Builds a frameless, translucent, always-on-top dialog around a QML view and turns the view's
 * button calls into signals. The constructor loads the view, fixes the dialog to its size and then
 * tells it which request failed. Both button handlers emit first and close afterwards, while the
 * show and close events hide and restore the toolbar's windows as a pair.
 */
#include "ui/reactions/ReactionsErrorDialog.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QShowEvent>
#include <QUrl>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

namespace {
IMainToolbarWindow *reactionsErrorDialogToolbar()
{
    return IMainToolbarWindow::active();
}
} // namespace

ReactionsErrorDialog::ReactionsErrorDialog(bool isErrorWhileTurningReactionOn)
    : QDialog(nullptr)
{
    setLayout(&m_layout);
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    setAttribute(Qt::WA_TranslucentBackground);
    // Set before winId() is used below, because changing window flags can replace the native
    // window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    m_layout.setSpacing(0);
    m_layout.setContentsMargins(0, 0, 0, 0);

    m_quickWidget = new QQuickWidget();
    m_quickWidget->setClearColor(Qt::transparent);
    // In place before the file loads, so the view never sees it undefined.
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("reactionsError"), this);
    m_quickWidget->setSource(QUrl(QStringLiteral("qrc:/ui/reactions/reactionsError.qml")));
    if (m_quickWidget->status() != QQuickWidget::Ready) {
        for (const QQmlError &error : m_quickWidget->errors())
            qCWarning(qxCategory).noquote() << Q_FUNC_INFO << error.toString();
    }
    // The QML root decides the view's size, and the dialog is then fixed to that size.
    m_quickWidget->setResizeMode(QQuickWidget::SizeViewToRootObject);
    m_quickWidget->show();
    m_layout.addWidget(m_quickWidget);
    setFixedSize(m_quickWidget->size());

    PMNotifier::getInstance()->setBecomesKeyOnlyIfNeeded(winId());
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);

    // The root is null when the QML failed to load. The function is looked up by name at run time,
    // so the string must match the QML exactly, and its argument travels as a QVariant.
    if (QQuickItem *root = m_quickWidget->rootObject())
        QMetaObject::invokeMethod(root, "setIsErrorWhileTruningOn", Qt::DirectConnection,
                                  Q_ARG(QVariant, QVariant(isErrorWhileTurningReactionOn)));
}

ReactionsErrorDialog::~ReactionsErrorDialog()
{
    // The view goes before the layout member it sits in.
    delete m_quickWidget;
}

void ReactionsErrorDialog::handleCancelClicked()
{
    // A slot on the signal may delete this dialog, so close() runs only if it still exists.
    QPointer<ReactionsErrorDialog> self(this);
    emit on_cancelClicked();
    if (self)
        close();
}

void ReactionsErrorDialog::handleRetryClicked()
{
    QPointer<ReactionsErrorDialog> self(this);
    emit on_retryClicked();
    if (self)
        close();
}

void ReactionsErrorDialog::reject()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    handleCancelClicked();
}

void ReactionsErrorDialog::showEvent(QShowEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (IMainToolbarWindow *toolbar = reactionsErrorDialogToolbar())
        toolbar->hideAllWindowsOnDialogOpen();
    QDialog::showEvent(event);
}

void ReactionsErrorDialog::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (IMainToolbarWindow *toolbar = reactionsErrorDialogToolbar())
        toolbar->restoreAllWindowsOnDialogClose();
    // QDialog::closeEvent() is not called: it would run reject() on a visible dialog, which would
    // emit on_cancelClicked() again, even after a retry.
    event->accept();
}
