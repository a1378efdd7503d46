/*
 * Builds the key sender behind the ISendKeys interface, handing it the chooser kept at
 * construction.
 */
#include "implementations/SendKeysCrossPlatform.h"

#include "implementations/SendKeysMacOSX.h"

SendKeysCrossPlatform::SendKeysCrossPlatform(ICaptureChooser *chooser)
    : m_selectCapture(chooser)
{
}

ISendKeys *SendKeysCrossPlatform::factory()
{
    return new SendKeysMacOSX(m_selectCapture);
}
