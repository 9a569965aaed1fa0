// The tray icon's menu as a panel's status tray reads it over the session bus: the tray keeps the
// StatusNotifierItem watcher, takes the item's menu path from the item and reads the menu's rows
// once (com.canonical.dbusmenu's GetLayout, without asking the menu to show first), and reads it
// again when the menu says its layout changed.
#include "Platform/Bus/FallbackStatusNotifierWatcher.h"
#include "Platform/UI/TrayIcon.h"
#include "tests/Hosting/Files/PrivateBus.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

// What a tray reads of a menu: each row's label, "-" for a separator, a row that cannot be
// chosen marked so.
std::vector<std::string> rowsOf(GVariant* children) {
    std::vector<std::string> rows;
    GVariantIter iter;
    g_variant_iter_init(&iter, children);
    while (GVariant* boxed = g_variant_iter_next_value(&iter)) {
        GVariant* child = g_variant_get_variant(boxed);
        gint32 id = 0;
        GVariant* properties = nullptr;
        GVariant* grandchildren = nullptr;
        g_variant_get(child, "(i@a{sv}@av)", &id, &properties, &grandchildren);
        const gchar* type = nullptr;
        const gchar* label = "";
        gboolean enabled = TRUE;
        g_variant_lookup(properties, "type", "&s", &type);
        g_variant_lookup(properties, "label", "&s", &label);
        g_variant_lookup(properties, "enabled", "b", &enabled);
        if (type != nullptr && std::string(type) == "separator") {
            rows.emplace_back("-");
        } else {
            rows.push_back(std::string(label) + (enabled ? "" : " (cannot be chosen)"));
        }
        g_variant_unref(grandchildren);
        g_variant_unref(properties);
        g_variant_unref(child);
        g_variant_unref(boxed);
    }
    return rows;
}

