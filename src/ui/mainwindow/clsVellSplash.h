#pragma once
// The start-up splash: the splash picture with up to four rich-text labels in
// one of four grid arrangements (I, L, T, X).

#include <QColor>
#include <QSplashScreen>

class QGridLayout;
class QLabel;
class QuorixVariables;

class clsVellSplash : public QSplashScreen
{
    Q_OBJECT
public:
    static constexpr int SLOT_COUNT = 4;

    clsVellSplash(QuorixVariables *variables, const QPixmap &pixmap, char layoutLetter);
    ~clsVellSplash() override;

    // Fills the version, the legal notice and, outside production, the
    // environment, then shows the splash.
    void displaySplash();

signals:
    void linkInvoked(const QString &link);

public slots:
    void showMessage(const QString &message, int alignment = Qt::AlignLeft, const QColor &color = Qt::black);
    void showMessage(int slot, const QString &message, int alignment = Qt::AlignLeft, const QColor &color = Qt::black);
    void finish(QWidget *mainWin);

private slots:
    void onLabelLink(const QString &link);

private:
    void placeLabels();

    QuorixVariables *m_variables = nullptr;
    QLabel *m_slotLabels[SLOT_COUNT] = {};
    QGridLayout *m_layout = nullptr;
    char m_layoutLetter = 'X';
};
