#pragma once
// The installation's own key text for the settings cipher, kept in a file only
// the user can read. Created with a fresh random key on first use, read back on
// every later run, so stored secrets stay readable on this computer only.

#include <QFileDevice>
#include <QString>

class SettingsKeyFile
{
public:
    static const QString FileName;

    // Files holding secrets are kept to these bits; any of the others is reset.
    static constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions OthersAndGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                               | QFileDevice::WriteOther | QFileDevice::ExeOther;

    explicit SettingsKeyFile(QString path = defaultPath());

    // The key file in the user's configuration folder of this application.
    static QString defaultPath();

    QString path() const { return m_path; }

    // The stored key text, creating the file (mode 0600) with a fresh key when
    // it does not exist and replacing it when its text is not a usable key.
    // A null text when no usable key can be read or created.
    QString loadOrCreate() const;

    // A random decimal key text that fits in 32 bits unsigned and is never 0.
    static QString newKeyText();
    // Whether the text is a key this file could have been given: a decimal
    // that fits in 32 bits unsigned and is not 0.
    static bool isUsableKeyText(const QString &text);

private:
    QString readExisting() const;
    bool createNew(const QString &keyText) const;

    QString m_path;
};
