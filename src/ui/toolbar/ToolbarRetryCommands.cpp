#include "ui/toolbar/ToolbarRetryCommands.h"

#include "api/clsPollingQuestionWorker.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgFatalError.h"
#include "util/NoticePlacement.h"
#include "util/postGatedCall.h"
#include "util/qxlog.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <algorithm>

const QString ToolbarRetryCommands::RESCUE_TITLE = QStringLiteral("Create question failed");
const QString ToolbarRetryCommands::RESCUE_CONTEXT = QStringLiteral("Could not create question on server");

namespace {

const QString kRetryCommandsTitle = QStringLiteral("title");
const QString kRetryCommandsContext = QStringLiteral("context");
const QString kRetryCommandsDetails = QStringLiteral("details");

} // namespace

ToolbarRetryCommands::ToolbarRetryCommands(QWidget *toolbar, StopButtonLookup stopButton, QObject *parent)
    : QObject(parent)
    , m_toolbar(toolbar)
    , m_stopButton(std::move(stopButton))
{
}

dlgErrorRetryOnTopStartPoll *ToolbarRetryCommands::dialog() const
{
    return m_dialog;
}

void ToolbarRetryCommands::closeForEndedClass()
{
    if (!m_dialog || !m_dialog->isVisible())
        return;
    qCWarning(qxCategory).noquote() << "closeForEndedClass" << m_dialog->windowTitle() << "taken down with its class";
    m_stopReenabled = false;
    // Its Cancel: the worker's task ends as the instructor's Cancel ends it.
    m_dialog->reject();
}

void ToolbarRetryCommands::post(clsPollingQuestionWorker *worker, const QString &jsonData)
{
    qCDebug(qxCategory).noquote() << "Passing on from handleRetryDialog" << worker;
    qCDebug(qxCategory).noquote() << ".flush";
    // The worker may finish and be deleted on its thread before the GUI
    // thread gets to the command: its gate then hands out null, and while
    // the command is carried out the worker's destructor waits at the gate.
    std::shared_ptr<clsPollingQuestionWorker::LifeGate> gate = worker ? worker->lifeGate() : nullptr;
    postGatedCall(this, [this, gate, jsonData] {
        const auto deliver = [this, &jsonData](clsPollingQuestionWorker *alive) {
            if (m_delivery)
                m_delivery(alive, jsonData);
            else
                execute(alive, jsonData);
        };
        if (gate)
            gate->use(deliver);
        else
            deliver(nullptr);
    });
}

void ToolbarRetryCommands::execute(clsPollingQuestionWorker *worker, const QString &jsonData)
{
    const QJsonDocument document = QJsonDocument::fromJson(jsonData.toUtf8());
    const QJsonObject command = document.object();
    if (command.contains(kRetryCommandsTitle) && command.contains(kRetryCommandsContext))
        rescueStopButton(command.value(kRetryCommandsTitle).toString(),
                         command.value(kRetryCommandsContext).toString());

    if (!worker || jsonData.isEmpty()) {
        qCWarning(qxCategory).noquote() << "handleUIRetryDialog() invalid worker" << worker
                                        << "and/or data:" << jsonData;
        return;
    }
    if (document.isNull()) {
        qCWarning(qxCategory).noquote() << "Failed to parse json doc from:" << jsonData;
        return;
    }
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    if (cmd.isEmpty()) {
        qCWarning(qxCategory).noquote() << "cmd not specified in:" << jsonData;
        return;
    }
    qCDebug(qxCategory).noquote() << "handleUIRetryDialog:" << cmd;

    if (cmd == QLatin1String("show")) {
        assertDialog(worker);
        applyTexts(command);
        // Beside the toolbar: its End Class stays within reach.
        keepNoticeBeside(m_dialog, m_toolbar);
        m_dialog->show();
        m_dialog->raise();
    } else if (cmd == QLatin1String("hide")) {
        if (m_dialog) {
            deassertDialog(worker);
            m_dialog->hide();
        }
    }
}

void ToolbarRetryCommands::rescueStopButton(const QString &title, const QString &context)
{
    if (title != RESCUE_TITLE || context != RESCUE_CONTEXT)
        return;
    qCDebug(qxCategory).noquote() << "handleUIRetryDialog: failed to create a question,"
                                  << "enable the stop button if disabled";
    clsSvgActionButton *stop = m_stopButton ? m_stopButton() : nullptr;
    if (!stop || stop->isEnabled())
        return;
    m_stopReenabled = true;
    stop->setEnabled(true);
    stop->restoreOverrideCursorIfSet();
}

