// The status items of a real application, under a real X server on a session bus of the test's
// own: the StatusNotifierClient program registers its items with the watcher on the bus (the one
// the live status item service keeps where the bus has none, or one that was there first), the
// status item source lists them through the live service, loaded as the host loads its built-in
// extensions, and the resolution host places them; they go when the program quits.
#include "Hosting/Files/LiveStatusItemService.h"
#include "Hosting/Files/StatusItemHostExtension.h"
#include "Platform/Bus/FallbackStatusNotifierWatcher.h"
#include "Sources/StatusItems/StatusItemSourceExtension.h"
#include "tests/Hosting/Files/PrivateBus.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Sources/Support/BuiltInLoading.h"
#include "tests/Support/MainContextWait.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef VORLANE_STATUS_NOTIFIER_CLIENT
#error "the status notifier client's path is given by the build"
#endif

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::FallbackStatusNotifierWatcher;

// Runs each job on a thread of its own, as the bar's worker pool does, and wakes the test's main
// context when it is done: the job has handed its result to the main executor by then.
class ContextWakingWorker final : public platform::Worker {
public:
    ~ContextWakingWorker() override {
        for (auto& thread : threads_) {
            thread.join();
        }
    }
    void submit(std::function<void()> job) override {
        threads_.emplace_back([job = std::move(job)] {
            job();
            g_main_context_wakeup(nullptr);
        });
    }

private:
    std::vector<std::thread> threads_;
};

// The watcher's announcements, as another program on the bus hears them.
class StatusItemAnnouncements {
public:
    explicit StatusItemAnnouncements(const std::string& address)
        : connection_(test_support::connectTo(address)) {
        subscription_ = g_dbus_connection_signal_subscribe(
            connection_, nullptr, FallbackStatusNotifierWatcher::kName, nullptr,
            "/StatusNotifierWatcher", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
               GVariant*, gpointer data) {
                auto* self = static_cast<StatusItemAnnouncements*>(data);
                if (std::string(signal) == "StatusNotifierItemRegistered") {
                    ++self->registered;
                } else if (std::string(signal) == "StatusNotifierItemUnregistered") {
                    ++self->unregistered;
                }
            },
            this, nullptr);
    }
    ~StatusItemAnnouncements() {
        g_dbus_connection_signal_unsubscribe(connection_, subscription_);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    StatusItemAnnouncements(const StatusItemAnnouncements&) = delete;
    StatusItemAnnouncements& operator=(const StatusItemAnnouncements&) = delete;

    int registered = 0;
    int unregistered = 0;

private:
    GDBusConnection* connection_;
    guint subscription_ = 0;
};

constexpr const char* kStatusHostID = "app.vorlane.statusitemhost";

