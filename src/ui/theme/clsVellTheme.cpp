#include "ui/theme/clsVellTheme.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <initializer_list>
#include <iterator>

namespace {

// A key prefix and the names that complete it.
struct VellThemeKeyGroup
{
    const char *prefix;
    std::initializer_list<const char *> names;
};

struct VellThemeColourEntry
{
    const char *key;
    QRgb rgb;
    int alpha;
};

constexpr int kVellThemeOpaque = 255;

// clang-format off
const VellThemeKeyGroup kVellCommonImageKeys[] = {
    {"images/",
     {"anonymous", "correct-answer-check", "accordion_expand_enabled", "accordion_expand_disabled",
      "accordion_collapse", "graded", "saved", "star-empty", "star-filled", "target-response-anonymous",
      "target-response-ungraded", "target-response-correct", "target-response-incorrect",
      "target-legend-anonymous", "target-legend-ungraded", "target-legend-correct", "target-legend-incorrect",
      "refresh"}},
    {"images/hover/",
     {"toolbar-main", "activity-start", "activity-stop", "toolbar-x-left", "chevron-left", "chevron-right",
      "compare", "collapse", "expand", "bar-graph", "word-cloud", "overview", "individual-responses",
      "quiz-answer-key", "quiz-responses", "quiz-feedback", "target-delete", "target-selection", "q-plus",
      "q-minus", "confidence-details", "confidence-question"}},
    {"images/enabled/",
     {"toolbar-main-closed", "activity-start", "activity-stop", "activity-start-v2", "activity-stop-v2",
      "toolbar-polling", "toolbar-quizzing", "toolbar-x-left", "toolbar-polling-v2", "toolbar-quizzing-v2",
      "toolbar-attendees-v2", "toolbar-attendees-v3", "toolbar-groups", "toolbar-main-more", "toolbar-tools",
      "toolbar-x-left-v2", "chevron-left", "chevron-right", "compare", "collapse", "expand", "bar-graph",
      "word-cloud", "overview", "individual-responses", "quiz-responses", "quiz-answer-key", "quiz-feedback",
      "x-close-black", "x-close-white", "target-delete", "target-selection", "q-plus", "q-minus", "empty-image",
      "confidence-details", "confidence-question", "quiz-feedback-edit", "quiz-feedback-delete",
      "poll-answer-edit", "poll-answer-delete", "event-toolbar-join-qr", "alarm_clock", "emoji", "sort-updown",
      "results-overview"}},
    {"images/disabled/",
     {"toolbar-polling", "toolbar-quizzing", "toolbar-x", "toolbar-polling-v2", "toolbar-quizzing-v2",
      "toolbar-attendees-v2", "toolbar-attendees-v3", "toolbar-groups", "toolbar-main-more", "toolbar-tools",
      "toolbar-x-v2", "activity-polling-start", "activity-polling-stop", "activity-stop",
      "activity-polling-start-v2", "activity-polling-stop-v2", "activity-stop-v2", "chevron-left",
      "chevron-right", "compare", "collapse", "expand", "bar-graph", "word-cloud", "overview",
      "individual-responses", "quiz-responses", "quiz-feedback", "refresh", "target-delete", "target-selection",
      "q-plus", "q-minus", "confidence-details", "confidence-question", "event-toolbar-join-qr", "sort-updown",
      "results-overview"}},
    {"images/activated/",
     {"bar-graph", "word-cloud", "overview", "individual-responses", "quiz-answer-key", "quiz-responses",
      "quiz-feedback", "target-selection", "confidence-details", "confidence-question", "sort-updown",
      "results-overview", "toolbar-tools"}},
    // Complete resource paths used as keys; the toolbars load these images directly.
    {"", {":/resources/images/group_black.svg", ":/resources/images/group_dark_grey.svg"}},
};
// clang-format on

const VellThemeColourEntry kVellCommonColours[] = {
    {"barchart/response/count/header/background", 0xf8f8f8, kVellThemeOpaque},
    {"barchart/anon", 0xb7babf, kVellThemeOpaque},
    {"barchart/confidence/rating", 0xb6babf, kVellThemeOpaque},
    {"barchart/ungraded", 0xb158d1, kVellThemeOpaque},
    {"barchart/notoplabel/ungraded", 0x0c0885, kVellThemeOpaque},
    {"barchart/graded/ma/response/background", 0xf8f8f8, kVellThemeOpaque},
    {"barchart/graded/correct", 0x2fbc5f, kVellThemeOpaque},
    {"barchart/graded/partially/correct", 0xd1a515, kVellThemeOpaque},
    {"barchart/graded/incorrect", 0xcc1100, kVellThemeOpaque},
    {"barchart/hover/vertical", 0xebedee, 192},
    {"barchart/hover/horizontal", 0xebeded, 192},
    {"barchart/horizontal/brush", 0xf3f3f3, kVellThemeOpaque},
    {"barchart/horizontal/pen", 0xd3d3d3, kVellThemeOpaque},
    {"barchart/horizontal/other/pen", 0x8c8c8c, kVellThemeOpaque},
    {"barchart/horizontal/banner/brush", 0xcff3f9, kVellThemeOpaque},
    {"barchart/horizontal/notoplabel/brush", 0xc4c4c4, kVellThemeOpaque},
    {"content/icon/divider/pen", 0xdddddd, kVellThemeOpaque},
    {"content/horizontal/divider/pen", 0xdddddd, kVellThemeOpaque},
    {"network/error/background", 0xffffff, 179},
    {"network/error/text", 0x001a4b, kVellThemeOpaque},
    {"network/notification/background", 0x262626, kVellThemeOpaque},
    {"network/notification/text", 0xfefefe, kVellThemeOpaque},
    {"target/border", 0xb6babf, kVellThemeOpaque},
    {"target/hover", 0x030d1a, 76},
};

const VellThemeKeyGroup kVellThemeOwnImageKeys[] = {
    {"images/enabled/",
     {"left-arrow-backtomain", "countdown-up-arrow", "countdown-down-arrow", "results-button", "menu-ellipses",
      "menu-short", "roster-button", "location-button", "left-arrow-backtomain-v2", "countdown-up-arrow-v2",
      "countdown-down-arrow-v2", "results-button-v2", "menu-ellipses-v2", "menu-short-v2", "roster-button-v2",
      "location-button-v2", "bluetooth-button"}},
    {"images/disabled/",
     {"menu-ellipses", "results-button", "roster-button", "location-button", "menu-ellipses-v2", "results-button-v2",
      "roster-button-v2", "location-button-v2", "bluetooth-button"}},
    {"images/hover/",
     {"left-arrow-backtomain", "countdown-up-arrow", "countdown-down-arrow", "results-button", "menu-ellipses",
      "menu-ellipses-results", "roster-button", "location-button", "location-button-off"}},
    {"images/activated/",
     {"menu-ellipses", "menu-ellipses-results", "results-button", "roster-button", "location-button",
      "location-button-off", "menu-ellipses-v2", "menu-ellipses-results-v2", "results-button-v2", "roster-button-v2",
      "location-button-v2", "location-button-off-v2", "location-button-v3", "location-button-off-v3",
      "bluetooth-button", "bluetooth-button-off"}},
    {"images/inactivated/", {"roster-button", "roster-button-v2"}},
};

// Alpha 0 entries are Qt::transparent: every channel 0.
const VellThemeColourEntry kVellThemeOwnColours[] = {
    {"toolbar/main/background", 0xffffff, kVellThemeOpaque},
    {"window/results/background", 0xffffff, kVellThemeOpaque},
    {"window/results/frame", 0xe9e9e9, kVellThemeOpaque},
    {"toolbar/main/divider", 0xdddddd, kVellThemeOpaque},
    {"button/main/rollover/background", 0xe8e8e8, kVellThemeOpaque},
    {"toolbar/polling/background", 0xffffff, kVellThemeOpaque},
    {"toolbar/polling/divider", 0xdddddd, kVellThemeOpaque},
    {"button/polling/rollover/background", 0xe8e8e8, kVellThemeOpaque},
    {"combo/background", 0xfefefe, kVellThemeOpaque},
    {"combo/background/disabled", 0xf3f3f3, kVellThemeOpaque},
    {"combo/text", 0x000000, kVellThemeOpaque},
    {"combo/frame", 0xb6babf, kVellThemeOpaque},
    {"combo/arrow", 0x121721, kVellThemeOpaque},
    {"label/background", 0x000000, 0},
    {"label/text", 0x000000, kVellThemeOpaque},
    {"label/headertext", 0x616366, kVellThemeOpaque},
    {"countdown/background", 0x000000, 0},
    {"countdown/text", 0x030d1a, kVellThemeOpaque},
    {"trayhandle/results/background", 0xf3f3f3, kVellThemeOpaque},
    {"trayhandle/results/frame", 0xdddddd, kVellThemeOpaque},
    {"trayhandle/results/pointer", 0x888b8f, kVellThemeOpaque},
    {"questionlistview/plusminus/results/background", 0xf3f3f3, kVellThemeOpaque},
    {"questionlistview/plusminus/results/frame", 0xe9e9e9, kVellThemeOpaque},
    {"toolbar/results/background", 0xf3f3f3, kVellThemeOpaque},
    {"toolbar/results/frame", 0xdddddd, kVellThemeOpaque},
    {"toolbar/window/border", 0xdee0e3, kVellThemeOpaque},
};

QColor vellThemeColour(const VellThemeColourEntry &entry)
{
    QColor colour(entry.rgb);
    colour.setAlpha(entry.alpha);
    return colour;
}

template <typename PathOf>
void fillVellThemeImages(QMap<QString, QString> &table, const VellThemeKeyGroup *groups, std::size_t count,
                         PathOf pathOf)
{
    for (std::size_t g = 0; g < count; ++g) {
        for (const char *name : groups[g].names) {
            const QString key = QLatin1String(groups[g].prefix) + QLatin1String(name);
            table.insert(key, pathOf(key));
        }
    }
}

void fillVellThemeColours(QMap<QString, QColor> &table, const VellThemeColourEntry *entries, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        table.insert(QLatin1String(entries[i].key), vellThemeColour(entries[i]));
}

// Walks an image table in key order, logging each path as found or missing.
template <typename Found, typename Missing>
bool checkVellThemeImages(const QMap<QString, QString> &table, int &verified, int &missing, Found found, Missing lost)
{
    verified = 0;
    missing = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (QFile::exists(it.value())) {
            ++verified;
            found(it.key(), it.value(), QFileInfo(it.value()).size());
        } else {
            ++missing;
            lost(it.value());
        }
    }
    return missing == 0;
}

} // namespace

