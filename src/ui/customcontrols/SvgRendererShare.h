#pragma once
// Renderers of SVG images, shared by path while any holder keeps one. The
// application's own (resource) images never change, and the toolbars and
// results windows load the same few dozen of them hundreds of times over
// while they are built; parsing each once is most of what loading costs.
// An image from a file gets a renderer of its own every time, as the file
// may change. A renderer goes by deferred deletion once its last holder
// lets go of it, since a paint may still be using it. GUI thread only.

#include <QSharedPointer>
#include <QString>

class QSvgRenderer;

class SvgRendererShare
{
public:
    static QSharedPointer<QSvgRenderer> renderer(const QString &path);
    // Whether images from the path are shared (a resource path).
    static bool shares(const QString &path);
};
