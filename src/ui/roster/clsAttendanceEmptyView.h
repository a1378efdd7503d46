#pragma once

#include <QLabel>

class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The form the roster window shows instead of its table while no student
// has joined the course.
class clsAttendanceEmptyView : public QLabel
{
    Q_OBJECT

public:
    explicit clsAttendanceEmptyView(QWidget *parent);
    ~clsAttendanceEmptyView() override;

    QVBoxLayout *formLayout() const { return m_form.verticalLayout; }
    QLabel *titleLabel() const { return m_form.label; }
    QLabel *descriptionLabel() const { return m_form.label_2; }

    // Whether the texts say the roster could not be had from the cloud,
    // rather than that nobody joined.
    void setRosterUnavailable(bool unavailable);

private:
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        QSpacerItem *verticalSpacer = nullptr;
        QLabel *label = nullptr;
        QSpacerItem *verticalSpacer_3 = nullptr;
        QLabel *label_2 = nullptr;
        QSpacerItem *verticalSpacer_2 = nullptr;
    };

    void setupForm();
    void retranslateForm();

    Form m_form;
};
