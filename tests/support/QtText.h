#pragma once
// Qt strings to and from std strings, for comparing what a client sent with
// what the test cloud recorded.

#include <QString>

#include <string>

inline QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

inline std::string s(const QString &text)
{
    return text.toStdString();
}
