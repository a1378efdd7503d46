#pragma once
// Either toolbar as the main window builds it (init, then the layout with
// the button images), with the timer or reactions flag, which brings the
// tools button, given as the cloud's flags would give it; and the place of
// each toolbar's polling button in its main row.

#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <utility>

template <class Toolbar>
class BuiltToolbarProbe : public Toolbar
{
public:
    explicit BuiltToolbarProbe(bool tools = false)
        : Toolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
        , m_tools(tools)
    {
        this->init();
        this->handleUpdateButtonImageFeatureFlagChanged(true);
    }
    ~BuiltToolbarProbe() override { qDeleteAll(std::exchange(this->m_questions, {})); }

    bool featureFlagSupportForMainTools() override { return m_tools; }

    QList<clsMainToolbarSvgButton *> mainButtons() const { return this->mainToolbarButtons(); }
    clsMainToolbarSvgButton *pollingButton() const;
    IMainToolbarWindow::MODE_t mode() const { return this->m_displayMode; }

private:
    const bool m_tools;
};

template <>
inline clsMainToolbarSvgButton *BuiltToolbarProbe<EventToolbar>::pollingButton() const
{
    return mainButtons().value(1);
}
template <>
inline clsMainToolbarSvgButton *BuiltToolbarProbe<clsMainToolbarWindow>::pollingButton() const
{
    return mainButtons().value(0);
}
