#pragma once
// The USB layer's exception: only caught (by the protocol facade).

#include <exception>
#include <string>

class UsbClickerException : public std::exception
{
public:
    UsbClickerException() = default;
    explicit UsbClickerException(const std::string &message);
    ~UsbClickerException() override = default;

    const char *what() const noexcept override;

private:
    std::string m_message;
};
