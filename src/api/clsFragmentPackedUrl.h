#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

// A URL of the instructor web application, which routes its pages in the
// fragment: "scheme://authority/#/inner/path?inner=query". Unpacked, the
// inner path and query become ordinary components that callers read and
// change in m_query; getRebuilt() packs them back into the form the page
// expects.
//
// A short-lived value object on the GUI thread, without a parent.
class clsFragmentPackedUrl : public QObject
{
    Q_OBJECT

public:
    clsFragmentPackedUrl();
    explicit clsFragmentPackedUrl(const QUrl &url);

    // The same as constructing from `url`, on an existing object.
    void setFromUrl(const QUrl &url);
    const QUrl &operator=(const QUrl &url);

    // Source URL -> components.
    void extractFromFragmentPacked();
    // Components -> rebuilt (normal) URL.
    void rebuildFromComponents();
    // The components packed into the web application's form.
    QUrl getRebuilt();
    static QUrl normalToFragmentPacked(const QUrl &url);

    // Removes the first item with this key; whether there was one.
    bool removeNormalizedQueryItem(const QString &key);

    const QString &scheme() const { return m_scheme; }
    const QString &authority() const { return m_authority; }
    const QString &path() const { return m_path; }
    const QString &fragment() const { return m_fragment; }
    const QUrl &sourceUrl() const { return m_sourceUrl; }
    const QUrl &rebuiltUrl() const { return m_rebuiltUrl; }
    qint64 serialNumber() const { return m_serialNumber; }

    // Advanced by each construction; GUI thread only.
    static qint64 g_nextSerialNumber;

private:
    QString m_scheme;
    QString m_authority; // user information, host and port, pretty-decoded
    QString m_path;      // decoded

public:
    QUrlQuery m_query;

private:
    QString m_fragment; // empty once unpacked
    QUrl m_sourceUrl;
    QUrl m_rebuiltUrl;
    qint64 m_serialNumber;
};
