/*
 * Hands out SVG renderers through a static hash of weak pointers keyed by path, so the hash itself
 * keeps no renderer alive. Paths that are not resources bypass it.
 */
#include "ui/customcontrols/SvgRendererShare.h"

#include <QHash>
#include <QSvgRenderer>
#include <QWeakPointer>

#include <iterator>

namespace {

using SvgShareHeld = QHash<QString, QWeakPointer<QSvgRenderer>>;

SvgShareHeld &svgShareHeld()
{
    static SvgShareHeld renderers;
    return renderers;
}

QSharedPointer<QSvgRenderer> svgShareNew(const QString &path)
{
    return QSharedPointer<QSvgRenderer>(new QSvgRenderer(path), &QObject::deleteLater);
}

} // namespace

bool SvgRendererShare::shares(const QString &path)
{
    // The path is the key as written, so ":/a.svg" and "qrc:/a.svg" get separate renderers.
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"));
}

QSharedPointer<QSvgRenderer> SvgRendererShare::renderer(const QString &path)
{
    if (!shares(path))
        return svgShareNew(path);
    SvgShareHeld &held = svgShareHeld();
    if (QSharedPointer<QSvgRenderer> shared = held.value(path).toStrongRef())
        return shared;
    // A miss also sweeps out entries whose renderer has gone, which keeps dead paths from piling
    // up.
    for (auto it = held.begin(); it != held.end();)
        it = it.value().isNull() ? held.erase(it) : std::next(it);
    QSharedPointer<QSvgRenderer> fresh = svgShareNew(path);
    held.insert(path, fresh);
    return fresh;
}