// A status tray on a thread of its own, with its own GLib context: it keeps the watcher the icon
// registers with and reads the icon's menu over its own connection, while the test's thread turns
// the Qt loop that answers for the icon.
class ReadOnceTray {
public:
    explicit ReadOnceTray(std::string address) : address_(std::move(address)) {
        std::promise<void> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, &ready] {
            g_main_context_push_thread_default(context_);
            watcher_ = std::make_unique<FallbackStatusNotifierWatcher>(address_);
            connection_ = test_support::connectTo(address_);
            ready.set_value();
            g_main_loop_run(loop_);
            if (subscription_ != 0) {
                g_dbus_connection_signal_unsubscribe(connection_, subscription_);
            }
            if (connection_ != nullptr) {
                g_dbus_connection_close_sync(connection_, nullptr, nullptr);
                g_object_unref(connection_);
            }
            watcher_.reset();
            while (g_main_context_iteration(context_, FALSE)) {
            }
            g_main_context_pop_thread_default(context_);
        });
        started.wait();
    }
    ~ReadOnceTray() {
        g_main_loop_quit(loop_);
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    ReadOnceTray(const ReadOnceTray&) = delete;
    ReadOnceTray& operator=(const ReadOnceTray&) = delete;

    // Runs `job` on the tray's thread and waits for its answer, turning the Qt loop meanwhile;
    // none after ten seconds.
    template <typename T> std::optional<T> ask(std::function<T()> job) {
        auto promise = std::make_shared<std::promise<T>>();
        auto answer = promise->get_future();
        auto* work = new std::function<void()>(
            [job = std::move(job), promise] { promise->set_value(job()); });
        g_main_context_invoke_full(
            context_, G_PRIORITY_DEFAULT,
            [](gpointer data) {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            work, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (answer.wait_for(1ms) != std::future_status::ready) {
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            QCoreApplication::processEvents();
        }
        return answer.get();
    }

    // Asks until `done` holds of the answer, at most ten seconds; the last answer.
    template <typename T>
    std::optional<T> askUntil(std::function<T()> job, const std::function<bool(const T&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::optional<T> answer;
        do {
            answer = ask(job);
        } while (answer && !done(*answer) && std::chrono::steady_clock::now() < deadline);
        return answer;
    }

    bool ownsName() {
        return askUntil<bool>([this] { return watcher_->ownsName(); },
                              [](bool owned) { return owned; })
            .value_or(false);
    }

    // The first item registered with the tray: its bus name and object path.
    std::optional<std::pair<std::string, std::string>> firstItem() {
        const auto items =
            askUntil<std::vector<std::string>>([this] { return watcher_->registeredItems(); },
                                               [](const auto& items) { return !items.empty(); });
        if (!items || items->empty()) {
            return std::nullopt;
        }
        const auto& entry = items->front();
        const auto slash = entry.find('/');
        if (slash == std::string::npos) {
            return std::pair{entry, std::string("/StatusNotifierItem")};
        }
        return std::pair{entry.substr(0, slash), entry.substr(slash)};
    }

    // The item's menu path, as the item gives it; empty where it gives none.
    std::string menuPathOf(const std::string& service, const std::string& item) {
        return ask<std::string>([this, service, item] {
                   GVariant* reply = g_dbus_connection_call_sync(
                       connection_, service.c_str(), item.c_str(),
                       "org.freedesktop.DBus.Properties", "Get",
                       g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"),
                       G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
                   if (reply == nullptr) {
                       return std::string();
                   }
                   GVariant* value = nullptr;
                   g_variant_get(reply, "(v)", &value);
                   std::string path = g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)
                                          ? g_variant_get_string(value, nullptr)
                                          : "";
                   g_variant_unref(value);
                   g_variant_unref(reply);
                   return path;
               })
            .value_or("");
    }

    // The menu's rows as one GetLayout answers them, asked for nothing else first.
    std::optional<std::vector<std::string>> rows(const std::string& service,
                                                 const std::string& menu) {
        return ask<std::optional<std::vector<std::string>>>(
                   [this, service, menu]() -> std::optional<std::vector<std::string>> {
                       const gchar* none[] = {nullptr};
                       GVariant* reply = g_dbus_connection_call_sync(
                           connection_, service.c_str(), menu.c_str(), "com.canonical.dbusmenu",
                           "GetLayout", g_variant_new("(ii^as)", 0, -1, none),
                           G_VARIANT_TYPE("(u(ia{sv}av))"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                           nullptr);
                       if (reply == nullptr) {
                           return std::nullopt;
                       }
                       guint32 revision = 0;
                       gint32 id = 0;
                       GVariant* properties = nullptr;
                       GVariant* children = nullptr;
                       g_variant_get(reply, "(u(i@a{sv}@av))", &revision, &id, &properties,
                                     &children);
                       auto rows = rowsOf(children);
                       g_variant_unref(children);
                       g_variant_unref(properties);
                       g_variant_unref(reply);
                       return rows;
                   })
            .value_or(std::nullopt);
    }

    // Listens for the menu's word that its layout changed.
    void listenForLayoutChanges(const std::string& service, const std::string& menu) {
        (void)ask<bool>([this, service, menu] {
            subscription_ = g_dbus_connection_signal_subscribe(
                connection_, service.c_str(), "com.canonical.dbusmenu", "LayoutUpdated",
                menu.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                   GVariant*, gpointer data) { ++*static_cast<std::atomic<int>*>(data); },
                &layoutChanges, nullptr);
            // A round trip to the bus: the match is in place once it answers.
            GVariant* reply = g_dbus_connection_call_sync(
                connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                nullptr, nullptr);
            if (reply != nullptr) {
                g_variant_unref(reply);
            }
            return true;
        });
    }

    bool heardLayoutChange() {
        return askUntil<int>([this] { return layoutChanges.load(); },
                             [](int changes) { return changes > 0; })
                   .value_or(0) > 0;
    }

    std::atomic<int> layoutChanges{0};

private:
    std::string address_;
    GMainContext* context_ = g_main_context_new();
    GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
    std::unique_ptr<FallbackStatusNotifierWatcher> watcher_;
    GDBusConnection* connection_ = nullptr;
    guint subscription_ = 0;
    std::thread thread_;
};

TEST(TrayIconMenuX11Test, ATrayThatReadsTheMenuOnceGetsItsRowsAndHearsWhenTheyChange) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_NE(address, nullptr) << "run on a session bus";
    // The tray is there before the icon, as a panel is before the programs of a session.
    ReadOnceTray tray(address);
    ASSERT_TRUE(tray.ownsName()) << "the tray's watcher did not take its name";

    std::vector<std::string> notices{"Nothing to report"};
    TrayIcon icon;
    icon.install([&notices](Menu& menu) {
        menu.items().clear();
        menu.setAutoenablesItems(false);
        for (const auto& notice : notices) {
            auto line = MenuItem::row(notice);
            line.enabled = false;
            menu.addItem(std::move(line));
        }
        menu.addItem(MenuItem::separator());
        menu.addItem(MenuItem::row("Settings\u2026", [] {}));
        menu.addItem(MenuItem::row("Quit", [] {}));
    });

    const auto item = tray.firstItem();
    ASSERT_TRUE(item.has_value()) << "the icon did not register with the tray";
    const auto menu = tray.menuPathOf(item->first, item->second);
    ASSERT_FALSE(menu.empty()) << "the item gives no menu";
    EXPECT_EQ(tray.rows(item->first, menu),
              (std::vector<std::string>{"Nothing to report (cannot be chosen)", "-",
                                        "Settings\u2026", "Quit"}));

    tray.listenForLayoutChanges(item->first, menu);
    notices.push_back("A file could not be written");
    icon.refreshMenu();
    EXPECT_TRUE(tray.heardLayoutChange()) << "the menu did not say its rows changed";
    EXPECT_EQ(tray.rows(item->first, menu),
              (std::vector<std::string>{"Nothing to report (cannot be chosen)",
                                        "A file could not be written (cannot be chosen)", "-",
                                        "Settings\u2026", "Quit"}));
    icon.remove();
}

} // namespace
} // namespace vorlane::platform
