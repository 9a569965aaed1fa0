// Source items: the fixture constructor, equality field by field with capabilities by keys and
// traits as canonical sets, and the JSON form, which keeps keys but never handlers.
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/SourceItem.h"
#include "tests/Support/ExecutorFixture.h"

#include "Platform/Json/DecodingError.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vorlane {
namespace {

// The counter is taken by value so that the coroutine frame holds its own share of it; a reference
// could dangle if the task outlived the caller's pointer. The count rises in the body, so it tells
// how often a handler ran, not how often one was vended.
platform::Task<void> noteRun(std::shared_ptr<int> runs) {
    ++*runs;
    co_return;
}

std::function<platform::Task<void>()> counting(std::shared_ptr<int> runs) {
    // The lambda is not a coroutine itself. It hands a copy of its capture to noteRun, so a
    // running task does not depend on the closure staying alive.
    return [runs] { return noteRun(runs); };
}

// Every call builds a new item with equal fields and no capabilities, so a test can change one and
// still compare it with another.
SourceItem windowItem() {
    return SourceItem::forTest("w1", ItemIdentity{"app:com.example.mail"},
                               Placement{"launchers", ItemPlacement::after(ItemIdentity{"x"})},
                               TextSet{"app:com.example.mail", "windowcount:2"});
}

class SourceItemTest : public test_support::ExecutorFixture {};

TEST_F(SourceItemTest, ForTestGivesTheNeutralComposedLookAndNoCapabilities) {
    const SourceItem item = windowItem();
    EXPECT_EQ(item.id, "w1");
    EXPECT_EQ(item.identity, ItemIdentity{"app:com.example.mail"});
    EXPECT_EQ(item.placement, (Placement{"launchers", ItemPlacement::after(ItemIdentity{"x"})}));
    EXPECT_EQ(item.traits, (TextSet{"app:com.example.mail", "windowcount:2"}));
    // This must stop the test on failure, because the next line dereferences the pointer that as()
    // gives for the composed form.
    ASSERT_TRUE(item.render.is<RenderSpec::Composed>());
    EXPECT_EQ(item.render.as<RenderSpec::Composed>()->attributes, RenderAttributes{});
    EXPECT_TRUE(item.capabilities.keys().empty());
    // Invoking a key that was not vended finishes with no value instead of an error.
    EXPECT_EQ(finish(item.capabilities.invoke<NoResult>(CapabilityKeys::activate)), std::nullopt);
}

TEST_F(SourceItemTest, EqualityComparesEveryFieldWithCapabilitiesByKeysAndTraitsAsSets) {
    SourceItem item = windowItem();
    ASSERT_TRUE(
        item.capabilities.vend(CapabilityKeys::activate, counting(std::make_shared<int>(0))));

    // Other handlers under the same keys, and canonically equal spellings, change nothing.
    SourceItem same = windowItem();
    ASSERT_TRUE(same.capabilities.vend("activate", counting(std::make_shared<int>(0))));
    same.identity = ItemIdentity{"app:com.example.mail"};
    EXPECT_EQ(item, same);
    SourceItem accented = item;
    // The first spelling holds the accented letter as one code point, U+00E9; the second holds a
    // plain "e" followed by the combining accent U+0301. The bytes differ but the texts are
    // canonically equal, so the trait sets must match.
    accented.traits = {"caf\xC3\xA9"};
    SourceItem decomposed = item;
    decomposed.traits = {"cafe\xCC\x81"};
    EXPECT_EQ(accented, decomposed);

    // Each entry alters one part of a fresh copy of the item, whose capability set holds just
    // "activate". A field added to SourceItem needs an entry here, or its part in equality goes
    // untested.
    const struct {
        const char* field;
        std::function<void(SourceItem&)> change;
    } changes[] = {
        {"id", [](SourceItem& s) { s.id = "w2"; }},
        {"identity", [](SourceItem& s) { s.identity = ItemIdentity{"app:com.example.other"}; }},
        {"section", [](SourceItem& s) { s.placement.section = "primary"; }},
        {"placement", [](SourceItem& s) { s.placement.placement = ItemPlacement::end(); }},
        {"render",
         [](SourceItem& s) { s.render = RenderSpec::liveView("clock", RenderAttributes{}); }},
        {"render attributes",
         [](SourceItem& s) {
             RenderAttributes dimmed;
             dimmed.dim = true;
             s.render = RenderSpec::composed(dimmed);
         }},
        {"capability keys", [](SourceItem& s) { s.capabilities = CapabilitySet::empty(); }},
        {"more capability keys",
         [](SourceItem& s) {
             // The larger set still contains "activate", so this catches a comparison that checks
             // merely whether one set includes the other.
             s.capabilities = CapabilitySet(TextSet{"activate", "expandable"});
         }},
        {"traits", [](SourceItem& s) { s.traits.erase("windowcount:2"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.field);
        SourceItem changed = item;
        c.change(changed);
        // Both directions are compared, so an operator that is not symmetric fails too.
        EXPECT_NE(item, changed);
        EXPECT_NE(changed, item);
    }
}

TEST_F(SourceItemTest, JsonKeepsEveryFieldButNoHandler) {
    // Both handlers below share this counter, so a single number shows whether either of them ran.
    const auto runs = std::make_shared<int>(0);
    SourceItem item = windowItem();
    RenderAttributes fallback;
    fallback.label = "Mail";
    fallback.border = CodableBorder{CodableColor{0.1, 0.2, 0.3, 1}, 2};
    item.render = RenderSpec::liveView("mail.preview", fallback);
    ASSERT_TRUE(item.capabilities.vend(CapabilityKeys::activate, counting(runs)));
    ASSERT_TRUE(item.capabilities.vend(CapabilityKeys::expandable, counting(runs)));

    const nlohmann::json written = toJson(item);
    EXPECT_EQ(written["capabilities"],
              nlohmann::json::parse(R"({"keys":["activate","expandable"]})"));
    EXPECT_EQ(written["id"], "w1");
    // The six members are id, identity, placement, render, capabilities and traits. A seventh
    // written member fails here until the test is extended.
    EXPECT_EQ(written.size(), 6u);

    // Going through dumped text, not the JSON value in memory, also exercises the parser. Equality
    // holds although the copy has no handlers, because capabilities compare by keys.
    const SourceItem read = test_support::decodeText<SourceItem>(written.dump());
    EXPECT_EQ(read, item);
    ASSERT_TRUE(read.render.is<RenderSpec::LiveView>());
    EXPECT_EQ(read.render.as<RenderSpec::LiveView>()->fallback, fallback);
    for (const char* key : {"activate", "expandable"}) {
        SCOPED_TRACE(key);
        // The copy still lists both keys, but nothing stands behind them. The typed call and the
        // raw call with an empty JSON object as its bytes both finish with no value.
        EXPECT_EQ(finish(read.capabilities.invoke<NoResult>(key)), std::nullopt);
        EXPECT_EQ(finish(read.capabilities.invokeRaw(key, CapabilityBytes{'{', '}'})),
                  std::nullopt);
    }
    // Four invocations on the copy have left the counter alone, so reading did not tie it to the
    // handlers of the original.
    EXPECT_EQ(*runs, 0);
    // The item written keeps its own handlers.
    EXPECT_EQ(finish(item.capabilities.invoke<NoResult>("activate")), NoResult{});
    EXPECT_EQ(*runs, 1);

    nlohmann::json withExtra = written;
    // The braces make this a JSON array of two numbers. Unknown members are ignored whatever their
    // shape.
    withExtra["extra"] = {1, 2};
    EXPECT_EQ(test_support::decodeText<SourceItem>(withExtra.dump()), item);
}

TEST_F(SourceItemTest, ReadingNeedsAllSixKeys) {
    const nlohmann::json written = toJson(windowItem());
    for (const char* key : {"id", "identity", "placement", "render", "capabilities", "traits"}) {
        SCOPED_TRACE(key);
        // The copy is taken inside the loop so that exactly one key is missing at a time; erasing
        // from a shared object would pile up the gaps and blur which one is reported.
        nlohmann::json incomplete = written;
        incomplete.erase(key);
        const auto error = test_support::decodeFailure<SourceItem>(incomplete.dump());
        EXPECT_EQ(error.kind(), platform::DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.codingPathText(), key);
    }
    // Here "capabilities" is present but empty, so the failure lies one level deeper than in the
    // loop above and the path gains ".keys".
    nlohmann::json noCapabilityKeys = written;
    noCapabilityKeys["capabilities"] = nlohmann::json::object();
    EXPECT_EQ(test_support::decodeFailure<SourceItem>(noCapabilityKeys.dump()).codingPathText(),
              "capabilities.keys");
}

} // namespace
} // namespace vorlane
