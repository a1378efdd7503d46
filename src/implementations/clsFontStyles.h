/*
 * Offers Qt style sheets as constant strings and label fonts through static methods, so callers
 * need no object of the class.
 */
#pragma once

#include <QObject>
#include <QString>

class QLabel;

// Shared style sheets of the dialogs, prompts and editors.
class clsFontStyles : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // These strings are constructed during static initialisation, so static objects in other
    // source files must not read them while being initialised themselves.
    static const QString DLG_STYLESHEET;
    static const QString QLABEL_GREY_STYLESHEET;
    static const QString QLABEL_HEADING_STYLESHEET;
    static const QString QLABEL_CLASS_HEADING_STYLESHEET;
    static const QString QLABEL_EVENT_HEADING_STYLESHEET;
    static const QString QLABEL_DETAILS_STYLESHEET;
    static const QString QPUSHBUTTON_PRIMARY_STYLESHEET;
    static const QString QPUSHBUTTON_PRIMARY_STYLESHEET_WITH_DISABLE_SUPPORT;
    static const QString QPUSHBUTTON_SECONDARY_STYLESHEET;
    static const QString QPUSHBUTTON_SECONDARY_STYLESHEET_V2;
    static const QString QPUSHBUTTON_TERTIARY_STYLESHEET;
    static const QString QPUSHBUTTON_TERTIARY_STYLESHEET_V2;
    static const QString QPUSHBUTTON_TERTIARY_TEXT_LEFT_ALIGNED_STYLESHEET;
    static const QString QLABEL_BOLD_STYLESHEET;
    static const QString QLABEL_SEMI_BOLD_STYLESHEET;
    // Unlike the sheets above, this has no selector and names no widget type.
    static const QString MED_COUNTER_STYLE;

    // "Open Sans" in the default weight at 24, 12 and 13 points.
    static void setMediumStyle(QLabel *label);
    // Like its two siblings, it does nothing for a null label.
    static void setSmallStyle(QLabel *label);
    static void setSmallPlus1Style(QLabel *label);
};
