/*
 * Builds the form and then puts fixed texts and style sheets on its two labels; after construction
 * the view does nothing more.
 */
#include "ui/customcontrols/clsVellEmptyResponsesView.h"

#include "ui/customcontrols/clsVellEmptyResponsesViewForm.h"

#include <QLabel>

// Not translated: the texts stay as the product ships them.
const QString clsVellEmptyResponsesView::LABEL_HEADER_TEXT = QStringLiteral("There aren\u2019t any responses yet.");
// The label does not wrap words, so the embedded line breaks alone split this text into its three
// lines.
const QString clsVellEmptyResponsesView::LABEL_DESCRIPTION_TEXT =
    QStringLiteral("We'll grade this question based on the answer you enter in\n the answer key. You can also "
                   "select student responses to \nmark them correct.");

clsVellEmptyResponsesView::clsVellEmptyResponsesView(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<clsVellEmptyResponsesViewForm>())
{
    // Must run first: it creates both labels and gives them placeholder texts that would otherwise
    // overwrite the real ones.
    ui->setupUi(this);

    ui->header->setText(LABEL_HEADER_TEXT);
    ui->header->setStyleSheet(
        QStringLiteral("QLabel { font-family: 'Montserrat';font-weight: 600;font-size: 20px;line-height: 30px;color: "
                       "#030D1A;background-color : #FFFFFF;text-align: center;}"));

    ui->description->setText(LABEL_DESCRIPTION_TEXT);
    ui->description->setStyleSheet(
        QStringLiteral("QLabel { font-family: 'Open Sans';font-weight: 400;font-size: 14px;line-height: 20px;color: "
                       "#666666;background-color : #FFFFFF;text-align: center;}"));
}

// Defined here, where the form's type is complete, because unique_ptr needs that to delete it.
clsVellEmptyResponsesView::~clsVellEmptyResponsesView() = default;
