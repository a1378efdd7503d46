/*
 * Creates the view's labels and stacks them in an inner vertical layout, nested in the outer one
 * that is installed on the view. The order in which items are added is their order from top to
 * bottom, and placeholder texts are set last, once the labels exist.
 */
#include "ui/customcontrols/clsVellEmptyResponsesViewForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

void clsVellEmptyResponsesViewForm::setupUi(QWidget *view)
{
    // A name the caller has already given is kept.
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("clsVellEmptyResponsesView"));
    view->resize(430, 320);
    view->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    verticalLayout = new QVBoxLayout(view);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Created without a parent; addLayout below hands it to the outer layout.
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // -1 keeps the style's default for top and bottom.
    verticalLayout_2->setContentsMargins(0, -1, 0, -1);

    verticalSpacer = new QSpacerItem(25, 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout_2->addItem(verticalSpacer);

    header = new QLabel(view);
    header->setObjectName(QStringLiteral("header"));
    QSizePolicy fixedHeight(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->setSizePolicy(fixedHeight);
    // Equal minimum and maximum pin the header to a height of 30 at any width.
    header->setMinimumSize(QSize(0, 30));
    header->setMaximumSize(QSize(QWIDGETSIZE_MAX, 30));
    header->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(header);

    verticalSpacer_2 = new QSpacerItem(15, 15, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout_2->addItem(verticalSpacer_2);

    description = new QLabel(view);
    description->setObjectName(QStringLiteral("description"));
    description->setSizePolicy(fixedHeight);
    description->setMinimumSize(QSize(0, 60));
    // The fixed policy takes the height from the text's size hint, held between 60 and 90.
    description->setMaximumSize(QSize(QWIDGETSIZE_MAX, 90));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(false);
    verticalLayout_2->addWidget(description);

    // Unlike the two spacers above, this one may grow beyond its 40 pixels and so takes up spare
    // height at the bottom.
    verticalSpacer_3 = new QSpacerItem(15, 40, QSizePolicy::Minimum, QSizePolicy::Minimum);
    verticalLayout_2->addItem(verticalSpacer_3);

    verticalLayout->addLayout(verticalLayout_2);

    retranslateUi(view);
}

// Needs the labels from setupUi. Calling it later puts the placeholders back, so the view's texts
// would have to be set again.
void clsVellEmptyResponsesViewForm::retranslateUi(QWidget *view)
{
    view->setWindowTitle(QCoreApplication::translate("clsVellEmptyResponsesView", "Form"));
    header->setText(QCoreApplication::translate("clsVellEmptyResponsesView", "TextLabel"));
    description->setText(QCoreApplication::translate("clsVellEmptyResponsesView", "TextLabel"));
}
