#include "platforms/ICodeSignature.h"

#include "platforms/LinuxCodeSignature.h"

namespace {
ICodeSignature *g_installedCodeSignature = nullptr;
} // namespace

ICodeSignature *ICodeSignature::instance()
{
    if (g_installedCodeSignature)
        return g_installedCodeSignature;
    static LinuxCodeSignature linuxSignature;
    return &linuxSignature;
}

void ICodeSignature::setInstance(ICodeSignature *signature)
{
    g_installedCodeSignature = signature;
}
