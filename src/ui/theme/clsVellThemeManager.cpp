#include "ui/theme/clsVellThemeManager.h"

#include "ui/theme/clsVellTheme.h"

#include <QColor>
#include <QDebug>

namespace {

const char kVellThemeDefaultName[] = "default";
const char kVellThemeAnonymousName[] = "anonymous";

struct VellThemeColourReplacement
{
    const char *key;
    QRgb rgb;
};

// What "anonymous" paints differently from "default": a dark polling area with white text.
const VellThemeColourReplacement kVellAnonymousColours[] = {
    {"toolbar/polling/background", 0x030d1a},
    {"toolbar/polling/divider", 0xf3f3f3},
    {"button/polling/rollover/background", 0x3f3f3f},
    {"label/text", 0xffffff},
    {"label/headertext", 0xffffff},
    {"countdown/text", 0xffffff},
    {"toolbar/window/border", 0xdee0e3},
};

} // namespace

clsVellThemeManager::clsVellThemeManager(QObject *parent)
    : QObject(parent)
    , m_current(QLatin1String(kVellThemeDefaultName))
{
    addTheme(QLatin1String(kVellThemeDefaultName), new clsVellTheme(QLatin1String(kVellThemeDefaultName)));
    auto *anonymous = new clsVellTheme(QLatin1String(kVellThemeAnonymousName));
    addTheme(QLatin1String(kVellThemeAnonymousName), anonymous);
    for (const VellThemeColourReplacement &replacement : kVellAnonymousColours)
        anonymous->setColor(QLatin1String(replacement.key), QColor(replacement.rgb));
}

clsVellThemeManager::~clsVellThemeManager()
{
    clearThemes();
}

clsVellTheme *clsVellThemeManager::getCurrent() const
{
    clsVellTheme *theme = m_themes.value(m_current, nullptr);
    if (theme == nullptr)
        qFatal("Cannot access current theme %s", qPrintable(m_current));
    return theme;
}

bool clsVellThemeManager::setCurrent(const QString &name)
{
    auto found = m_themes.constFind(name);
    if (found == m_themes.cend()) {
        qWarning().noquote() << "Ignoring request to set current theme (not found):" << name;
        return false;
    }
    if (name == m_current) {
        qWarning().noquote() << "No change to current theme" << m_current;
        return false;
    }
    m_current = name;
    emit on_themeChanged(found.value());
    return true;
}

clsVellTheme *clsVellThemeManager::getTheme(const QString &tag) const
{
    auto exact = m_themes.constFind(tag);
    if (exact != m_themes.cend())
        return exact.value();
    auto folded = m_themes.constFind(tag.toLower());
    if (folded != m_themes.cend())
        return folded.value();
    qWarning().noquote() << "theme tag not found, using default:" << tag;
    return m_themes.value(QLatin1String(kVellThemeDefaultName));
}

bool clsVellThemeManager::hasTheme(const QString &tag) const
{
    if (m_themes.contains(tag))
        return true;
    if (m_themes.contains(tag.toLower())) {
        qWarning().noquote() << "Non-lowercase theme tag:" << tag;
        return true;
    }
    return false;
}

void clsVellThemeManager::addTheme(const QString &tag, clsVellTheme *theme)
{
    // A null entry would leave getCurrent and getTheme without an answer.
    if (theme == nullptr) {
        qWarning().noquote() << "Ignoring null theme:" << tag;
        return;
    }
    auto existing = m_themes.find(tag);
    if (existing != m_themes.end()) {
        qWarning().noquote() << "Replacing existing theme:" << tag;
        // The same object again stays registered rather than being released under us.
        if (existing.value() != theme)
            existing.value()->deleteLater();
    }
    m_themes.insert(tag, theme);
}

void clsVellThemeManager::clearThemes()
{
    for (auto it = m_themes.begin(); it != m_themes.end(); ++it) {
        it.value()->deleteLater();
        it.value() = nullptr;
    }
    m_themes.clear();
}

bool clsVellThemeManager::validateResources(int &verified, int &missing, int &commonMissing) const
{
    verified = 0;
    missing = 0;
    commonMissing = 0;
    for (auto it = m_themes.cbegin(); it != m_themes.cend(); ++it) {
        int v = 0;
        int m = 0;
        if (it.value()->validateResources(v, m))
            qInfo().noquote() << "PASS:" << it.key() << v << "resources verified";
        else
            qWarning().noquote() << "FAIL:" << it.key() << v << "verified," << m << "resources missing";
        verified += v;
        missing += m;
    }
    int cv = 0;
    if (clsVellTheme::validateCommonResources(cv, commonMissing))
        qInfo().noquote() << "PASS: common" << cv << "resources verified";
    else
        qWarning().noquote() << "FAIL: common" << cv << "verified," << commonMissing << "resources missing";
    verified += cv;
    return verified > 0 && missing == 0 && commonMissing == 0;
}
