/*
 * Serves style sheets from protected members that nothing here fills; that is left to derived
 * classes, which can also override a getter because each one is virtual. A returned QString shares
 * its data with the member until either side is modified, so a call costs little even for a long
 * sheet.
 */
#include "implementations/IDesignStyle.h"

IDesignStyle::~IDesignStyle() = default;

QString IDesignStyle::getNormalStyleSheet() const
{
    return m_normalStyleSheet;
}

QString IDesignStyle::getSmallStyleSheet() const
{
    return m_smallStyleSheet;
}

QString IDesignStyle::getSppNormalStyleSheet() const
{
    return m_sppNormalStyleSheet;
}

QString IDesignStyle::getSppSmallStyleSheet() const
{
    return m_sppSmallStyleSheet;
}

QString IDesignStyle::getMainStyleSheet() const
{
    return m_mainStyleSheet;
}

QString IDesignStyle::getNoConnectionStyleSheet() const
{
    return m_noConnectionStyleSheet;
}

QString IDesignStyle::getAboutAppStyleSheet() const
{
    return m_aboutAppStyleSheet;
}

QString IDesignStyle::getQuizzingSetupStyleSheet() const
{
    return m_quizzingSetupStyleSheet;
}

QString IDesignStyle::getQuizzingV2SetupStyleSheet() const
{
    return m_quizzingV2SetupStyleSheet;
}

QString IDesignStyle::getQuizConfigStyleSheet() const
{
    return m_quizConfigStyleSheet;
}
