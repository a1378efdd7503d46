#pragma once

#include <QString>

#include <array>

// One demographics question as the action list's menu and the saved
// screenshots know it: eight texts, the first its id, the second the text
// shown in the menu.
struct DemographicsQuestion
{
    static constexpr int TEXT_COUNT = 8;
    std::array<QString, TEXT_COUNT> texts;

    const QString &id() const { return texts[0]; }
    const QString &displayText() const { return texts[1]; }
};