// Defined before the initialiser below, so they are constructed before it runs
// and destroyed at program exit after everything constructed later.
QString clsVellTheme::g_basePathPrefix;
QMap<QString, QString> clsVellTheme::g_commonResources;
QMap<QString, QColor> clsVellTheme::g_commonColors;
int clsVellTheme::g_staticInitComplete = 0;

namespace {

// Fills the shared tables during start-up, before any theme object exists.
struct VellThemeStaticInit
{
    VellThemeStaticInit()
    {
        clsVellTheme::g_basePathPrefix = QStringLiteral(":/resources/themes");
        clsVellTheme::initializeCommon();
    }
};

const VellThemeStaticInit g_vellThemeStaticInit;

} // namespace

clsVellTheme::clsVellTheme(const QString &name, QObject *parent)
    : QObject(parent)
    , m_themeName(name)
{
    initializeDefaults();
}

int clsVellTheme::initializeCommon()
{
    if (g_staticInitComplete != 0)
        return g_staticInitComplete;
    fillVellThemeImages(g_commonResources, kVellCommonImageKeys, std::size(kVellCommonImageKeys),
                        [](const QString &key) { return commonPath(key); });
    fillVellThemeColours(g_commonColors, kVellCommonColours, std::size(kVellCommonColours));
    g_staticInitComplete = 1;
    return 1;
}

