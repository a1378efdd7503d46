#include "config/SettingsKeyFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
// Enough for any 32-bit decimal with a line end; a bigger file is not ours.
constexpr qint64 MaxKeyFileSize = 64;
} // namespace

const QString SettingsKeyFile::FileName = QStringLiteral("settings.key");

SettingsKeyFile::SettingsKeyFile(QString path)
    : m_path(std::move(path))
{
}

QString SettingsKeyFile::defaultPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + FileName;
}

QString SettingsKeyFile::newKeyText()
{
    quint32 key = 0;
    while (key == 0)
        key = QRandomGenerator::system()->generate();
    return QString::number(key);
}

QString SettingsKeyFile::loadOrCreate() const
{
    if (m_path.isEmpty())
        return QString();
    if (!QFileInfo::exists(m_path)) {
        if (createNew(newKeyText()))
            qDebug() << "Created the settings key file" << m_path;
        // Another process may have won the race to create it; read what is there.
    }
    const QString text = readExisting();
    if (text.isNull() || isUsableKeyText(text))
        return text;

    // An empty or garbled file (a write cut short by a crash, an edit) would
    // otherwise derive key 0, which anyone can guess. Secrets stored under it
    // read as empty afterwards, as after any key change; the next ones stay
    // private.
    qWarning() << "The settings key file is damaged; a new key replaces it:" << m_path;
    if (!QFile::remove(m_path))
        return QString();
    createNew(newKeyText());
    const QString fresh = readExisting();
    return isUsableKeyText(fresh) ? fresh : QString();
}

bool SettingsKeyFile::isUsableKeyText(const QString &text)
{
    bool ok = false;
    return text.toUInt(&ok, 10) != 0 && ok;
}

QString SettingsKeyFile::readExisting() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot read the settings key file" << m_path << file.errorString();
        return QString();
    }
    // Whoever can read the key can read the stored secrets.
    if (file.permissions() & OthersAndGroup)
        file.setPermissions(OwnerOnly);
    const QString text = QString::fromLatin1(file.read(MaxKeyFileSize).trimmed());
    // Non-null even when empty: the file was readable.
    return text.isNull() ? QStringLiteral("") : text;
}

// Writes a private temporary file and moves it into place without replacing an
// existing one, so a reader never sees a half-written key and a concurrent
// creator's key is not overwritten.
bool SettingsKeyFile::createNew(const QString &keyText) const
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        qWarning() << "Cannot create the folder of the settings key file" << info.absolutePath();
        return false;
    }
    QTemporaryFile tmp(info.absolutePath() + QStringLiteral("/.settings.key-XXXXXX"));
    if (!tmp.open()) {
        qWarning() << "Cannot create the settings key file" << m_path << tmp.errorString();
        return false;
    }
    tmp.setPermissions(OwnerOnly);
    const QByteArray bytes = keyText.toLatin1() + '\n';
    if (tmp.write(bytes) != bytes.size() || !tmp.flush()) {
        qWarning() << "Cannot write the settings key file" << m_path << tmp.errorString();
        return false;
    }
    if (!tmp.rename(m_path))
        return false;
    tmp.setAutoRemove(false);
    return true;
}
