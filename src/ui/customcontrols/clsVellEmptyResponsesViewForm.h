#pragma once

class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The form of the empty responses view: two centred labels between fixed
// spacers, with placeholder texts the view replaces.
class clsVellEmptyResponsesViewForm
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    // Owned by verticalLayout_2.
    QSpacerItem *verticalSpacer = nullptr;
    QSpacerItem *verticalSpacer_2 = nullptr;
    QSpacerItem *verticalSpacer_3 = nullptr;
    QLabel *header = nullptr;
    QLabel *description = nullptr;

    void setupUi(QWidget *view);
    void retranslateUi(QWidget *view);
};
