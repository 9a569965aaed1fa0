// The status notifier watcher kept on a session bus of the test's own: what registers with it,
// what it refuses, what it drops when an application leaves, the signals it sends, and the name
// it leaves to a watcher already on the bus.
#include "Platform/Bus/FallbackStatusNotifierWatcher.h"

#include "tests/Hosting/Files/PrivateBus.h"
#include "tests/Support/MainContextWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::FallbackStatusNotifierWatcher;

// A bus connection of an application or a listener, served from the test's main context.
struct WatcherPeer {
    explicit WatcherPeer(const std::string& address)
        : connection(test_support::connectTo(address)) {}
    ~WatcherPeer() {
        if (connection != nullptr) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
    }
    WatcherPeer(const WatcherPeer&) = delete;
    WatcherPeer& operator=(const WatcherPeer&) = delete;

    std::string uniqueName() const { return g_dbus_connection_get_unique_name(connection); }

    bool own(const char* name) {
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (reply == nullptr) {
            return false;
        }
        guint32 answer = 0;
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
        return answer == 1;
    }

    // The watcher answers on this thread's context, so the call waits by turning it.
    struct Answer {
        bool done = false;
        GVariant* reply = nullptr;
        std::string error;
    };
    std::optional<Answer> call(const char* interface, const char* method, GVariant* arguments) {
        auto answer = std::make_unique<Answer>();
        g_dbus_connection_call(
            connection, FallbackStatusNotifierWatcher::kName, "/StatusNotifierWatcher", interface,
            method, arguments, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* out = static_cast<Answer*>(data);
                GError* error = nullptr;
                out->reply = g_dbus_connection_call_finish(
                    reinterpret_cast<GDBusConnection*>(source), result, &error);
                if (error != nullptr) {
                    out->error = error->message;
                    g_error_free(error);
                }
                out->done = true;
            },
            answer.get());
        if (!test_support::waitForMainContext([&] { return answer->done; })) {
            return std::nullopt;
        }
        return *answer;
    }

    // Whether the watcher took the registration.
    bool registerItem(const std::string& service) {
        const auto answer = call(FallbackStatusNotifierWatcher::kName, "RegisterStatusNotifierItem",
                                 g_variant_new("(s)", service.c_str()));
        if (!answer || answer->reply == nullptr) {
            return false;
        }
        g_variant_unref(answer->reply);
        return true;
    }

    std::optional<std::vector<std::string>> listed() {
        const auto answer = call("org.freedesktop.DBus.Properties", "Get",
                                 g_variant_new("(ss)", FallbackStatusNotifierWatcher::kName,
                                               "RegisteredStatusNotifierItems"));
        if (!answer || answer->reply == nullptr) {
            return std::nullopt;
        }
        GVariant* value = nullptr;
        g_variant_get(answer->reply, "(v)", &value);
        std::vector<std::string> entries;
        gsize count = 0;
        const gchar** strings = g_variant_get_strv(value, &count);
        for (gsize i = 0; i < count; ++i) {
            entries.emplace_back(strings[i]);
        }
        g_free(strings);
        g_variant_unref(value);
        g_variant_unref(answer->reply);
        return entries;
    }

    GDBusConnection* connection;
};

// The watcher's signals as a listener on the bus hears them.
struct WatcherSignals {
    explicit WatcherSignals(GDBusConnection* connection) : connection(connection) {
        subscription = g_dbus_connection_signal_subscribe(
            connection, nullptr, FallbackStatusNotifierWatcher::kName, nullptr,
            "/StatusNotifierWatcher", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
               GVariant* parameters, gpointer data) {
                const gchar* entry = nullptr;
                g_variant_get(parameters, "(&s)", &entry);
                static_cast<WatcherSignals*>(data)->heard.push_back(std::string(signal) + " " +
                                                                    entry);
            },
            this, nullptr);
    }
    ~WatcherSignals() { g_dbus_connection_signal_unsubscribe(connection, subscription); }
    WatcherSignals(const WatcherSignals&) = delete;
    WatcherSignals& operator=(const WatcherSignals&) = delete;

    bool waitFor(std::size_t count) {
        return test_support::waitForMainContext([&] { return heard.size() >= count; });
    }

    GDBusConnection* connection;
    guint subscription = 0;
    std::vector<std::string> heard;
};

class FallbackStatusNotifierWatcherTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start"; }

    bool waitUntilOwned(const FallbackStatusNotifierWatcher& watcher) {
        return test_support::waitForMainContext([&] { return watcher.ownsName(); });
    }

    test_support::PrivateBus bus;
};

