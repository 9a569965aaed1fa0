// Launcher-entry counts: the book's rules, and the reader on a private session bus that the
// test starts (never the user's), fed by a second connection playing an application.
#include "Hosting/Files/LauncherEntryCounts.h"
#include "Platform/Bus/LauncherEntrySignals.h"

#include "tests/Hosting/Files/PrivateBus.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <vector>

namespace vorlane {
namespace {

using Update = LauncherEntryCountBook::Update;

// The applications the tests' bus peers play.
bool installedTestApplication(const std::string& id) {
    return id == "mail.desktop" || id == "chat.desktop";
}

TEST(LauncherEntryCountBook, KeepsVisibleCountsByDesktopFileId) {
    LauncherEntryCountBook book(&installedTestApplication);
    book.apply(":1.5", "application://mail.desktop", Update{4, true});
    book.apply(":1.6", "application://chat.desktop", Update{7, std::nullopt}); // not shown yet
    book.apply(":1.7", "file:///not-an-app", Update{1, true});
    book.apply(":1.7", "application://", Update{1, true});
    EXPECT_EQ(book.counts(), (std::map<std::string, std::int64_t>{{"mail.desktop", 4}}));
    book.apply(":1.6", "application://chat.desktop", Update{std::nullopt, true});
    book.apply(":1.5", "application://mail.desktop", Update{std::nullopt, false});
    EXPECT_EQ(book.counts(), (std::map<std::string, std::int64_t>{{"chat.desktop", 7}}));
    book.senderLeft(":1.6");
    EXPECT_TRUE(book.counts().empty());
}

// One client may send updates for any number of ids: only installed applications' are kept,
// and never more than the bound however many are installed.
TEST(LauncherEntryCountBook, AFloodOfIdsKeepsOnlyInstalledApplicationsWithinTheBound) {
    LauncherEntryCountBook book(&installedTestApplication);
    for (int index = 0; index < 20000; ++index) {
        book.apply(":1.9", "application://flood-" + std::to_string(index) + ".desktop",
                   Update{index, true});
    }
    book.apply(":1.9", "application://mail.desktop", Update{2, true});
    EXPECT_EQ(book.size(), 1u);
    EXPECT_EQ(book.counts(), (std::map<std::string, std::int64_t>{{"mail.desktop", 2}}));

    LauncherEntryCountBook everything([](const std::string&) { return true; });
    for (std::size_t index = 0; index < 3 * LauncherEntryCountBook::maximumEntries; ++index) {
        everything.apply(":1.9", "application://any-" + std::to_string(index) + ".desktop",
                         Update{1, true});
    }
    EXPECT_EQ(everything.size(), LauncherEntryCountBook::maximumEntries);
    // An entry already kept still takes its updates.
    everything.apply(":1.9", "application://any-0.desktop", Update{5, true});
    EXPECT_EQ(everything.counts().at("any-0.desktop"), 5);
}

// The signal's body as the bus hands it over: the count in any integer type that fits, the
// visibility only as a boolean, anything else passed over, and bytes that are no body refused.
TEST(LauncherEntrySignalReading, ReadsTheCountInEachIntegerTypeAndRefusesOtherBodies) {
    const auto serialized = [](GVariant* count, GVariant* visible) {
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        if (count != nullptr) {
            g_variant_builder_add(&properties, "{sv}", "count", count);
        }
        if (visible != nullptr) {
            g_variant_builder_add(&properties, "{sv}", "count-visible", visible);
        }
        g_variant_builder_add(&properties, "{sv}", "progress", g_variant_new_double(0.5));
        GVariant* body = g_variant_ref_sink(
            g_variant_new("(sa{sv})", "application://mail.desktop", &properties));
        if (G_BYTE_ORDER != G_LITTLE_ENDIAN) {
            GVariant* swapped = g_variant_byteswap(body);
            g_variant_unref(body);
            body = swapped;
        }
        const auto* data = static_cast<const std::uint8_t*>(g_variant_get_data(body));
        std::vector<std::uint8_t> bytes(data, data + g_variant_get_size(body));
        g_variant_unref(body);
        return bytes;
    };
    struct Case {
        const char* what;
        GVariant* count;
        GVariant* visible;
        Update update;
    };
    const Case cases[] = {
        {"int64", g_variant_new_int64(-3), g_variant_new_boolean(TRUE), Update{-3, true}},
        {"int32", g_variant_new_int32(7), nullptr, Update{7, std::nullopt}},
        {"uint32", g_variant_new_uint32(4000000000u), nullptr, Update{4000000000ll, std::nullopt}},
        {"uint64 that fits", g_variant_new_uint64(9), g_variant_new_boolean(FALSE),
         Update{9, false}},
        {"uint64 past int64", g_variant_new_uint64(G_MAXUINT64), nullptr, Update{}},
        {"a count as text", g_variant_new_string("12"), nullptr, Update{}},
        {"visibility as a number", nullptr, g_variant_new_int32(1), Update{}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const auto read =
            platform::readLauncherEntrySignal(serialized(testCase.count, testCase.visible));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->appURI, "application://mail.desktop");
        EXPECT_EQ(read->update.count, testCase.update.count);
        EXPECT_EQ(read->update.countVisible, testCase.update.countVisible);
    }
    const std::vector<std::uint8_t> junk = {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02};
    EXPECT_FALSE(platform::readLauncherEntrySignal(junk));
}

class LauncherEntryCountReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = g_main_context_new();
        g_main_context_push_thread_default(context);
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    }
    void TearDown() override {
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    GDBusConnection* application() {
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            bus.address().c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (error != nullptr) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
        }
        return connection;
    }

