#pragma once
// A started main window for the sign-in tests: the launch update check has
// run, the REST core signs in against the rig's cloud with the cloud's API
// key, and the per-user settings are read back raw and decrypted.

#include "ui/mainwindow/MainWindowRig.h"

#include "api/clsVellConnectionManager.h"
#include "config/clsSettings.h"
#include "support/testcloud/TestCloudAuth.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

class SignInTest : public MainWindowRigTest
{
protected:
    void SetUp() override
    {
        m_savedApiKey = clsVellConnectionManager::AUTH_APIKEY;
        clsVellConnectionManager::AUTH_APIKEY = QString::fromLatin1(testcloud::TestCloudAuth::DEFAULT_API_KEY);
        MainWindowRigTest::SetUp();
        if (HasFatalFailure())
            return;
        w = rig.window.get();
        // The launch update check runs now, once, rather than into the test.
        w->preUpdateInitContinue();
        ASSERT_TRUE(rig.waitForUpdateCheck());
    }

    void TearDown() override { clsVellConnectionManager::AUTH_APIKEY = m_savedApiKey; }

    // Keeps the REST core out of tests of the window's own bookkeeping.
    void detachRestCore() { QObject::disconnect(w, &MainWindow::loginTokenChanged, w->m_connectionManager, nullptr); }

    // A per-user value as stored (raw) or decrypted.
    QString rawUserValue(const QString &keyTemplate, const QString &userId) const
    {
        return w->m_settings->getValue(clsSettings::userKey(keyTemplate, userId), false);
    }
    QString userValue(const QString &keyTemplate, const QString &userId) const
    {
        return w->m_settings->getValue(clsSettings::userKey(keyTemplate, userId), true);
    }

    // Lines of `log` holding any of `secrets`.
    static QStringList linesWithSecrets(const QStringList &lines, const QStringList &secrets)
    {
        QStringList hits;
        for (const QString &line : lines) {
            for (const QString &secret : secrets) {
                if (!secret.isEmpty() && line.contains(secret))
                    hits << line;
            }
        }
        return hits;
    }

    MainWindow *w = nullptr;

private:
    QString m_savedApiKey;
};
