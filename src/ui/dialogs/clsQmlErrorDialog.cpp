/*
 * Hosts a QML view in a frameless, translucent dialog and reports its dismissal through
 * on_OkayClicked. The QML side reaches the dialog through the context property. Both ways out,
 * handleOkayClicked and a direct reject(), emit the signal before the dialog closes, and
 * m_closingAfterOkay keeps the first from emitting it twice.
 */
#include "ui/dialogs/clsQmlErrorDialog.h"

#include <QPointer>
#include <QQmlContext>
#include <QQuickWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "implementations/clsFontStyles.h"
#include "ui/dialogs/BleAttendanceErrorDialog.h"
#include "ui/dialogs/LocationErrorDialog.h"
#include "platforms/PMNotifier.h"
#include "util/qxlog.h"

clsQmlErrorDialog::clsQmlErrorDialog(const QString &qmlSource, const QString &contextPropertyName)
    : QDialog(nullptr)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);

    m_quickWidget = new QQuickWidget(this);
    m_quickWidget->setClearColor(Qt::transparent);
    // The property is in place before the file loads, so nothing in the view
    // can ever see it undefined.
    m_quickWidget->rootContext()->setContextProperty(contextPropertyName, this);
    m_quickWidget->setSource(QUrl(qmlSource));
    // A failed load is only logged; construction carries on and the dialog still exists.
    if (m_quickWidget->status() != QQuickWidget::Ready) {
        for (const QQmlError &error : m_quickWidget->errors())
            qCWarning(qxCategory).noquote() << Q_FUNC_INFO << error.toString();
    }

    // The view takes its size from the QML root object and the dialog is then fixed to the view,
    // so the QML decides how large the window is.
    m_quickWidget->setResizeMode(QQuickWidget::SizeViewToRootObject);
    m_quickWidget->show();
    m_layout->addWidget(m_quickWidget);
    setFixedSize(m_quickWidget->size());

    PMNotifier::getInstance()->setBecomesKeyOnlyIfNeeded(winId());
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
}

void clsQmlErrorDialog::handleOkayClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // A receiver may delete the dialog outright instead of through the event loop.
    QPointer<clsQmlErrorDialog> self(this);
    emit on_OkayClicked();
    if (!self)
        return;
    // Closing a visible QDialog calls reject(), which would emit the signal a second time without
    // this flag.
    m_closingAfterOkay = true;
    close();
    // Closing can also lead to deletion, so the member is touched only if the dialog still exists.
    if (self)
        m_closingAfterOkay = false;
}

void clsQmlErrorDialog::reject()
{
    // Reached without the flag when the dialog is dismissed another way, for example with Escape;
    // receivers then get the same signal as for Okay.
    if (!m_closingAfterOkay) {
        QPointer<clsQmlErrorDialog> self(this);
        emit on_OkayClicked();
        if (!self)
            return;
    }
    QDialog::reject();
}

// Maps an exact, case-sensitive class name to a new dialog, or returns null for any other name.
// The dialog has no parent to delete it, so that falls to the caller.
QDialog *clsQmlErrorDialog::createSwitchErrorDialog(const char *dialogClass)
{
    if (qstrcmp(dialogClass, "LocationErrorDialog") == 0)
        return new LocationErrorDialog();
    if (qstrcmp(dialogClass, "BleAttendanceErrorDialog") == 0)
        return new BleAttendanceErrorDialog();
    return nullptr;
}
