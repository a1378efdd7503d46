#pragma once

#include <QString>

// The signed-in instructor's attributes sent with a course-start flag
// evaluation, so the flag service can target users and institutions.
struct RolloutUser
{
    QString userId;
    QString email;
    QString firstName;
    QString lastName;
    QString institutionId;
};