    static void sendCount(GDBusConnection* connection, const char* uri, gint64 count,
                          bool visible) {
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count));
        g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(visible));
        g_dbus_connection_emit_signal(connection, nullptr, "/com/example/app",
                                      "com.canonical.Unity.LauncherEntry", "Update",
                                      g_variant_new("(sa{sv})", uri, &properties), nullptr);
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    }

    test_support::PrivateBus bus;
    GMainContext* context = nullptr;
};

TEST_F(LauncherEntryCountReaderTest, HearsCountsAndDropsThemWhenTheApplicationLeaves) {
    LauncherEntryCountReader reader(bus.address(), &installedTestApplication);
    EXPECT_TRUE(reader.counts().empty());
    ASSERT_TRUE(test_support::runUntil(context, [&] { return reader.isListening(); }));
    GDBusConnection* mail = application();
    ASSERT_NE(mail, nullptr);
    // The reader's subscription may reach the daemon after a first signal: say it until heard.
    ASSERT_TRUE(test_support::runUntil(context, [&] {
        if (!reader.counts().empty()) {
            return true;
        }
        sendCount(mail, "application://mail.desktop", 3, true);
        return false;
    }));
    EXPECT_EQ(reader.counts(), (std::map<std::string, std::int64_t>{{"mail.desktop", 3}}));

    sendCount(mail, "application://mail.desktop", 12, true);
    ASSERT_TRUE(
        test_support::runUntil(context, [&] { return reader.counts()["mail.desktop"] == 12; }));

    g_dbus_connection_close_sync(mail, nullptr, nullptr);
    g_object_unref(mail);
    ASSERT_TRUE(test_support::runUntil(context, [&] { return reader.counts().empty(); }));
}

// Whoever draws the counts hears of each change as its signal arrives, and of nothing else: a
// repeated count, or an update for an id that is not an application's, asks for no redraw.
TEST_F(LauncherEntryCountReaderTest, TellsOfEachChangeOfTheCountsAsItArrives) {
    LauncherEntryCountReader reader(bus.address(), &installedTestApplication);
    int changes = 0;
    const auto token = reader.observeCountChanges([&] { ++changes; });
    ASSERT_TRUE(test_support::runUntil(context, [&] { return reader.isListening(); }));
    GDBusConnection* chat = application();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(test_support::runUntil(context, [&] {
        if (changes > 0) {
            return true;
        }
        sendCount(chat, "application://chat.desktop", 2, true);
        return false;
    }));
    EXPECT_EQ(changes, 1);
    // Signals from one sender arrive in order: the last one heard shows the ones before it were.
    sendCount(chat, "application://chat.desktop", 2, true);
    sendCount(chat, "file:///not-an-application", 4, true);
    sendCount(chat, "application://chat.desktop", 2, false);
    ASSERT_TRUE(test_support::runUntil(context, [&] { return reader.counts().empty(); }));
    EXPECT_EQ(changes, 2) << "only the hidden count was a change";
    sendCount(chat, "application://chat.desktop", 9, true);
    ASSERT_TRUE(test_support::runUntil(context, [&] { return changes == 3; }));
    EXPECT_EQ(reader.counts(), (std::map<std::string, std::int64_t>{{"chat.desktop", 9}}));

    g_dbus_connection_close_sync(chat, nullptr, nullptr);
    g_object_unref(chat);
    ASSERT_TRUE(test_support::runUntil(context, [&] { return changes == 4; }));
    EXPECT_TRUE(reader.counts().empty());

    token->dispose();
    GDBusConnection* mail = application();
    ASSERT_NE(mail, nullptr);
    sendCount(mail, "application://mail.desktop", 1, true);
    ASSERT_TRUE(test_support::runUntil(context, [&] { return !reader.counts().empty(); }));
    EXPECT_EQ(changes, 4) << "a disposed observation hears nothing";
    g_dbus_connection_close_sync(mail, nullptr, nullptr);
    g_object_unref(mail);
}

