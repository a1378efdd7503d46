#pragma once

#include <QString>

#include "ui/dialogs/clsEndSessionPrompt.h"

class QPaintEvent;

namespace Ui {
class dlgEndClassSessionPrompt;
}

// Asks whether to end the running class: Do Not End, End Class, or End Class
// with Exit Poll. Built fresh for each exit attempt by the class toolbar, which
// reads the answer from the signals, the modal result or m_exitChoice.
class dlgEndClassSessionPrompt : public clsEndSessionPrompt
{
    Q_OBJECT

public:
    static const int WINDOW_BORDER_CORNER_RADIUS;
    static const QString TEXT_DETAILS_FOR_ATTENDANCE_ONLY_COURSE;
    // Target of the details text's "Learn More about Exit Polls" link.
    static const QString URL_EXIT_POLL_HELP;

    explicit dlgEndClassSessionPrompt(QWidget *parent = nullptr);
    ~dlgEndClassSessionPrompt() override;

    // Attendance-only courses have no exit poll: the third button goes and
    // the details explain that absent students are marked absent.
    void setCourseAttendanceOnly(bool attendanceOnly);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void logAutoDefaults() const;

    Ui::dlgEndClassSessionPrompt *ui = nullptr;
    bool m_courseAttendanceOnly = false;
    QString m_textDetailsForNonAttendanceOnlyCourse;
    QString m_textDetailsForAttendanceOnlyCourse;
};
