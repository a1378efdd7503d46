#include "platforms/IKeyEventPoster.h"

#include "platforms/X11KeyEventPoster.h"

namespace {
IKeyEventPoster *g_installedKeyEventPoster = nullptr;
} // namespace

IKeyEventPoster::~IKeyEventPoster() = default;

IKeyEventPoster *IKeyEventPoster::getSingleton()
{
    if (g_installedKeyEventPoster)
        return g_installedKeyEventPoster;
    static X11KeyEventPoster platformPoster;
    return &platformPoster;
}

void IKeyEventPoster::setSingleton(IKeyEventPoster *poster)
{
    g_installedKeyEventPoster = poster;
}
