#include "ui/roster/clsAttendanceEmptyView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

clsAttendanceEmptyView::clsAttendanceEmptyView(QWidget *parent)
    : QLabel(parent)
{
    setupForm();
}

// The labels and the layout are children of this label and go with it.
clsAttendanceEmptyView::~clsAttendanceEmptyView() = default;

void clsAttendanceEmptyView::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("clsAttendanceEmptyView"));
    resize(410, 300);
    setStyleSheet(QString());

    m_form.verticalLayout = new QVBoxLayout(this);
    m_form.verticalLayout->setSpacing(0);
    m_form.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // -1 keeps the style's margin on the right.
    m_form.verticalLayout->setContentsMargins(0, 0, -1, 0);

    m_form.verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_form.verticalLayout->addItem(m_form.verticalSpacer);

    m_form.label = new QLabel(this);
    m_form.label->setObjectName(QStringLiteral("label"));
    m_form.label->setStyleSheet(
        QStringLiteral("font-family: 'Montserrat'; font-size: 24px; color: #03021A; line-height:29px;"));
    m_form.label->setAlignment(Qt::AlignCenter);
    m_form.verticalLayout->addWidget(m_form.label);

    m_form.verticalSpacer_3 = new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_form.verticalLayout->addItem(m_form.verticalSpacer_3);

    m_form.label_2 = new QLabel(this);
    m_form.label_2->setObjectName(QStringLiteral("label_2"));
    m_form.label_2->setStyleSheet(
        QStringLiteral("font-family: 'Open Sans'; font-size: 16px; color: #03021A; line-height:22px;"));
    m_form.label_2->setAlignment(Qt::AlignCenter);
    m_form.verticalLayout->addWidget(m_form.label_2);

    m_form.verticalSpacer_2 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_form.verticalLayout->addItem(m_form.verticalSpacer_2);

    retranslateForm();
    QMetaObject::connectSlotsByName(this);
}

void clsAttendanceEmptyView::setRosterUnavailable(bool unavailable)
{
    if (!unavailable) {
        retranslateForm();
        return;
    }
    m_form.label->setText(QStringLiteral("The roster could not\nbe loaded."));
    m_form.label_2->setText(QCoreApplication::translate(
        "clsAttendanceEmptyView", "The cloud did not answer. The roster is asked for again\nand shows here "
                                  "as soon as it comes."));
}

void clsAttendanceEmptyView::retranslateForm()
{
    setWindowTitle(QCoreApplication::translate("clsAttendanceEmptyView", "Form"));
    m_form.label->setText(QStringLiteral("No students have joined\nthis course yet."));
    m_form.label_2->setText(QCoreApplication::translate(
        "clsAttendanceEmptyView",
        "Your course is available in Quorix Student, but no\none has joined yet. Let your students know "
        "that this\ncourse is ready to join."));
}
