/*
 * Owns its message text; what() returns a pointer valid while the object lives unchanged.
 */
#include "QuorixUSB/Implementations/usbclickerexception.h"

UsbClickerException::UsbClickerException(const std::string &message)
    : m_message(message)
{
}

const char *UsbClickerException::what() const noexcept
{
    return m_message.c_str();
}