// An id is a file name: a URI longer than any is refused where the signal is read, so a flood of
// them holds nothing.
TEST_F(LauncherEntryCountReaderTest, AnApplicationURILongerThanAnyDesktopEntryIdIsRefused) {
    std::vector<std::string> heard;
    platform::LauncherEntryHandlers handlers;
    handlers.update = [&](const std::string&, std::string_view uri,
                          const platform::LauncherEntryUpdate&) { heard.emplace_back(uri); };
    platform::LauncherEntryListener listener(bus.address(), std::move(handlers));
    ASSERT_TRUE(test_support::runUntil(context, [&] { return listener.isListening(); }));
    GDBusConnection* app = application();
    ASSERT_NE(app, nullptr);
    const std::string longest = "application://" + std::string(247, 'a') + ".desktop";
    const std::string tooLong = "application://" + std::string(248, 'b') + ".desktop";
    ASSERT_TRUE(test_support::runUntil(context, [&] {
        if (!heard.empty()) {
            return true;
        }
        sendCount(app, longest.c_str(), 5, true);
        return false;
    }));
    heard.clear();
    // Signals from one sender arrive in order: once the last is heard, the one before it was.
    // Copies of the first, sent again while the wait above turned, may still come before them.
    sendCount(app, tooLong.c_str(), 7, true);
    sendCount(app, "application://mail.desktop", 6, true);
    ASSERT_TRUE(test_support::runUntil(
        context, [&] { return !heard.empty() && heard.back() == "application://mail.desktop"; }));
    std::erase(heard, longest);
    EXPECT_EQ(heard, (std::vector<std::string>{"application://mail.desktop"}));
    g_dbus_connection_close_sync(app, nullptr, nullptr);
    g_object_unref(app);
}

// Updates read while the listener's loop is busy wait as one per sender and application, the
// latest, so a flood holds no queue of messages; a sender leaving is told after its updates.
TEST_F(LauncherEntryCountReaderTest, AFloodWaitsAsTheLatestUpdateOfEachApplication) {
    struct Heard {
        std::string uri;
        std::optional<std::int64_t> count;
    };
    std::vector<Heard> heard;
    bool left = false;
    bool heardAfterLeaving = false;
    platform::LauncherEntryHandlers handlers;
    handlers.update = [&](const std::string&, std::string_view uri,
                          const platform::LauncherEntryUpdate& update) {
        heardAfterLeaving = heardAfterLeaving || left;
        heard.push_back({std::string(uri), update.count});
    };
    handlers.senderLeft = [&](const std::string&) { left = true; };
    platform::LauncherEntryListener listener(bus.address(), std::move(handlers));
    ASSERT_TRUE(test_support::runUntil(context, [&] { return listener.isListening(); }));
    GDBusConnection* app = application();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(test_support::runUntil(context, [&] {
        if (!heard.empty()) {
            return true;
        }
        sendCount(app, "application://mail.desktop", 0, true);
        return false;
    }));
    heard.clear();

    // The listener's loop does not turn while these are sent.
    constexpr int sent = 500;
    for (int count = 1; count <= sent; ++count) {
        sendCount(app, "application://mail.desktop", count, true);
        sendCount(app, "application://chat.desktop", -count, true);
    }
    g_dbus_connection_close_sync(app, nullptr, nullptr);
    g_object_unref(app);
    ASSERT_TRUE(test_support::runUntil(context, [&] { return left; }));

    EXPECT_FALSE(heardAfterLeaving);
    EXPECT_LT(heard.size(), std::size_t(2 * sent)) << "every update waited as a message of its own";
    std::optional<std::int64_t> lastMail;
    std::optional<std::int64_t> lastChat;
    std::int64_t previousMail = 0;
    for (const auto& update : heard) {
        if (update.uri == "application://mail.desktop") {
            // Copies of the first, sent again while the wait above turned, may still come first.
            if (update.count != 0) {
                EXPECT_GT(*update.count, previousMail) << "updates of one application in order";
                previousMail = *update.count;
            }
            lastMail = update.count;
        } else if (update.uri == "application://chat.desktop") {
            lastChat = update.count;
        }
    }
    EXPECT_EQ(lastMail, sent);
    EXPECT_EQ(lastChat, -sent);
}

TEST_F(LauncherEntryCountReaderTest, ABusThatCannotBeReachedGivesNoCountsAndNoWait) {
    LauncherEntryCountReader reader("unix:path=/nonexistent/vorlane-test-bus",
                                    &installedTestApplication);
    EXPECT_TRUE(reader.counts().empty());
    // The failed connection is reported on the context; the reader stays silent.
    for (int i = 0; i < 100; ++i) {
        g_main_context_iteration(context, FALSE);
    }
    EXPECT_FALSE(reader.isListening());
    EXPECT_TRUE(reader.counts().empty());
}

} // namespace
} // namespace vorlane
