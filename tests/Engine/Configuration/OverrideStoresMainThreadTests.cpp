// The override stores belong to the main thread: every entry point reports a call from another
// thread through the replaceable violation handler.
#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Configuration/OverrideStore.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Platform/Scheduling/MainThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

TEST(OverrideStoresMainThread, CallsFromAnotherThreadAreReported) {
    platform::markMainThread();
    auto seen = std::make_shared<std::vector<std::string>>();
    auto lock = std::make_shared<std::mutex>();
    struct Restore {
        platform::MainThreadViolationHandler previous;
        ~Restore() { platform::setMainThreadViolationHandler(std::move(previous)); }
    } restore{platform::setMainThreadViolationHandler([seen, lock](const char* where) {
        const std::lock_guard guard(*lock);
        seen->emplace_back(where);
    })};

    OverrideStore overrides;
    RenderOverrideStore looks;
    ItemPreferenceStore preferences;
    MembershipStore membership;
    const auto reader = membership.reader("src", ContextKey::everywhere());

    struct Call {
        const char* where;
        std::function<void()> run;
    };
    const ContextKey everywhere = ContextKey::everywhere();
    const std::vector<Call> calls{
        {"OverrideStore.setPlacement",
         [&] { overrides.setPlacement(ItemPlacement::end(), "s", {"a"}, everywhere); }},
        {"OverrideStore.placement", [&] { overrides.placement("s", {"a"}, everywhere); }},
        {"OverrideStore.portableEntries", [&] { overrides.portableEntries(); }},
        {"OverrideStore.reapOrphans", [&] { overrides.reapOrphans({}); }},
        {"OverrideStore.setInstancePlacement",
         [&] { overrides.setInstancePlacement(ItemPlacement::end(), "s", "i"); }},
        {"OverrideStore.clear", [&] { overrides.clear(); }},
        {"RenderOverrideStore.setRender",
         [&] { looks.setRender(RenderOverride{}, "s", {"a"}, everywhere); }},
        {"RenderOverrideStore.applyDraft",
         [&] { looks.applyDraft(RenderOverrideDraft{}, "s", {"a"}, everywhere); }},
        {"RenderOverrideStore.portableEntries", [&] { looks.portableEntries(); }},
        {"RenderOverrideStore.reapOrphans", [&] { looks.reapOrphans({}); }},
        {"ItemPreferenceStore.setValue",
         [&] { preferences.setValue("v", "n", "s", {"a"}, everywhere); }},
        {"ItemPreferenceStore.value", [&] { preferences.value("n", "s", {"a"}, everywhere); }},
        {"ItemPreferenceStore.portableEntries", [&] { preferences.portableEntries(); }},
        {"ItemPreferenceStore.reapOrphans", [&] { preferences.reapOrphans({}); }},
        {"MembershipStore.pin", [&] { membership.pin({"a"}, "s", everywhere); }},
        {"MembershipStore.portableEntries", [&] { membership.portableEntries(); }},
        {"MembershipReader.current", [&] { reader->current(); }},
        {"ConfigSerializer.presetOverrides",
         [&] { ConfigSerializer::presetOverrides(overrides, "primary"); }},
        {"ConfigSeeder.applyItemPreferenceOverrides",
         [&] { ConfigSeeder::applyItemPreferenceOverrides({}, preferences); }},
    };

    // On the main thread nothing is reported.
    for (const auto& call : calls) {
        call.run();
    }
    EXPECT_TRUE(seen->empty());

    for (const auto& call : calls) {
        SCOPED_TRACE(call.where);
        {
            const std::lock_guard guard(*lock);
            seen->clear();
        }
        std::thread(call.run).join();
        const std::lock_guard guard(*lock);
        ASSERT_FALSE(seen->empty());
        // The operation entered names itself first.
        EXPECT_EQ(seen->front(), call.where);
    }
}

} // namespace
} // namespace vorlane
