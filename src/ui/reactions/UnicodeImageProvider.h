#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// Serves "image://unicodeimageprovider/<emoji code>" to the reactions view:
// the SVG downloaded for the code when there is one, else the built-in
// picture, rendered afresh at the requested size on every call.
class UnicodeImageProvider : public QQuickImageProvider
{
public:
    // The single provider; a new one is made when the engine that owned the
    // previous one has deleted it.
    static UnicodeImageProvider *instance();

    UnicodeImageProvider();
    ~UnicodeImageProvider() override;

    void addSvg(const QString &unicode, const QByteArray &svg);
    void loadBackupEmojiImages();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QImage renderSvg(const QByteArray &svg, QSize *size, const QSize &requestedSize);

    // Emoji code -> resource path of the built-in picture.
    static const QMap<QString, QString> m_unicodeToSvgPath;

    // ---- Read access for the window and tests.
    bool hasDownloadedSvg(const QString &unicode) const { return m_unicodeToSvgMap.contains(unicode); }
    int downloadedCount() const { return m_unicodeToSvgMap.size(); }
    int backupCount() const { return m_backupUnicodeToSvgMap.size(); }

private:
    QMap<QString, QByteArray> m_unicodeToSvgMap;
    QMap<QString, QByteArray> m_backupUnicodeToSvgMap;
};
