// Status items from a StatusNotifierItem watcher and items that the test serves on its own
// private session bus, including an item that never answers.
#include "Hosting/Files/LiveStatusItemService.h"

#include "tests/Hosting/Files/PrivateBus.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <thread>

namespace vorlane {
namespace {

// Checks how status items are named and how they are gathered over D-Bus. The fixture starts a
// private bus and serves a fake watcher and fake items from the test's own thread, while the
// service asks its questions from a worker thread; the test's thread must therefore keep its main
// context turning until the answer is in. What the fakes say comes from one shared record, which a
// test fills before it reads. A token counts per owner, so two items of chat become status:chat:0
// and status:chat:1, and an empty owner is dropped without using up a number.
TEST(StatusItemsFromOwners, CountsEachOwnersItemsFromZero) {
    const auto items = statusItemsFromOwners({"chat", "", "sync", "chat"});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], (StatusItemInfo{ItemIdentity{"status:chat:0"}, "chat", "chat"}));
    EXPECT_EQ(items[1].identity.token, "status:sync:0");
    EXPECT_EQ(items[2].identity.token, "status:chat:1");
}

// Runs each job on a thread of its own, so the test's thread can serve the bus meanwhile.
class ThreadWorker final : public platform::Worker {
public:
    // Joining is required: destroying a std::thread that is still joinable ends the process.
    ~ThreadWorker() override {
        for (auto& thread : threads) {
            thread.join();
        }
    }
    void submit(std::function<void()> job) override { threads.emplace_back(std::move(job)); }
    std::vector<std::thread> threads;
};

// The order of the interfaces matters, since serve picks one by index: 0 is the watcher and 1 is
// an item.
const char* kIntrospection = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  </interface>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Id" type="s" access="read"/>
  </interface>
</node>)";

// One record answers for all connections. Ids are looked up by object path alone, so two items on
// the same path report the same Id.
struct Served {
    std::vector<std::string> registered;
    std::map<std::string, std::string> ids; // object path to Id
};

// Answers property reads for both interfaces, telling them apart by property name: the watcher's
// list is built afresh from the record, and any other name is treated as an item's Id.
GVariant* getProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                      const gchar* name, GError**, gpointer data) {
    auto* served = static_cast<Served*>(data);
    if (std::string(name) == "RegisteredStatusNotifierItems") {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
        for (const auto& entry : served->registered) {
            g_variant_builder_add(&list, "s", entry.c_str());
        }
        return g_variant_builder_end(&list);
    }
    // A path that isn't in the map gets an empty Id, because operator[] inserts one.
    return g_variant_new_string(served->ids[path].c_str());
}

class LiveStatusItemServiceTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        context = g_main_context_new();
        // GDBus delivers calls for an object to the context that was the thread's default when the
        // object was registered, so this has to come before any serve.
        g_main_context_push_thread_default(context);
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
        node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    }
    void TearDown() override {
        // Connections are closed before the node and the context they rely on are released.
        for (auto* connection : connections) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_dbus_node_info_unref(node);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
        ExecutorFixture::TearDown();
    }

    // A connection that owns `name` and serves `interface` at each path, from the test's context.
    GDBusConnection* serve(const char* name, int interfaceIndex,
                           const std::vector<std::string>& paths) {
        GDBusConnection* connection = test_support::connectTo(bus.address());
        EXPECT_NE(connection, nullptr);
        connections.push_back(connection);
        static const GDBusInterfaceVTable vtable = {nullptr, &getProperty, nullptr, {}};
        for (const auto& path : paths) {
            // Objects are registered before the name is requested, so whoever sees the name on the
            // bus finds the objects already there. GDBus keeps the pointer to served and reads it
            // at each call, so the record may still be changed afterwards.
            g_dbus_connection_register_object(connection, path.c_str(),
                                              node->interfaces[interfaceIndex], &vtable, &served,
                                              nullptr, nullptr);
        }
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", name, 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000,
            nullptr, nullptr);
        EXPECT_NE(reply, nullptr);
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
        return connection;
    }

    std::vector<StatusItemInfo> read(LiveStatusItemService& service) {
        // The call only starts the work. The worker's questions are answered by this same thread,
        // so simply waiting here for the task would leave both sides stuck.
        auto task = service.currentStatusItems();
        // The test's thread serves the bus while the worker asks it.
        test_support::runUntil(context, [&] {
            executor.runUntilIdle();
            return task.isReady();
        });
        executor.runUntilIdle();
        EXPECT_TRUE(task.isReady());
        // After a time-out the result isn't touched; the failed expectation above reports it and
        // the test goes on with an empty list.
        return task.isReady() ? std::move(task.result()) : std::vector<StatusItemInfo>{};
    }

    test_support::PrivateBus bus;
    GMainContext* context = nullptr;
    GDBusNodeInfo* node = nullptr;
    // Handed to GDBus as a bare pointer, so it must outlive the connections; TearDown closes them
    // while the fixture's members still exist.
    Served served;
    std::vector<GDBusConnection*> connections;
};

