#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringView>

// Removes credentials from text, bytes and JSON before they are logged.
// clsVellConnectionManager derives from this class, so writers call these as
// clsVellConnectionManager::FilterOutSecurityInfo.
//
// Every operation returns a scrubbed copy, keeps no state and may be called
// from any thread. Each runs in time linear in the size of its input.
class clsVellLogScrubber
{
public:
    // Text form: values of credential-named query items and form fields,
    // values of credential-named JSON members (also in JSON that is itself
    // escaped inside a JSON string), and the password of a URL's user
    // information are emptied. Text without any of these comes back unchanged.
    static QString FilterOutSecurityInfo(const QString &text);
    // The bytes decoded as UTF-8 (invalid sequences replaced), then the text form.
    static QString FilterOutSecurityInfo(const QByteArray &bytes);
    // JSON form: question documents lose their image-URL members, then every
    // credential-named member is removed and every string value gets the text
    // form, at every depth. A null document comes back null.
    static QJsonDocument FilterOutSecurityInfo(const QJsonDocument &doc);

    // Whether a query item, form field, JSON member or header of this name
    // carries a credential (compared without regard to case).
    static bool isCredentialName(QStringView name);

protected:
    clsVellLogScrubber() = default;
    ~clsVellLogScrubber() = default;
};