// A key that is absent keeps the dialog's current text: a later command may
// change one line of the dialog that is showing. A command with a title of
// its own tells of something new: buttons it does not name are the form's,
// not those of the notice before (a "Wait" of a connection's wait, or the
// "leave the poll" tooltip of a poll left open).
void ToolbarRetryCommands::applyTexts(const QJsonObject &command)
{
    if (command.contains(kRetryCommandsTitle)) {
        m_dialog->restoreFormButtons();
        m_dialog->setTitle(command.value(kRetryCommandsTitle).toString());
    }
    if (command.contains(kRetryCommandsContext))
        m_dialog->setContext(command.value(kRetryCommandsContext).toString());
    if (command.contains(kRetryCommandsDetails))
        m_dialog->setDetails(command.value(kRetryCommandsDetails).toString());
    const QString retryText = command.value(QStringLiteral("retrytext")).toString();
    if (!retryText.isEmpty())
        m_dialog->setRetryBtn(retryText, command.value(QStringLiteral("retrytooltip")).toString());
    const QString cancelText = command.value(QStringLiteral("canceltext")).toString();
    if (!cancelText.isEmpty())
        m_dialog->setCancelBtn(cancelText, command.value(QStringLiteral("canceltooltip")).toString());
}

void ToolbarRetryCommands::assertDialog(clsPollingQuestionWorker *worker)
{
    if (!m_dialog) {
        m_dialog = new dlgErrorRetryOnTopStartPoll(m_toolbar);
        connect(m_dialog, &clsRetryDialogForm::on_clickedCancel, this,
                [this] { passToWorkers("handleWaitErrorCancelled"); });
        connect(m_dialog, &clsRetryDialogForm::on_clickedRetry, this, [this] {
            if (m_wired.empty())
                return;
            passToWorkers("handleWaitErrorHide");
            // Queued, as the worker's side: after the press has been handled.
            QMetaObject::invokeMethod(this, &ToolbarRetryCommands::disableStopButtonAfterRetry, Qt::QueuedConnection);
        });
    }
    if (!worker)
        return;
    // Once: a dialog shown again for the same worker still retries once.
    const Gate gate = worker->lifeGate();
    if (std::find(m_wired.begin(), m_wired.end(), gate) == m_wired.end())
        m_wired.push_back(gate);
}

void ToolbarRetryCommands::deassertDialog(clsPollingQuestionWorker *worker)
{
    if (!m_dialog || !worker)
        return;
    m_wired.erase(std::remove(m_wired.begin(), m_wired.end(), worker->lifeGate()), m_wired.end());
}

void ToolbarRetryCommands::passToWorkers(const char *slot)
{
    // Over a copy: a gate found closed leaves the list as it goes.
    const std::vector<Gate> wired = m_wired;
    for (const Gate &gate : wired) {
        bool gone = false;
        gate->use([slot, &gone](clsPollingQuestionWorker *alive) {
            gone = !alive;
            if (!alive)
                return;
            // By name: posted without a slot object of ours, whose hand-over
            // the thread sanitizer could not see.
            clsPollingQuestionWorker::toExecutor().publish();
            QMetaObject::invokeMethod(alive, slot, Qt::QueuedConnection);
        });
        if (gone)
            m_wired.erase(std::remove(m_wired.begin(), m_wired.end(), gate), m_wired.end());
    }
}

void ToolbarRetryCommands::disableStopButtonAfterRetry()
{
    if (!m_stopReenabled)
        return;
    m_stopReenabled = false;
    clsSvgActionButton *stop = m_stopButton ? m_stopButton() : nullptr;
    if (stop && stop->isEnabled())
        stop->setEnabled(false);
}

void ToolbarRetryCommands::showFatalError(dlgFatalError *dialog, const QString &header, const QString &body,
                                          bool &busyCursorSet)
{
    if (busyCursorSet) {
        busyCursorSet = false;
        QApplication::restoreOverrideCursor();
    }
    if (dialog) {
        dialog->setHeader(header);
        dialog->setBody(body);
        dialog->show();
    }
    if (m_toolbar)
        m_toolbar->hide();
}
