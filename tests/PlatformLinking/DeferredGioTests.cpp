// A statically linked program binds GIO's functions on their first call: GIO is not loaded
// before that call, the call gets its arguments and gives its result as if GIO were linked, and
// threads that make their first calls at once all get the right answers.
#include <gio/gio.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

bool gioLoaded() {
    void* const handle = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle);
        return true;
    }
    return false;
}

// Runs first (the suites run in the order they are written): nothing has called GIO yet.
TEST(DeferredGio, LoadsGioOnlyWithTheFirstCallAndPassesItsArguments) {
    EXPECT_FALSE(gioLoaded());
    GFile* const file = g_file_new_for_path("/tmp/deferred notes/notes.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(gioLoaded());
    // Three arguments on their first call, each of which the answer depends on.
    int marker = 0;
    g_object_set_data(G_OBJECT(file), "vorlane-mark", &marker);
    EXPECT_EQ(g_object_get_data(G_OBJECT(file), "vorlane-mark"), &marker);
    EXPECT_EQ(g_object_get_data(G_OBJECT(file), "another-mark"), nullptr);
    gchar* const uri = g_file_get_uri(file);
    EXPECT_STREQ(uri, "file:///tmp/deferred%20notes/notes.txt");
    g_free(uri);
    gchar* const base = g_file_get_basename(file);
    EXPECT_STREQ(base, "notes.txt");
    g_free(base);
    g_object_unref(file);
}

TEST(DeferredGio, ThreadsBindingOneFunctionAtOnceAllGetTheirAnswers) {
    // g_dbus_is_name has not been called yet: every thread's first call may be the one that
    // binds it.
    std::atomic<bool> go{false};
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([&, index] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            const bool valid = index % 2 == 0;
            const std::string name = valid ? "org.example.Bar" : "org..example";
            if ((g_dbus_is_name(name.c_str()) != FALSE) == valid) {
                ++right;
            }
        });
    }
    go = true;
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(right.load(), 8);
}

} // namespace
