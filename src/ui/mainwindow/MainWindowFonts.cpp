// The application's embedded fonts, registered while the window is built.

#include "ui/mainwindow/MainWindow.h"

#include "util/qxlog.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// Registration order; Montserrat-ExtraLightItalic is shipped but not registered.
const char *const kMainWindowFontFiles[] = {
    "Montserrat/Montserrat-Bold.ttf",
    "Montserrat/Montserrat-Medium.ttf",
    "Montserrat/Montserrat-MediumItalic.ttf",
    "Montserrat/Montserrat-Regular.ttf",
    "Montserrat/Montserrat-Black.ttf",
    "Montserrat/Montserrat-BlackItalic.ttf",
    "Montserrat/Montserrat-BoldItalic.ttf",
    "Montserrat/Montserrat-ExtraBold.ttf",
    "Montserrat/Montserrat-ExtraBoldItalic.ttf",
    "Montserrat/Montserrat-ExtraLight.ttf",
    "Montserrat/Montserrat-Italic.ttf",
    "Montserrat/Montserrat-Light.ttf",
    "Montserrat/Montserrat-LightItalic.ttf",
    "Montserrat/Montserrat-SemiBold.ttf",
    "Montserrat/Montserrat-SemiBoldItalic.ttf",
    "Montserrat/Montserrat-Thin.ttf",
    "Montserrat/Montserrat-ThinItalic.ttf",
    "Open_Sans/OpenSans-Bold.ttf",
    "Open_Sans/OpenSans-Regular.ttf",
    "Open_Sans/OpenSans-SemiBold.ttf",
    "Open_Sans/OpenSans-SemiBoldItalic.ttf",
    "Open_Sans/OpenSans-BoldItalic.ttf",
    "Open_Sans/OpenSans-ExtraBold.ttf",
    "Open_Sans/OpenSans-ExtraBoldItalic.ttf",
    "Open_Sans/OpenSans-Italic.ttf",
    "Open_Sans/OpenSans-Light.ttf",
    "Open_Sans/OpenSans-LightItalic.ttf",
};

} // namespace

// The ":/" start names Qt's built-in resources. The trailing slash matters because font names such
// as "Open_Sans/OpenSans-Bold.ttf" are relative and bring no slash of their own.
const QString MainWindow::FONT_RESOURCE_PREFIX = QStringLiteral(":/resources/fonts/");

QStringList MainWindow::fontFiles()
{
    QStringList files;
    for (const char *file : kMainWindowFontFiles)
        files << QString::fromLatin1(file);
    return files;
}

// Returns 0 when every font was registered and a negative number otherwise. Qt reports a failed
// font as -1 and these results are added up, so three failures give -3; a caller has to test for a
// value other than 0, not for one above it.
int MainWindow::loadAllFonts()
{
    int failures = 0;
    for (const QString &file : fontFiles()) {
        // Plain joining of two texts, so m_fontFolder has to end with a slash.
        const QString path = m_fontFolder + file;
        const int result = QFontDatabase::addApplicationFont(path);
        if (result < 0) {
            qCCritical(qxCategory).nospace().noquote() << "Failed to load (res:" << result << ") " << path;
            failures += result;
            // One bad font does not stop the rest. The negative result is no font id, so the
            // family lookup below is skipped for it.
            continue;
        }
        // The family names are looked up for the log alone; the list is checked because first()
        // must not be called on an empty one.
        const QStringList families = QFontDatabase::applicationFontFamilies(result);
        if (!families.isEmpty())
            qCDebug(qxCategory).nospace().noquote() << "fontFamily=" << families.first() << " for " << path;
    }
    return failures;
}