class StatusItemsX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
        // The client is an application of this session: it finds the bus where every
        // application does.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    }

    // Publishes the live service and loads the source over it, as the host loads built-in
    // extensions: the source finds the service under its key.
    void loadStatusItems() {
        service = std::make_shared<LiveStatusItemService>(worker, bus.address());
        ASSERT_EQ(host.load(std::make_shared<StatusItemHostExtension>(kStatusHostID, service)),
                  ActivationStatus::active());
        ASSERT_EQ(host.load(std::make_shared<StatusItemSourceExtension>(
                      "app.vorlane.statusitems", "app.vorlane.statusitemsource")),
                  ActivationStatus::active());
    }

    std::unique_ptr<test_support::ChildProcess> startClient(const std::string& id, int items) {
        return std::make_unique<test_support::ChildProcess>(std::vector<std::string>{
            VORLANE_STATUS_NOTIFIER_CLIENT, "--id", id, "--title", "Vorlane Chat", "--icon",
            "mail-unread", "--tooltip", "3 unread messages", "--items", std::to_string(items)});
    }

    // A whole resolution pass, its reads of the bus made on the worker while the test's main
    // context answers for the watcher kept here.
    std::vector<ResolvedSlot> resolve() {
        auto pass = host.f.host->resolve();
        const bool done = test_support::waitForMainContext([&] {
            host.f.settle();
            return pass.isReady();
        });
        EXPECT_TRUE(done) << "the pass did not finish";
        return done ? pass.result() : std::vector<ResolvedSlot>{};
    }

    std::vector<StatusItemInfo> currentStatusItems() {
        auto task = service->currentStatusItems();
        const bool done = test_support::waitForMainContext([&] {
            host.f.executor.runUntilIdle();
            return task.isReady();
        });
        EXPECT_TRUE(done) << "the service did not answer";
        return done ? task.result() : std::vector<StatusItemInfo>{};
    }

    static std::vector<std::string> slotIDs(const std::vector<ResolvedSlot>& slots) {
        std::vector<std::string> ids;
        for (const auto& slot : slots) {
            ids.push_back(slot.id + " in " + slot.section);
        }
        return ids;
    }

    // Ends the client as a user's session does, and waits for it to leave.
    static void quit(test_support::ChildProcess& client) {
        ASSERT_EQ(::kill(client.pid(), SIGTERM), 0);
        const auto status = client.waitForExit(5s);
        ASSERT_TRUE(status.has_value()) << "the client did not quit";
        EXPECT_EQ(*status, 0);
    }

    test_support::PrivateBus bus;
    ContextWakingWorker worker;
    test_support::BuiltInHost host{{}};
    std::shared_ptr<LiveStatusItemService> service;
};

TEST_F(StatusItemsX11Test, ARealApplicationsItemsComeOnTheBusWithoutAWatcherAndGoWhenItQuits) {
    StatusItemAnnouncements announcements(bus.address());
    loadStatusItems();
    auto client = startClient("vorlane-chat", 2);
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(test_support::waitForMainContext([&] { return announcements.registered == 2; }))
        << "the client's items were not registered";

    EXPECT_EQ(slotIDs(resolve()),
              (std::vector<std::string>{"item.status:vorlane-chat:0 in primary",
                                        "item.status:vorlane-chat:1 in primary"}));
    // Each drawn with the owner's image: the item's own icon, tooltip and menu are not read.
    EXPECT_EQ(currentStatusItems(),
              (std::vector<StatusItemInfo>{
                  {ItemIdentity{"status:vorlane-chat:0"}, "vorlane-chat", "vorlane-chat"},
                  {ItemIdentity{"status:vorlane-chat:1"}, "vorlane-chat", "vorlane-chat"}}));

    quit(*client);
    ASSERT_TRUE(test_support::waitForMainContext([&] { return announcements.unregistered == 2; }))
        << "the watcher kept the items of a client that left";
    EXPECT_TRUE(resolve().empty());
}

TEST_F(StatusItemsX11Test, AWatcherAlreadyOnTheBusTakesTheItemsAndHandsOverWhenItGoes) {
    StatusItemAnnouncements announcements(bus.address());
    // A desktop's own watcher, there before the bar's.
    auto desktops = std::make_unique<FallbackStatusNotifierWatcher>(bus.address());
    ASSERT_TRUE(test_support::waitForMainContext([&] { return desktops->ownsName(); }));
    loadStatusItems();
    auto client = startClient("vorlane-sync", 1);
    ASSERT_TRUE(test_support::waitForMainContext([&] { return announcements.registered == 1; }));
    EXPECT_EQ(desktops->registeredItems().size(), 1u);
    EXPECT_EQ(slotIDs(resolve()),
              (std::vector<std::string>{"item.status:vorlane-sync:0 in primary"}));

    // The service's own watcher takes the name over, and the client registers with it anew.
    desktops.reset();
    ASSERT_TRUE(test_support::waitForMainContext([&] { return announcements.registered == 2; }))
        << "the client did not find the watcher that took over";
    EXPECT_EQ(slotIDs(resolve()),
              (std::vector<std::string>{"item.status:vorlane-sync:0 in primary"}));
    quit(*client);
    ASSERT_TRUE(test_support::waitForMainContext([&] { return announcements.unregistered == 1; }));
    EXPECT_TRUE(resolve().empty());
}

} // namespace
} // namespace vorlane
