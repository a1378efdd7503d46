#pragma once
// The first state of a connected base. It leaves at once: straight to the
// frequency result while the class toolbar is in front (mode 1), to idle
// otherwise.

#include <QState>

class StateStandby : public QState
{
    Q_OBJECT
    Q_PROPERTY(unsigned int mode READ getMode WRITE setMode)

public:
    explicit StateStandby(QState *parent = nullptr);

    unsigned int getMode() const { return m_mode; }
    void setMode(unsigned int mode) { m_mode = mode; }

signals:
    void autoTransition();
    void normalTransition();

protected:
    void onEntry(QEvent *event) override;

private:
    unsigned int m_mode = 0;
};