TEST_F(FallbackStatusNotifierWatcherTest, ListsRegistrationsByPathAndByNameAndRefusesTheRest) {
    FallbackStatusNotifierWatcher watcher(bus.address());
    ASSERT_TRUE(waitUntilOwned(watcher));
    WatcherPeer listener(bus.address());
    WatcherSignals signals(listener.connection);
    WatcherPeer chat(bus.address());
    WatcherPeer sync(bus.address());
    ASSERT_TRUE(sync.own("org.example.Sync"));

    EXPECT_TRUE(chat.registerItem("/org/example/Chat"));
    EXPECT_TRUE(sync.registerItem("org.example.Sync"));
    // Again: the item is listed once.
    EXPECT_TRUE(chat.registerItem("/org/example/Chat"));
    // A name nobody holds, and text that is no name.
    EXPECT_FALSE(sync.registerItem("org.example.Nobody"));
    EXPECT_FALSE(sync.registerItem("not a name"));

    const std::vector<std::string> expected = {chat.uniqueName() + "/org/example/Chat",
                                               "org.example.Sync/StatusNotifierItem"};
    EXPECT_EQ(listener.listed(), expected);
    EXPECT_EQ(watcher.registeredItems(), expected);
    ASSERT_TRUE(signals.waitFor(2));
    EXPECT_EQ(signals.heard,
              (std::vector<std::string>{"StatusNotifierItemRegistered " + expected[0],
                                        "StatusNotifierItemRegistered " + expected[1]}));
}

TEST_F(FallbackStatusNotifierWatcherTest, DropsTheItemsOfAnApplicationThatLeavesTheBus) {
    FallbackStatusNotifierWatcher watcher(bus.address());
    ASSERT_TRUE(waitUntilOwned(watcher));
    WatcherPeer listener(bus.address());
    WatcherSignals signals(listener.connection);
    auto chat = std::make_unique<WatcherPeer>(bus.address());
    WatcherPeer sync(bus.address());
    ASSERT_TRUE(chat->own("org.example.Chat"));
    ASSERT_TRUE(chat->registerItem("org.example.Chat"));
    ASSERT_TRUE(chat->registerItem("/org/example/Second"));
    ASSERT_TRUE(sync.registerItem("/org/example/Sync"));
    const std::string chatName = chat->uniqueName();
    ASSERT_TRUE(signals.waitFor(3));

    chat.reset();
    ASSERT_TRUE(signals.waitFor(5));
    // The bus tells of the names the application held in an order of its own.
    std::vector<std::string> gone(signals.heard.begin() + 3, signals.heard.end());
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<std::string>{
                        "StatusNotifierItemUnregistered " + chatName + "/org/example/Second",
                        "StatusNotifierItemUnregistered org.example.Chat/StatusNotifierItem"}));
    EXPECT_EQ(listener.listed(),
              (std::vector<std::string>{sync.uniqueName() + "/org/example/Sync"}));
}

TEST_F(FallbackStatusNotifierWatcherTest, SaysAHostIsRegisteredSoApplicationsUseIt) {
    FallbackStatusNotifierWatcher watcher(bus.address());
    ASSERT_TRUE(waitUntilOwned(watcher));
    WatcherPeer chat(bus.address());
    const auto answer = chat.call("org.freedesktop.DBus.Properties", "Get",
                                  g_variant_new("(ss)", FallbackStatusNotifierWatcher::kName,
                                                "IsStatusNotifierHostRegistered"));
    ASSERT_TRUE(answer && answer->reply != nullptr);
    GVariant* value = nullptr;
    g_variant_get(answer->reply, "(v)", &value);
    EXPECT_TRUE(g_variant_get_boolean(value));
    g_variant_unref(value);
    g_variant_unref(answer->reply);
}

TEST_F(FallbackStatusNotifierWatcherTest, LeavesTheNameToAWatcherThereFirstAndTakesItWhenItGoes) {
    auto desktops = std::make_unique<WatcherPeer>(bus.address());
    ASSERT_TRUE(desktops->own(FallbackStatusNotifierWatcher::kName));
    FallbackStatusNotifierWatcher watcher(bus.address());
    WatcherPeer chat(bus.address());
    // A call of the test's own, answered only once the watcher's request for the name has been
    // handled by the bus, which handles one connection's messages in order.
    ASSERT_TRUE(test_support::waitForMainContext([&] {
        GVariant* reply = g_dbus_connection_call_sync(
            chat.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "ListQueuedOwners",
            g_variant_new("(s)", FallbackStatusNotifierWatcher::kName), G_VARIANT_TYPE("(as)"),
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        gsize count = 0;
        if (reply != nullptr) {
            GVariant* owners = g_variant_get_child_value(reply, 0);
            count = g_variant_n_children(owners);
            g_variant_unref(owners);
            g_variant_unref(reply);
        }
        return count == 2;
    }));
    EXPECT_FALSE(watcher.ownsName());

    desktops.reset();
    ASSERT_TRUE(waitUntilOwned(watcher));
    EXPECT_TRUE(chat.registerItem("/org/example/Chat"));
    EXPECT_EQ(watcher.registeredItems(),
              (std::vector<std::string>{chat.uniqueName() + "/org/example/Chat"}));
}

} // namespace
} // namespace vorlane
