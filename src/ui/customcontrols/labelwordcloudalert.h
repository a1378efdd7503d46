#pragma once

#include <QLabel>
#include <QString>

namespace Ui {
class labelwordcloudalert;
}

// The strip under the word cloud that tells how many words the service could
// not place, with a Dismiss button.
class labelwordcloudalert : public QLabel
{
    Q_OBJECT

public:
    explicit labelwordcloudalert(QWidget *parent = nullptr);
    ~labelwordcloudalert() override;

    // The message text as shown (rich text).
    QString messageText() const;

public slots:
    // Below 1 hides the strip; otherwise fills in the count and shows it.
    void handleUpdateDroppedWords(int count);

private slots:
    void on_pushButton_clicked();

private:
    Ui::labelwordcloudalert *ui;
    QString m_template;
};
