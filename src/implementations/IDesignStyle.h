#pragma once
// The style-sheet provider handed to the windows that style themselves from
// style-sheet resources. Every getter returns a copy of its sheet; a sheet
// nobody filled is empty.

#include <QString>

class IDesignStyle
{
public:
    virtual ~IDesignStyle();

    virtual QString getNormalStyleSheet() const;
    virtual QString getSmallStyleSheet() const;
    virtual QString getSppNormalStyleSheet() const;
    virtual QString getSppSmallStyleSheet() const;
    virtual QString getMainStyleSheet() const;
    virtual QString getNoConnectionStyleSheet() const;
    virtual QString getAboutAppStyleSheet() const;
    virtual QString getQuizzingSetupStyleSheet() const;
    virtual QString getQuizzingV2SetupStyleSheet() const;
    virtual QString getQuizConfigStyleSheet() const;

protected:
    QString m_normalStyleSheet;
    QString m_smallStyleSheet;
    QString m_sppNormalStyleSheet;
    QString m_sppSmallStyleSheet;
    QString m_mainStyleSheet;
    QString m_noConnectionStyleSheet;
    QString m_aboutAppStyleSheet;
    QString m_quizzingSetupStyleSheet;
    QString m_quizzingV2SetupStyleSheet;
    QString m_quizConfigStyleSheet;
};
