/*
 * Turns an emoji code into a picture by looking up SVG bytes and rendering them. addSvg and
 * loadBackupEmojiImages fill two maps; requestImage tries the first and falls back to the second.
 * The backups therefore count only after loadBackupEmojiImages has run.
 */
#include "ui/reactions/UnicodeImageProvider.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

#include "util/qxlog.h"

namespace {
// The provider handed out by instance(); cleared by the provider's
// destructor so a deleted provider is never handed out again.
UnicodeImageProvider *g_unicodeImageProviderInstance = nullptr;
QMutex &unicodeImageProviderMutex()
{
    // A function-local static is built on first use, and its construction is thread-safe, so the
    // mutex is ready however early instance() is called.
    static QMutex mutex;
    return mutex;
}
} // namespace

// The braces belong to the key: an id has to decode to "{1F44D}", as a bare "1F44D" finds nothing.
const QMap<QString, QString> UnicodeImageProvider::m_unicodeToSvgPath = {
    {QStringLiteral("{1F44D}"), QStringLiteral(":/resources/images/reactions/backup-emojis/thumbs-up.svg")},
    {QStringLiteral("{1F44E}"), QStringLiteral(":/resources/images/reactions/backup-emojis/thumbs-down.svg")},
    {QStringLiteral("{1F600}"), QStringLiteral(":/resources/images/reactions/backup-emojis/smiley.svg")},
    {QStringLiteral("{1F641}"), QStringLiteral(":/resources/images/reactions/backup-emojis/frowny.svg")},
    {QStringLiteral("{1F44F}"), QStringLiteral(":/resources/images/reactions/backup-emojis/clap.svg")},
    {QStringLiteral("{23F8}"), QStringLiteral(":/resources/images/reactions/backup-emojis/pause.svg")},
    {QStringLiteral("{2753}"), QStringLiteral(":/resources/images/reactions/backup-emojis/question-mark.svg")},
};

UnicodeImageProvider *UnicodeImageProvider::instance()
{
    // The lock spans both the test and the creation, so two threads arriving together cannot each
    // make a provider.
    QMutexLocker locker(&unicodeImageProviderMutex());
    if (!g_unicodeImageProviderInstance)
        g_unicodeImageProviderInstance = new UnicodeImageProvider();
    return g_unicodeImageProviderInstance;
}

UnicodeImageProvider::UnicodeImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

UnicodeImageProvider::~UnicodeImageProvider()
{
    QMutexLocker locker(&unicodeImageProviderMutex());
    // The constructor is public, so a provider made outside instance() may die here; it must leave
    // the shared pointer alone.
    if (g_unicodeImageProviderInstance == this)
        g_unicodeImageProviderInstance = nullptr;
}

void UnicodeImageProvider::addSvg(const QString &unicode, const QByteArray &svg)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "unicode" << unicode;
    // Empty data is dropped, so it neither replaces an SVG stored earlier nor makes
    // hasDownloadedSvg true.
    if (svg.isEmpty())
        return;
    m_unicodeToSvgMap.insert(unicode, svg);
}

void UnicodeImageProvider::loadBackupEmojiImages()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    for (auto it = m_unicodeToSvgPath.cbegin(); it != m_unicodeToSvgPath.cend(); ++it) {
        QFile file(it.value());
        // An unreadable resource costs only its own picture; the loop goes on with the rest. A
        // repeated load overwrites the same keys.
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(qxCategory).noquote() << "Failed to load SVG:" << it.value();
            continue;
        }
        m_backupUnicodeToSvgMap.insert(it.key(), file.readAll());
    }
}

QImage UnicodeImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "generating image for " << id;
    // The braces may arrive percent-encoded: "%7B1F44D%7D" becomes "{1F44D}", the form the map
    // keys have.
    const QString decodedId = QUrl::fromPercentEncoding(id.toUtf8());
    qCDebug(qxCategory).noquote() << "decodedId " << decodedId;

    QImage image;
    const auto primary = m_unicodeToSvgMap.constFind(decodedId);
    if (primary != m_unicodeToSvgMap.cend()) {
        image = renderSvg(primary.value(), size, requestedSize);
        if (image.isNull())
            qCWarning(qxCategory).noquote()
                << "Image found in primary map (m_unicodeToSvgMap) is empty. Will check in backup";
    }
    // A null image here means either no added SVG or one that could not be rendered; both go to
    // the backup.
    if (image.isNull()) {
        const auto backup = m_backupUnicodeToSvgMap.constFind(decodedId);
        if (backup != m_backupUnicodeToSvgMap.cend())
            image = renderSvg(backup.value(), size, requestedSize);
    }
    if (image.isNull())
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "no SVG data found for unicode" << decodedId;
    return image;
}

QImage UnicodeImageProvider::renderSvg(const QByteArray &svg, QSize *size, const QSize &requestedSize)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        qCDebug(qxCategory).noquote() << "Invalid SVG data";
        return QImage();
    }
    const QSize defaultSize = renderer.defaultSize();
    // Reports the SVG's own size, not the rendered one, which is what Qt Quick expects from an
    // image provider.
    if (size)
        *size = defaultSize;
    // Both sides must be positive. With a default of 36x36, a request for 64x64 gives 64x64, but
    // 64x0 gives 36x36.
    const QSize imageSize = requestedSize.width() > 0 && requestedSize.height() > 0 ? requestedSize : defaultSize;
    if (imageSize.isEmpty())
        return QImage();
    QImage image(imageSize, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised, so without this fill, stray data would show around
    // the drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(imageSize)));
    return image;
}
