#pragma once
// A bare stay-on-top dialog that previews the quiz list screen over the
// sample rows of TestTableModel. It fetches, stores and starts nothing; only
// tests open it, so it is built with them and not into the application.

#include <QDialog>

class QQuickWidget;
class QVBoxLayout;
class TestTableModel;

class TestPreAuthoredQuizDialog : public QDialog
{
    Q_OBJECT

public:
    static const QString QML_SOURCE;

    TestPreAuthoredQuizDialog();
    ~TestPreAuthoredQuizDialog() override;

    QQuickWidget *quickWidget() const { return m_quickWidget; }
    TestTableModel *tableModel() const { return m_tableModel; }

private:
    QVBoxLayout *m_layout;
    QQuickWidget *m_quickWidget;
    TestTableModel *m_tableModel;
};
