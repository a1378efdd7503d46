// The serial-port discovery's extra port from the deployment settings, with a
// simulated serial base behind a pseudo-terminal: listed beside what sysfs
// shows, only while it is a character device and only once, and found by the
// base controller as it would find a plugged-in base.

#include "platforms/LinuxSerialPortDiscovery.h"

#include "config/clsDeploymentSettings.h"
#include "support/ControllerOnBaseRig.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <unistd.h>

using basesim::BaseKind;
using basesim::BaseSim;

namespace {

using Ports = std::vector<std::string>;

class SerialDiscoveryExtraPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ptyPath = sim.path();
        ASSERT_FALSE(ptyPath.empty());
        ptyName = ptyPath.substr(ptyPath.find_last_of('/') + 1);
    }
    void TearDown() override { clsDeploymentSettings::clear(); }

    static void configure(const std::string &port)
    {
        clsDeploymentSettings::setValues(
            {{clsDeploymentSettings::KEY_EXTRA_SERIAL_PORT, QString::fromStdString(port)}});
    }

    std::string inFolder(const char *name) const { return QDir(folder.path()).filePath(name).toStdString(); }

    // A sysfs laid out with one USB serial port (ids 1881:0800) whose tty is
    // named as the pty, so that devRoot "/dev/pts" turns it into the pty's path.
    std::string sysfsWithThePtyAsUsbPort() const
    {
        QDir root(folder.path());
        const QString usb = QStringLiteral("sys/devices/usb1/1-1");
        EXPECT_TRUE(root.mkpath(usb + QStringLiteral("/1-1:1.0")));
        for (const auto &[file, text] : {std::pair{"idVendor", "1881\n"}, std::pair{"idProduct", "0800\n"}}) {
            QFile id(root.filePath(usb + QLatin1Char('/') + QLatin1String(file)));
            EXPECT_TRUE(id.open(QIODevice::WriteOnly));
            id.write(text);
        }
        const QString ttyFolder = QStringLiteral("sys/class/tty/") + QString::fromStdString(ptyName);
        EXPECT_TRUE(root.mkpath(ttyFolder));
        EXPECT_EQ(::symlink(root.filePath(usb + QStringLiteral("/1-1:1.0")).toUtf8().constData(),
                            root.filePath(ttyFolder + QStringLiteral("/device")).toUtf8().constData()),
                  0);
        return root.filePath(QStringLiteral("sys")).toStdString();
    }

    BaseSim sim{BaseKind::Ghz24Serial}; // not installed: only the setting leads to it
    QTemporaryDir folder;
    std::string ptyPath;
    std::string ptyName;
};

TEST_F(SerialDiscoveryExtraPort, ListsTheConfiguredPortOnlyWhileItIsACharacterDeviceAndOnlyOnce)
{
    const std::string link = inFolder("base-link");
    ASSERT_EQ(::symlink(ptyPath.c_str(), link.c_str()), 0);
    const std::string plainFile = inFolder("not-a-device");
    QFile(QString::fromStdString(plainFile)).open(QIODevice::WriteOnly);
    const std::string noSysfs = inFolder("no-sysfs");
    const std::string sysfs = sysfsWithThePtyAsUsbPort();

    struct Case
    {
        const char *what;
        std::string sysfsRoot;
        std::string configured;
        Ports expected;
    };
    const Case cases[] = {
        {"nothing configured", noSysfs, "", {}},
        {"the pty", noSysfs, ptyPath, {ptyPath}},
        {"a link to the pty, by its own name", noSysfs, link, {link}},
        {"a path that does not exist", noSysfs, "/dev/quorix-no-such-port", {}},
        {"a plain file", noSysfs, plainFile, {}},
        {"a folder", noSysfs, "/dev/pts", {}},
        {"no setting beside a USB port", sysfs, "", {ptyPath}},
        {"the USB port itself", sysfs, ptyPath, {ptyPath}},
        {"a link to the USB port", sysfs, link, {ptyPath}},
    };
    for (const Case &c : cases) {
        configure(c.configured);
        LinuxSerialPortDiscovery discovery(c.sysfsRoot, "/dev/pts");
        EXPECT_EQ(discovery.serialPorts(0x1881, 0x0800), c.expected) << c.what;
    }

    // Unplugged, the pty is gone and so is the port. Another program's pty
    // can take the freed number at any moment: only an answer given while
    // the path stayed gone counts.
    configure(ptyPath);
    sim.unplug();
    const auto gone = [&] { return ::access(ptyPath.c_str(), F_OK) != 0; };
    Ports whileGone{ptyPath};
    ASSERT_TRUE(waitUntil([&] {
        if (!gone())
            return false;
        const Ports listed = LinuxSerialPortDiscovery(noSysfs).serialPorts(0x1881, 0x0800);
        if (!gone())
            return false;
        whileGone = listed;
        return true;
    }));
    EXPECT_TRUE(whileGone.empty());
}

TEST_F(SerialDiscoveryExtraPort, TheControllerLogsInToTheBaseBehindTheConfiguredPort)
{
    configure(ptyPath);
    sim.setFirmware(3, 5);
    ControllerOnBaseRig wiring;
    Controller &controller = wiring.controller;
    const QStringList &seen = wiring.seen;
    controller.openConnections();
    ASSERT_TRUE(waitUntil([&] { return seen.contains("connected"); })) << seen.join(' ').toStdString();
    EXPECT_EQ(seen.first(), "found");
    EXPECT_EQ(controller.getBaseFirmwareVersionString(), "3.05");
    // The driver opened the base through the pty and set it up.
    EXPECT_TRUE(sim.waitForMeaning("open 00")) << testing::PrintToString(sim.meanings());
}

} // namespace
