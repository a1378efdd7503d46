#pragma once
// Loads the windows' style sheets from the embedded resources once, at
// construction.

#include "implementations/IDesignStyle.h"

class StyleSheet : public IDesignStyle
{
public:
    StyleSheet();

    void prepareMainStyle();
    void prepareNoConnectionStyle();
    void prepareAboutAppStyle();
    void prepareQuizzingSetupStyle();
    void prepareQuizConfigStyle();

    // Reads one sheet as UTF-8 and points its "<stylePath>" placeholders at the
    // style resources; a sheet that cannot be opened is empty. logName is the
    // member named in the debug lines.
    static QString loadStyleSheet(const QString &path, const char *logName);

    static const QString STYLE_PATH_PLACEHOLDER;
    static const QString STYLE_PATH;
};
