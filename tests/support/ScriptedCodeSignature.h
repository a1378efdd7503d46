#pragma once
// A code-signing service that answers as the test scripted it and records the
// bundles it was asked about. It installs itself as the process's service
// while it lives.

#include "platforms/ICodeSignature.h"

#include <QList>
#include <QPair>
#include <QString>

class ScriptedCodeSignature : public ICodeSignature
{
public:
    ScriptedCodeSignature() { ICodeSignature::setInstance(this); }
    ~ScriptedCodeSignature() override { ICodeSignature::setInstance(nullptr); }
    ScriptedCodeSignature(const ScriptedCodeSignature &) = delete;
    ScriptedCodeSignature &operator=(const ScriptedCodeSignature &) = delete;

    Verdict checkBundle(const QString &bundlePath, const QString &runningBundlePath) override
    {
        checks.append({bundlePath, runningBundlePath});
        return answer;
    }

    Verdict answer{true, QStringLiteral("scripted")};
    // (bundle, running bundle) per call.
    QList<QPair<QString, QString>> checks;
};
