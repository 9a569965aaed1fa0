// The override stores belong to the main thread: every entry point reports a call from another
// thread through the replaceable violation handler.
#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"
#include "Platform/Scheduling/MainThread.h"

#include "tests/Support/MainThreadViolations.h"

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
    test_support::RecordedMainThreadViolations violations;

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
    EXPECT_TRUE(violations.places().empty());

    for (const auto& call : calls) {
        SCOPED_TRACE(call.where);
        violations.clear();
        std::thread(call.run).join();
        const auto places = violations.places();
        ASSERT_FALSE(places.empty());
        // The operation entered names itself first.
        EXPECT_EQ(places.front(), call.where);
    }
}

} // namespace
} // namespace vorlane
