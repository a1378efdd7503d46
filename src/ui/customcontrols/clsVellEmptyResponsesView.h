#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class clsVellEmptyResponsesViewForm;

// Shown by a results pane's chart view in place of a chart while the
// question has no responses; points the instructor to the answer key.
class clsVellEmptyResponsesView : public QWidget
{
    Q_OBJECT

public:
    static const QString LABEL_HEADER_TEXT;
    static const QString LABEL_DESCRIPTION_TEXT;

    explicit clsVellEmptyResponsesView(QWidget *parent);
    ~clsVellEmptyResponsesView() override;

private:
    std::unique_ptr<clsVellEmptyResponsesViewForm> ui;
};
