#pragma once
// Keeps a widget's window above other applications' windows; the platform
// layer implements it.

class QWidget;

class IAlwaysOnTop
{
public:
    explicit IAlwaysOnTop(QWidget *widget)
        : m_widget(widget)
    {
    }
    virtual ~IAlwaysOnTop() = default;

    virtual void setMeAlwaysOnTopOnly(QWidget *widget) = 0;

protected:
    QWidget *m_widget; // not owned
};
