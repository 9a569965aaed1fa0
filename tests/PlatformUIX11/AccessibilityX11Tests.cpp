// The bar's accessibility as a screen reader sees it: a libatspi client in another process
// (tests/PlatformUIX11/AtspiClient.c) reads our tree over a private accessibility bus. ctest runs
// this program under dbus-run-session with the accessibility bus started before it, so Qt's
// bridge finds the bus at once.
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Panel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace vorlane::platform {
namespace {

TEST(AccessibilityX11Test, AnAssistiveClientFindsTheBarsButtonByItsName) {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
        << "run under dbus-run-session (ctest does)";
    installAccessibilityExport();
    Panel panel(PanelStyle{}, Rect{{0, 0}, {200, 40}});
    auto group = std::make_shared<View>(Rect{{0, 0}, {200, 40}});
    group->setAccessibilityRole(AccessibilityRole::group);
    group->setAccessibilityLabel("Pinned");
    auto trash = std::make_shared<Button>(Rect{{0, 0}, {40, 40}});
    trash->setAccessibilityLabel("Trash");
    group->addSubview(trash);
    panel.contentView()->addSubview(group);
    panel.orderFront();

    const QString app = QCoreApplication::applicationName();
    QString seen;
    // The bridge registers with the bus as the event loop turns: ask again each time the client
    // has finished without finding the tree, until the time limit.
    QElapsedTimer clock;
    clock.start();
    constexpr qint64 limit = 20000;
    while (clock.elapsed() < limit && !seen.contains("push button|Trash")) {
        QProcess client;
        QEventLoop loop;
        QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&client, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(int(std::max<qint64>(0, limit - clock.elapsed())));
        client.start(VORLANE_ATSPI_CLIENT, {app});
        // Our side answers the client's questions as this loop turns.
        if (client.state() != QProcess::NotRunning) {
            loop.exec();
        }
        if (client.state() != QProcess::NotRunning) {
            client.kill();
            client.waitForFinished(1000);
        }
        seen = QString::fromUtf8(client.readAllStandardOutput());
    }
    EXPECT_TRUE(seen.contains("push button|Trash")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("panel|Pinned") || seen.contains("grouping|Pinned"))
        << seen.toStdString();
}

} // namespace
} // namespace vorlane::platform
