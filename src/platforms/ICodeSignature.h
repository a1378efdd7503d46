#pragma once

#include <QString>

// What the installer asks of the system's code-signing service: whether an
// application bundle is signed as a whole, and by the same key as the running
// application. One implementation is selected for the whole process; tests
// install a scripted one.
class ICodeSignature
{
public:
    struct Verdict
    {
        bool passed = false;
        // Why the bundle passed or was refused, for the logs.
        QString reason;
    };

    virtual ~ICodeSignature() = default;

    // The bundle at bundlePath exists, its signature is valid for all its
    // content, and it is signed with the key of the bundle at
    // runningBundlePath.
    virtual Verdict checkBundle(const QString &bundlePath, const QString &runningBundlePath) = 0;

    // The process-wide service: the one installed with setInstance, else the
    // Linux one (created on first use, kept until exit).
    static ICodeSignature *instance();
    // Installs a service (not owned); null goes back to the Linux one.
    static void setInstance(ICodeSignature *signature);
};
