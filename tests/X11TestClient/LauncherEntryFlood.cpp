// Sends launcher-entry signals ("Update" of com.canonical.Unity.LauncherEntry) on the session bus
// as fast as asked, for the idle cost's burst: RATE signals a second for SECONDS seconds, each
// with an application URI of URI_BYTES bytes (a desktop entry id padded with letters) and a
// count that changes with every signal. It prints "sent <n>" when done.
//
//   LauncherEntryFlood [--rate N] [--seconds S] [--uri-bytes B] [--ids K]
//
// With --ids K the URIs cycle through K ids, so K applications seem to be counting.
#include <gio/gio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    long rate = 6600;
    double seconds = 10;
    std::size_t uriBytes = 40;
    long ids = 1;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string argument = argv[index];
        const char* value = argv[index + 1];
        if (argument == "--rate") {
            rate = std::atol(value);
        } else if (argument == "--seconds") {
            seconds = std::atof(value);
        } else if (argument == "--uri-bytes") {
            uriBytes = static_cast<std::size_t>(std::atol(value));
        } else if (argument == "--ids") {
            ids = std::atol(value);
        } else {
            std::fprintf(stderr, "LauncherEntryFlood: unknown argument %s\n", argument.c_str());
            return 2;
        }
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "LauncherEntryFlood: no session bus: %s\n",
                     error != nullptr ? error->message : "?");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const long total = static_cast<long>(rate * seconds);
    long sent = 0;
    for (; sent < total; ++sent) {
        std::string uri = "application://flood-" + std::to_string(sent % (ids > 0 ? ids : 1));
        while (uri.size() + 8 < uriBytes) {
            uri.push_back('x');
        }
        uri += ".desktop";
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(sent % 1000));
        g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(TRUE));
        g_dbus_connection_emit_signal(bus, nullptr, "/com/example/flood",
                                      "com.canonical.Unity.LauncherEntry", "Update",
                                      g_variant_new("(sa{sv})", uri.c_str(), &properties), nullptr);
        // Paced against the clock, a hundred at a time.
        if (sent % 100 == 99) {
            g_dbus_connection_flush_sync(bus, nullptr, nullptr);
            const auto due = start + std::chrono::duration<double>((sent + 1) / double(rate));
            std::this_thread::sleep_until(due);
        }
    }
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    std::printf("sent %ld\n", sent);
    return 0;
}
