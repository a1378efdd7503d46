#include "ui/quiz/FixedSizeRoundTrip.h"

#include <QWidget>

void FixedSizeRoundTrip::start(QWidget *window)
{
    m_sizeBefore = window->size();
    window->setFixedSize(kStepSize);
    window->setFixedSize(m_sizeBefore);
}

void FixedSizeRoundTrip::fixAfterResize(QWidget *window, const QSize &reported) const
{
    if (reported == kStepSize && m_sizeBefore.isValid()) {
        window->setFixedSize(m_sizeBefore);
        // Limits already at that size do not resize: without this the window
        // keeps the small size and is centred for it.
        window->resize(m_sizeBefore);
    } else {
        window->setFixedSize(reported);
    }
}
