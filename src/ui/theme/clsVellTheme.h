#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>

// A named look of the application: colours and SVG image paths addressed by
// string keys. Keys a theme does not hold itself come from the tables shared
// by every theme (chart colours, most button images).
class clsVellTheme : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(clsVellTheme)

public:
    // Root of every theme image among the embedded resources.
    static QString g_basePathPrefix;
    // Image key -> resource path in the "common" folder.
    static QMap<QString, QString> g_commonResources;
    // Colour key -> colour, the same for every theme.
    static QMap<QString, QColor> g_commonColors;
    // 0 until the two common tables are filled, then 1.
    static int g_staticInitComplete;

    // Shown in place of an image whose key no table knows.
    static constexpr const char *RESOURCE_NOT_FOUND_PATH = ":/resources/images/error-resource-not-found.svg";

    clsVellTheme(const QString &name, QObject *parent = nullptr);

    // Own table first, then the common one; transparent when neither knows the key.
    QColor getColor(const QString &key) const;
    // Inserts or replaces in the own table; true when the key was there before.
    bool setColor(const QString &key, const QColor &colour);
    // Own table first, then the common one; the placeholder path otherwise.
    // The reference stays valid while the theme lives and its tables are not changed.
    const QString &getResource(const QString &key) const;

    const QString &getName() const { return m_themeName; }

    QString themePathPrefix() const;
    QString themePath(const QString &key) const;
    static QString commonPathPrefix();
    static QString commonPath(const QString &key);
    static QString anyPathPrefix(const QString &name);

    // Moves the own image paths into the folder of another theme; returns how many changed.
    int transform(const QString &newName);

    // Counts the own image paths that name an existing resource file and those that do not.
    bool validateResources(int &verified, int &missing) const;
    static bool validateCommonResources(int &verified, int &missing);

    static int initializeCommon();
    void initializeDefaults();

private:
    QString m_themeName;
    QMap<QString, QString> m_resources;
    QMap<QString, QColor> m_colors;
};
