#pragma once
// System-wide key combinations: one signal per combination and the switch of
// the keyboard shortcuts. Each handle slot emits its signal, whether or not
// the shortcuts are enabled; the platform mechanism calls the slots.

#include <QObject>

class IGlobalKeyPressEventTracker : public QObject
{
    Q_OBJECT
public:
    // The process's tracker: the one installed with setSingleton, else the
    // platform's, built on first use and kept until the process ends.
    static IGlobalKeyPressEventTracker *getSingleton();
    // Installs a tracker (not owned); null goes back to the platform's.
    static void setSingleton(IGlobalKeyPressEventTracker *tracker);

    virtual void enableKeyboardShotcuts(bool enabled);
    bool keyboardShortcutsEnabled() const;

signals:
    void keyComboForYkeyPressed();
    void keyComboForBkeyPressed();
    void keyComboForCkeyPressed();
    void keyComboForDkeyPressed();
    void keyComboForEkeyPressed();
    void keyComboForKkeyPressed();
    void keyComboForLkeyPressed();
    void keyComboForNkeyPressed();
    void keyComboForOpenSquareBracekeyPressed();

public slots:
    virtual void handleKeyCombinationForYKey() = 0;
    virtual void handleKeyCombinationForBKey() = 0;
    virtual void handleKeyCombinationForCKey() = 0;
    virtual void handleKeyCombinationForDKey() = 0;
    virtual void handleKeyCombinationForEKey() = 0;
    virtual void handleKeyCombinationForKKey() = 0;
    virtual void handleKeyCombinationForLKey() = 0;
    virtual void handleKeyCombinationForNKey() = 0;
    virtual void handleKeyCombinationForOpenSquareBraceKey() = 0;

protected:
    explicit IGlobalKeyPressEventTracker(QObject *parent = nullptr);

private:
    bool m_keyboardShortcutsEnabled = false;
};