void clsVellTheme::initializeDefaults()
{
    fillVellThemeImages(m_resources, kVellThemeOwnImageKeys, std::size(kVellThemeOwnImageKeys),
                        [this](const QString &key) { return themePath(key); });
    fillVellThemeColours(m_colors, kVellThemeOwnColours, std::size(kVellThemeOwnColours));
}

QColor clsVellTheme::getColor(const QString &key) const
{
    auto own = m_colors.constFind(key);
    if (own != m_colors.cend())
        return own.value();
    auto common = g_commonColors.constFind(key);
    if (common != g_commonColors.cend())
        return common.value();
    qWarning().noquote() << "getColor failed:" << key;
    return QColor(Qt::transparent);
}

bool clsVellTheme::setColor(const QString &key, const QColor &colour)
{
    const bool existed = m_colors.contains(key);
    m_colors.insert(key, colour);
    return existed;
}

const QString &clsVellTheme::getResource(const QString &key) const
{
    auto own = m_resources.constFind(key);
    if (own != m_resources.cend())
        return own.value();
    auto common = g_commonResources.constFind(key);
    if (common != g_commonResources.cend())
        return common.value();
    static const QString placeholder = QLatin1String(RESOURCE_NOT_FOUND_PATH);
    qWarning().noquote() << "no resource:" << key;
    return placeholder;
}

QString clsVellTheme::themePathPrefix() const
{
    return anyPathPrefix(m_themeName);
}

QString clsVellTheme::themePath(const QString &key) const
{
    return themePathPrefix() + key + QLatin1String(".svg");
}

QString clsVellTheme::commonPathPrefix()
{
    return anyPathPrefix(QStringLiteral("common"));
}

QString clsVellTheme::commonPath(const QString &key)
{
    return commonPathPrefix() + key + QLatin1String(".svg");
}

QString clsVellTheme::anyPathPrefix(const QString &name)
{
    return g_basePathPrefix + QLatin1Char('/') + name + QLatin1Char('/');
}

int clsVellTheme::transform(const QString &newName)
{
    const QString from = themePathPrefix();
    const QString to = anyPathPrefix(newName);
    int changed = 0;
    for (auto it = m_resources.begin(); it != m_resources.end(); ++it) {
        QString moved = it.value();
        moved.replace(from, to, Qt::CaseSensitive);
        if (moved != it.value()) {
            it.value() = moved;
            ++changed;
        }
    }
    return changed;
}

bool clsVellTheme::validateResources(int &verified, int &missing) const
{
    return checkVellThemeImages(
        m_resources, verified, missing,
        [this](const QString &key, const QString &path, qint64 size) {
            qInfo().noquote() << m_themeName << key << path << "size:" << size;
        },
        [this](const QString &path) { qWarning().noquote() << m_themeName << "missing:" << path; });
}

bool clsVellTheme::validateCommonResources(int &verified, int &missing)
{
    return checkVellThemeImages(
        g_commonResources, verified, missing,
        [](const QString &key, const QString &path, qint64 size) {
            qInfo().noquote() << "common:" << key << path << "size:" << size;
        },
        [](const QString &path) { qWarning().noquote() << "common missing:" << path; });
}