TEST_F(LiveStatusItemServiceTest, ListsTheRegisteredItemsByTheirOwnersIds) {
    served.ids = {{"/StatusNotifierItem", "chat"}, {"/org/example/Item", "sync"}};
    serve("org.example.Chat", 1, {"/StatusNotifierItem"});
    serve("org.example.Sync", 1, {"/org/example/Item"});
    // A bare bus name means the item sits at /StatusNotifierItem, and a name followed by a path
    // gives the place itself. The last two entries, a malformed name and a name without an owner,
    // must be skipped without spoiling the others.
    served.registered = {"org.example.Chat", "org.example.Sync/org/example/Item",
                         "not a bus name/x", "org.example.Gone"};
    serve("org.kde.StatusNotifierWatcher", 0, {"/StatusNotifierWatcher"});
    ThreadWorker worker;
    LiveStatusItemService service(worker, bus.address());
    const auto items = read(service);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].identity.token, "status:chat:0");
    EXPECT_EQ(items[1].identity.token, "status:sync:0");
}

TEST_F(LiveStatusItemServiceTest, AnItemThatNeverAnswersIsLeftOutAfterTheTimeOut) {
    served.ids = {{"/StatusNotifierItem", "chat"}};
    serve("org.example.Chat", 1, {"/StatusNotifierItem"});
    // Served from a context nobody runs: it owns its name but never answers.
    GMainContext* silent = g_main_context_new();
    // Only the objects registered between this push and the pop below are tied to the silent
    // context; the watcher and the chat item stay on the one that read keeps turning.
    g_main_context_push_thread_default(silent);
    serve("org.example.Hung", 1, {"/StatusNotifierItem"});
    g_main_context_pop_thread_default(silent);
    // The hung item comes first, so the chat item is found only if the reader gives up on one and
    // carries on. Both share a path, so an answer from the hung one would show as a second chat
    // item.
    served.registered = {"org.example.Hung", "org.example.Chat"};
    serve("org.kde.StatusNotifierWatcher", 0, {"/StatusNotifierWatcher"});
    ThreadWorker worker;
    // A short time-out keeps the test quick, since the hung item uses it up in full.
    LiveStatusItemService service(worker, bus.address(), std::chrono::milliseconds(200));
    const auto items = read(service);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ownerBundleID, "chat");
    g_main_context_unref(silent);
}

TEST_F(LiveStatusItemServiceTest, WithoutAWatcherTheListIsEmptyAndTheMethodAnswersJson) {
    ThreadWorker worker;
    LiveStatusItemService service(worker, bus.address());
    EXPECT_TRUE(read(service).empty());
    auto other = service.invokeService("somethingElse", {});
    executor.runUntilIdle();
    ASSERT_TRUE(other.isReady());
    // An unknown method name is told apart from a known one with nothing to list: the first is
    // absent, the second a value.
    EXPECT_EQ(other.result(), ServiceInvocationResult::absent());
    auto json = service.invokeService("currentStatusItems", {});
    test_support::runUntil(context, [&] {
        executor.runUntilIdle();
        return json.isReady();
    });
    ASSERT_TRUE(json.isReady());
    // The bytes of an empty JSON array, so the caller can parse the answer even when no watcher
    // runs.
    EXPECT_EQ(json.result(), ServiceInvocationResult::value({'[', ']'}));
}

} // namespace
} // namespace vorlane
