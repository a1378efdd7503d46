#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class clsVellTheme;

// Registry of the named themes ("default", "anonymous") and which one is
// current. Each toolbar owns one; widgets ask it for the current theme.
class clsVellThemeManager : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(clsVellThemeManager)

public:
    explicit clsVellThemeManager(QObject *parent = nullptr);
    ~clsVellThemeManager() override;

    // Never null.
    clsVellTheme *getCurrent() const;
    const QString &getCurrentName() const { return m_current; }
    // Switches to a registered theme (exact name) and emits on_themeChanged;
    // false for an unknown name or the current one.
    bool setCurrent(const QString &name);
    // Exact tag, then its lower-case form, then "default". Never null.
    clsVellTheme *getTheme(const QString &tag) const;
    bool hasTheme(const QString &tag) const;
    // Takes ownership; a theme already under the tag is released later.
    void addTheme(const QString &tag, clsVellTheme *theme);
    void clearThemes();

    bool validateResources(int &verified, int &missing, int &commonMissing) const;

signals:
    void on_themeChanged(clsVellTheme *newTheme);

private:
    QMap<QString, clsVellTheme *> m_themes;
    QString m_current;
};
