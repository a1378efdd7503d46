#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "api/clsPollingQuestionWorker.h"

#include <functional>
#include <memory>
#include <vector>

class QJsonObject;
class QWidget;
class clsSvgActionButton;
class dlgErrorRetryOnTopStartPoll;
class dlgFatalError;

// The toolbar's side of the retry dialog that question and quiz workers ask
// for: a worker sends a small JSON command ({"cmd":"show"|"hide", "title",
// "context", "details", "retrytext", "retrytooltip", "canceltext",
// "canceltooltip"}) from its own thread; this object carries it to the GUI
// thread, shows, updates or hides one reused top-most dialog, hands the
// dialog's Retry and Cancel back to that worker, and makes the poll's stop
// button usable while a question could not be created. Also the fatal-error
// dialog of a class that cannot start.
//
// Threads: post() may be called on any thread; everything else runs on the
// thread this object lives on (the GUI thread). A worker crosses to the GUI
// thread only through its life gate: a worker deleted in between arrives as
// null and is never wired, and one still alive stays so until its command
// has been carried out. The dialog holds no connection to a worker: the two
// die on different threads, and a worker's end would read a dialog being
// deleted. Retry and Cancel reach the workers through their gates instead.
class ToolbarRetryCommands : public QObject
{
    Q_OBJECT

public:
    static const QString RESCUE_TITLE;
    static const QString RESCUE_CONTEXT;

    using StopButtonLookup = std::function<clsSvgActionButton *()>;
    using Delivery = std::function<void(clsPollingQuestionWorker *worker, const QString &jsonData)>;

    // toolbar: parent of the retry dialog (created at the first "show");
    // stopButton: the toolbar's "POLLACT.stop" button, null when it has none.
    ToolbarRetryCommands(QWidget *toolbar, StopButtonLookup stopButton, QObject *parent = nullptr);

    // Any thread: logs and hands the command to the GUI thread, in the order
    // posted. There it goes to the delivery (by default execute()).
    void post(clsPollingQuestionWorker *worker, const QString &jsonData);
    // Lets the toolbar route delivered commands through its own slot.
    void setDelivery(Delivery delivery) { m_delivery = std::move(delivery); }

    // GUI thread: carries out one command.
    void execute(clsPollingQuestionWorker *worker, const QString &jsonData);
    // Hands Retry and Cancel to the worker (queued, on its thread, once a
    // press however often it was wired); creates the dialog when there is
    // none.
    void assertDialog(clsPollingQuestionWorker *worker);
    // Hands them to the worker no more.
    void deassertDialog(clsPollingQuestionWorker *worker);

    // Restores the busy cursor if the toolbar set one, shows the dialog with
    // the texts and hides the toolbar.
    void showFatalError(dlgFatalError *dialog, const QString &header, const QString &body, bool &busyCursorSet);

    // The class ended: a notice still showing is taken down, answered for
    // its worker as a Cancel answers it. With its class ended the worker
    // asks nothing more, and nobody offers again a request of that class.
    void closeForEndedClass();

    dlgErrorRetryOnTopStartPoll *dialog() const;
    bool stopButtonReenabled() const { return m_stopReenabled; }

public slots:
    // Retry pressed: the retried step is under way again, so a stop button
    // re-enabled by the rescue is disabled again.
    void disableStopButtonAfterRetry();

private:
    using Gate = std::shared_ptr<clsPollingQuestionWorker::LifeGate>;
    // Queues the worker slot named on each wired worker still alive.
    void passToWorkers(const char *slot);
    void rescueStopButton(const QString &title, const QString &context);
    void applyTexts(const QJsonObject &command);

    QWidget *m_toolbar;
    StopButtonLookup m_stopButton;
    Delivery m_delivery;
    QPointer<dlgErrorRetryOnTopStartPoll> m_dialog;
    // The workers the dialog's buttons answer, in the order wired.
    std::vector<Gate> m_wired;
    bool m_stopReenabled = false;
};
