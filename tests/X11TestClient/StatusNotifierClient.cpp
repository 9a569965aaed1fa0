// A tiny application with status items, as a chat or sync program puts them in a desktop's tray:
// on the session bus (DBUS_SESSION_BUS_ADDRESS) it owns "org.kde.StatusNotifierItem-<pid>-1",
// serves "org.kde.StatusNotifierItem" objects (Id, Title, Status, IconName, ToolTip, Menu) and the
// menu they name ("com.canonical.dbusmenu", one row "Quit"), and registers each item with the
// watcher ("org.kde.StatusNotifierWatcher") whenever one appears on the bus: the first by its bus
// name, so it lives at "/StatusNotifierItem", the others by their object paths. It prints
// "registered <n>" once the watcher has taken the first n items, and "watcher gone" when the
// watcher leaves. It leaves the bus and exits with status 0 on SIGTERM or SIGINT, when its menu's
// "Quit" is clicked, or with --quit-on-eof when its standard input closes (left out, a test's
// standard input that is already at its end would end it at once).
//
//   StatusNotifierClient --id ID [--title T] [--icon NAME] [--tooltip TEXT] [--items N]
//                        [--quit-on-eof]
#include <gio/gio.h>
#include <glib-unix.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kMenuPath = "/MenuBar";
constexpr gint32 kQuitRow = 1;

constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <method name="ContextMenu"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="Activate"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="Scroll"><arg name="delta" type="i"/><arg name="orientation" type="s"/></method>
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
  <interface name="com.canonical.dbusmenu">
    <method name="GetLayout">
      <arg name="parentId" type="i" direction="in"/>
      <arg name="recursionDepth" type="i" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="revision" type="u" direction="out"/>
      <arg name="layout" type="(ia{sv}av)" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="properties" type="a(ia{sv})" direction="out"/>
    </method>
    <method name="Event">
      <arg name="id" type="i" direction="in"/>
      <arg name="eventId" type="s" direction="in"/>
      <arg name="data" type="v" direction="in"/>
      <arg name="timestamp" type="u" direction="in"/>
    </method>
    <method name="AboutToShow">
      <arg name="id" type="i" direction="in"/>
      <arg name="needUpdate" type="b" direction="out"/>
    </method>
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
  </interface>
</node>)xml";

struct Client {
    std::string id;
    std::string title;
    std::string icon = "mail-unread";
    std::string tooltip;
    int items = 1;
    bool quitOnEndOfInput = false;
    std::string busName;
    GDBusConnection* bus = nullptr;
    GMainLoop* loop = nullptr;
    // Registrations answered since the watcher last appeared; a stale answer (from a watcher
    // that has gone since) is not counted.
    int registered = 0;
    unsigned generation = 0;
};

std::string itemPath(int index) {
    return index == 0 ? "/StatusNotifierItem" : "/StatusNotifierItem/" + std::to_string(index);
}

GVariant* itemProperty(const Client& client, const std::string& name) {
    if (name == "Category") {
        return g_variant_new_string("Communications");
    }
    if (name == "Id") {
        return g_variant_new_string(client.id.c_str());
    }
    if (name == "Title") {
        return g_variant_new_string(client.title.c_str());
    }
    if (name == "Status") {
        return g_variant_new_string("Active");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconName") {
        return g_variant_new_string(client.icon.c_str());
    }
    if (name == "IconPixmap") {
        return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
    }
    if (name == "OverlayIconName" || name == "AttentionIconName") {
        return g_variant_new_string("");
    }
    if (name == "ToolTip") {
        return g_variant_new("(s@a(iiay)ss)", client.icon.c_str(),
                             g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                             client.title.c_str(), client.tooltip.c_str());
    }
    if (name == "ItemIsMenu") {
        return g_variant_new_boolean(FALSE);
    }
    if (name == "Menu") {
        return g_variant_new_object_path(kMenuPath);
    }
    return nullptr;
}

GVariant* menuProperty(const std::string& name) {
    if (name == "Version") {
        return g_variant_new_uint32(3);
    }
    if (name == "TextDirection") {
        return g_variant_new_string("ltr");
    }
    if (name == "Status") {
        return g_variant_new_string("normal");
    }
    return nullptr;
}

GVariant* quitRowProperties() {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "label", g_variant_new_string("Quit"));
    return g_variant_builder_end(&properties);
}

// The menu: a root (0) holding the one row.
GVariant* menuLayout() {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    g_variant_builder_add(&children, "v",
                          g_variant_new("(i@a{sv}@av)", kQuitRow, quitRowProperties(),
                                        g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0)));
    GVariantBuilder root;
    g_variant_builder_init(&root, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&root, "{sv}", "children-display", g_variant_new_string("submenu"));
    return g_variant_new("(u(i@a{sv}@av))", 1u, 0, g_variant_builder_end(&root),
                         g_variant_builder_end(&children));
}

void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                  const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                  gpointer data) {
    auto* client = static_cast<Client*>(data);
    const std::string name(method);
    if (std::string(interface) == "org.kde.StatusNotifierItem") {
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    if (name == "GetLayout") {
        g_dbus_method_invocation_return_value(invocation, menuLayout());
    } else if (name == "GetGroupProperties") {
        GVariantBuilder rows;
        g_variant_builder_init(&rows, G_VARIANT_TYPE("a(ia{sv})"));
        g_variant_builder_add(&rows, "(i@a{sv})", kQuitRow, quitRowProperties());
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &rows));
    } else if (name == "AboutToShow") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (name == "Event") {
        gint32 row = 0;
        const gchar* event = nullptr;
        g_variant_get(parameters, "(i&svu)", &row, &event, nullptr, nullptr);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        if (row == kQuitRow && std::string(event) == "clicked") {
            g_main_loop_quit(client->loop);
        }
    } else {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "no method %s", method);
    }
}

GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                        const gchar* property, GError** error, gpointer data) {
    const auto* client = static_cast<Client*>(data);
    GVariant* value = std::string(interface) == "org.kde.StatusNotifierItem"
                          ? itemProperty(*client, property)
                          : menuProperty(property);
    if (value == nullptr) {
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    }
    return value;
}

struct Registration {
    Client* client;
    unsigned generation;
};

void onRegistered(GObject* source, GAsyncResult* result, gpointer data) {
    auto* registration = static_cast<Registration*>(data);
    Client* client = registration->client;
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, &error);
    if (reply == nullptr) {
        std::fprintf(stderr, "StatusNotifierClient: registration refused: %s\n",
                     error != nullptr ? error->message : "no reply");
        if (error != nullptr) {
            g_error_free(error);
        }
    } else {
        g_variant_unref(reply);
        if (registration->generation == client->generation) {
            std::printf("registered %d\n", ++client->registered);
            std::fflush(stdout);
        }
    }
    delete registration;
}

void onWatcherAppeared(GDBusConnection* bus, const gchar*, const gchar*, gpointer data) {
    auto* client = static_cast<Client*>(data);
    ++client->generation;
    client->registered = 0;
    for (int index = 0; index < client->items; ++index) {
        const std::string service = index == 0 ? client->busName : itemPath(index);
        g_dbus_connection_call(bus, kWatcher, "/StatusNotifierWatcher", kWatcher,
                               "RegisterStatusNotifierItem", g_variant_new("(s)", service.c_str()),
                               nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr,
                               &onRegistered, new Registration{client, client->generation});
    }
}

void onWatcherVanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* client = static_cast<Client*>(data);
    // A watcher that is known to have been there: the first vanishing is the name's absence.
    if (client->generation > 0) {
        ++client->generation;
        std::printf("watcher gone\n");
        std::fflush(stdout);
    }
}

gboolean onQuit(gpointer data) {
    g_main_loop_quit(static_cast<Client*>(data)->loop);
    return G_SOURCE_CONTINUE;
}

gboolean onInputClosed(gint, GIOCondition, gpointer data) {
    char chunk[64];
    if (::read(STDIN_FILENO, chunk, sizeof(chunk)) > 0) {
        return G_SOURCE_CONTINUE;
    }
    g_main_loop_quit(static_cast<Client*>(data)->loop);
    return G_SOURCE_REMOVE;
}

bool parse(int argc, char** argv, Client& client) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag(argv[i]);
        if (flag == "--quit-on-eof") {
            client.quitOnEndOfInput = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value(argv[++i]);
        if (flag == "--id") {
            client.id = value;
        } else if (flag == "--title") {
            client.title = value;
        } else if (flag == "--icon") {
            client.icon = value;
        } else if (flag == "--tooltip") {
            client.tooltip = value;
        } else if (flag == "--items") {
            client.items = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return !client.id.empty() && client.items > 0;
}

} // namespace

int main(int argc, char** argv) {
    Client client;
    if (!parse(argc, argv, client)) {
        std::fprintf(stderr, "usage: StatusNotifierClient --id ID [--title T] [--icon NAME] "
                             "[--tooltip TEXT] [--items N] [--quit-on-eof]\n");
        return 2;
    }
    if (client.title.empty()) {
        client.title = client.id;
    }
    GError* error = nullptr;
    client.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (client.bus == nullptr) {
        std::fprintf(stderr, "StatusNotifierClient: no session bus: %s\n",
                     error != nullptr ? error->message : "");
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable = {&onMethodCall, &onGetProperty, nullptr, {}};
    for (int index = 0; index < client.items; ++index) {
        g_dbus_connection_register_object(client.bus, itemPath(index).c_str(), node->interfaces[0],
                                          &vtable, &client, nullptr, nullptr);
    }
    g_dbus_connection_register_object(client.bus, kMenuPath, node->interfaces[1], &vtable, &client,
                                      nullptr, nullptr);
    client.busName = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-1";
    GVariant* owned = g_dbus_connection_call_sync(
        client.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", client.busName.c_str(), 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (owned == nullptr) {
        std::fprintf(stderr, "StatusNotifierClient: could not own %s\n", client.busName.c_str());
        return 1;
    }
    g_variant_unref(owned);

    client.loop = g_main_loop_new(nullptr, FALSE);
    const guint watch =
        g_bus_watch_name_on_connection(client.bus, kWatcher, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       &onWatcherAppeared, &onWatcherVanished, &client, nullptr);
    g_unix_signal_add(SIGTERM, &onQuit, &client);
    g_unix_signal_add(SIGINT, &onQuit, &client);
    if (client.quitOnEndOfInput) {
        g_unix_fd_add(STDIN_FILENO, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                      &onInputClosed, &client);
    }
    g_main_loop_run(client.loop);

    // Leaving the bus is what tells the watcher the items are gone.
    g_bus_unwatch_name(watch);
    g_dbus_connection_close_sync(client.bus, nullptr, nullptr);
    g_object_unref(client.bus);
    g_main_loop_unref(client.loop);
    g_dbus_node_info_unref(node);
    return 0;
}
