// The stored section order and its text form, assembling the registered sections, merging an
// edited order, the overview rows and the marks between sections.
#include "Hosting/Interaction/SectionRegistry.h"
#include "Hosting/Settings/SectionAssembly.h"
#include "Hosting/Settings/SectionBoundaryRenderer.h"
#include "Hosting/Settings/SectionOrderEdit.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Hosting/Settings/SectionOverview.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Affinities = std::vector<std::string>;
using platform::Rect;

// Checks the path of a section order from stored text to drawn marks, one stage at a time. Text in
// a settings bag decodes to a list of affinities, that list and the registered entries give the
// assembled order, an edit is merged back into the stored list, and the order then feeds the
// overview rows and the layers between sections. The stages are called directly with literal data,
// so most tests need nothing from another stage. The renderer tests replace the layer and its
// container with recording fakes, which share their state with the test so that it stays readable
// after the renderer lets a layer go.
SettingsBag bagWith(const std::string& key, SettingsValue value) {
    SettingsBag bag;
    bag.values.emplace(key, std::move(value));
    return bag;
}

TEST(SectionOrderStorageTest, EncodesCompactlyAndDecodesOnlyArraysOfStrings) {
    EXPECT_EQ(SectionOrderStorage::encode({}), "[]");
    EXPECT_EQ(SectionOrderStorage::encode({"launchers", "spaces.before", "a/b"}),
              R"(["launchers","spaces.before","a/b"])");
    // One string that is not valid UTF-8 empties the whole result: "ok" is lost with it, and the
    // caller gets a valid empty array instead of an error.
    EXPECT_EQ(SectionOrderStorage::encode({"ok", "bad\xFF"}), "[]");
    EXPECT_EQ(SectionOrderStorage::decode(R"(["b","a"])"), (Affinities{"b", "a"}));
    // An empty array is a real, empty order. It must stay distinct from nullopt, which stands for
    // text that cannot be read as an order.
    EXPECT_EQ(SectionOrderStorage::decode(" [ ] "), Affinities{});
    // Decoding is all or nothing. In ["a",1] the number rejects the whole array, so "a" is not
    // kept on its own.
    for (const auto* text :
         {R"({"a":1})", "launchers primary", R"(["a",1])", R"("a")", "", R"(["a")", "null"}) {
        EXPECT_EQ(SectionOrderStorage::decode(text), std::nullopt) << text;
    }
    const Affinities unusual{"\u00E9", "quote\"", "back\\slash", ""};
    EXPECT_EQ(SectionOrderStorage::decode(SectionOrderStorage::encode(unusual)), unusual);
}

TEST(SectionOrderStorageTest, ReadsTheOrderOnlyFromATextValue) {
    EXPECT_EQ(SectionOrderStorage::order(SettingsBag{}), std::nullopt);
    // A value of the wrong kind and a text that does not parse both read the same as a missing
    // key, so callers have one fallback to handle.
    EXPECT_EQ(SectionOrderStorage::order(bagWith("sectionOrder", SettingsValue::integer(1))),
              std::nullopt);
    EXPECT_EQ(SectionOrderStorage::order(bagWith("sectionOrder", SettingsValue::text("[x"))),
              std::nullopt);
    EXPECT_EQ(SectionOrderStorage::order(bagWith("sectionOrder", SettingsValue::text(R"(["p"])"))),
              Affinities{"p"});
    // Reading keeps the stored sequence "w", "l". Sorting happens when protection is written, not
    // here.
    EXPECT_EQ(SectionOrderStorage::protectedSections(
                  bagWith("protectedSections", SettingsValue::text(R"(["w","l"])"))),
              (Affinities{"w", "l"}));
}

TEST(SectionOrderStorageTest, TheSchemaVersionIsOnlyAnInteger) {
    EXPECT_EQ(
        SectionOrderStorage::version(bagWith("placementSchemaVersion", SettingsValue::integer(2))),
        2);
    // Nothing is converted: a real 1.0 and the text "1" look like version 1 but count as no
    // version at all.
    for (const auto& value :
         {SettingsValue::real(1.0), SettingsValue::text("1"), SettingsValue::boolean(true)}) {
        EXPECT_EQ(SectionOrderStorage::version(bagWith("placementSchemaVersion", value)),
                  std::nullopt);
    }
    EXPECT_EQ(SectionOrderStorage::adoptedVersion(
                  bagWith("placementSchemaVersion", SettingsValue::integer(1))),
              1);
}

TEST(SectionOrderStorageTest, AnImportAdoptsItsStoredOrderElseAModelOfTwoOrMoreSections) {
    SectionModel one{{SectionSpec{"primary"}}, "primary"};
    SectionModel two{{SectionSpec{"widgets"}, SectionSpec{"primary"}}, "primary"};
    // A model with a single section yields no order, while the model of two yields its affinities
    // in model order.
    EXPECT_EQ(SectionOrderStorage::adoptedOrder(SettingsBag{}, one), std::nullopt);
    EXPECT_EQ(SectionOrderStorage::adoptedOrder(SettingsBag{}, two),
              (Affinities{"widgets", "primary"}));
    // "[]" decodes to an empty list, which counts as a stored order, so the two sections of the
    // model are not consulted. Only text that fails to decode, like "nonsense" below, falls back
    // to the model.
    EXPECT_EQ(
        SectionOrderStorage::adoptedOrder(bagWith("sectionOrder", SettingsValue::text("[]")), two),
        Affinities{});
    EXPECT_EQ(SectionOrderStorage::adoptedOrder(
                  bagWith("sectionOrder", SettingsValue::text("nonsense")), two),
              (Affinities{"widgets", "primary"}));
}

TEST(SectionOrderStorageTest, ProtectionIsStoredSortedBesideTheOrderAndRemovedWhenEmpty) {
    SettingsBag bag = bagWith("sectionOrder", SettingsValue::text(R"(["w","p"])"));
    // Passing false puts the section into the protected list and true takes it out. The overview
    // rows use the same sense: their last field is false for a section in this list.
    bag = SectionOrderStorage::withProtection(bag, "widgets", false);
    bag = SectionOrderStorage::withProtection(bag, "primary", false);
    // Repeating the call must not add a second "primary". The stored text is also sorted, so
    // "widgets" comes last although it was added first.
    bag = SectionOrderStorage::withProtection(bag, "primary", false);
    EXPECT_EQ(bag.values.at("protectedSections"), SettingsValue::text(R"(["primary","widgets"])"));
    EXPECT_EQ(bag.values.at("sectionOrder"), SettingsValue::text(R"(["w","p"])"));
    bag = SectionOrderStorage::withProtection(bag, "widgets", true);
    EXPECT_EQ(SectionOrderStorage::protectedSections(bag), Affinities{"primary"});
    // Taking out the last section erases the key instead of storing "[]", which leaves the bag
    // with just its sectionOrder value.
    bag = SectionOrderStorage::withProtection(bag, "primary", true);
    EXPECT_FALSE(bag.values.contains("protectedSections"));
    EXPECT_EQ(bag.values.size(), 1u);

    // A protected list of the wrong kind counts as empty and is overwritten, so the new section
    // ends up alone in a readable list.
    const auto damaged = bagWith("protectedSections", SettingsValue::integer(3));
    EXPECT_EQ(SectionOrderStorage::protectedSections(
                  SectionOrderStorage::withProtection(damaged, "launchers", false)),
              Affinities{"launchers"});
}

// Builds an entry whose display name follows from its affinity: "primary" is shown as "primary
// name". The affinity is used twice, so it is copied and not moved. Without an anchor the entry is
// a fixed point for others, and without a registrant the overview calls it "Built in".
SectionEntry entry(std::string affinity, std::int64_t rank,
                   std::optional<SectionAnchor> anchor = std::nullopt,
                   std::optional<std::string> registrant = std::nullopt) {
    return SectionEntry{affinity, affinity + " name", std::move(anchor), rank,
                        std::move(registrant)};
}

// The smallest useful set: "primary" has no anchor and is the base, with one section tied to the
// start and one to the end.
std::vector<SectionEntry> builtIns() {
    return {entry("launchers", 0, SectionAnchor::start()), entry("primary", 1),
            entry("widgets", 2, SectionAnchor::end())};
}

TEST(SectionAssemblyTest, BuiltInsAndSpacesSectionsTakeTheirAnchoredPlaces) {
    auto entries = builtIns();
    entries.push_back(entry("spaces.before", 3, SectionAnchor::before("primary")));
    entries.push_back(entry("spaces.after", 4, SectionAnchor::after("primary")));
    // Anchors beat ranks. The spaces sections have ranks 3 and 4, above the 2 of "widgets", yet
    // they land on either side of "primary" and "widgets" stays last.
    EXPECT_EQ(SectionAssembly::orderedAffinities(entries, {}),
              (Affinities{"launchers", "spaces.before", "primary", "spaces.after", "widgets"}));
}

TEST(SectionAssemblyTest, OrdersTheSectionRegistrysModel) {
    const auto model =
        SectionRegistry::defaultModel(MainAlign::center, SectionAssembly::orderedAffinities);
    std::vector<std::string> affinities;
    for (const auto& section : model.sections) {
        affinities.push_back(section.affinity);
        EXPECT_EQ(section.justify, MainAlign::center);
    }
    EXPECT_EQ(affinities,
              (Affinities{"launchers", "spaces.before", "primary", "spaces.after", "widgets"}));

    SectionRegistry registry(SectionAssembly::orderedAffinities);
    registry.registerSection("weather", "Weather", SectionAnchor::after("launchers"),
                             "com.example.weather");
    affinities.clear();
    // The stored pair is laid down first as "widgets", "primary". "launchers" then goes to the
    // front, and "weather" follows it there. No spaces section appears, since this registry was
    // not given one.
    for (const auto& section :
         registry.assemble({"widgets", "primary"}, MainAlign::start).sections) {
        affinities.push_back(section.affinity);
    }
    EXPECT_EQ(affinities, (Affinities{"launchers", "weather", "widgets", "primary"}));
}

TEST(SectionAssemblyTest, StoredSectionsComeFirstOnceAndUnregisteredOnesAreDropped) {
    // "gone" has no entry and is skipped, and the second "widgets" is ignored because its first
    // position counts. A stored position also overrides an anchor: "launchers" is anchored to the
    // start but stays last.
    EXPECT_EQ(SectionAssembly::orderedAffinities(
                  builtIns(), {"widgets", "gone", "primary", "widgets", "launchers"}),
              (Affinities{"widgets", "primary", "launchers"}));
}

TEST(SectionAssemblyTest, EqualRanksAreOrderedByAffinity) {
    // The tie between "a" and "b" at rank 1 is settled by name, so the result does not depend on
    // the sequence in which entries were registered.
    EXPECT_EQ(SectionAssembly::orderedAffinities({entry("b", 1), entry("a", 1), entry("c", 0)}, {}),
              (Affinities{"c", "a", "b"}));
}

TEST(SectionAssemblyTest, AnEntryAnchoredToOnePlacedInTheSamePassWaitsForTheNext) {
    // B has the lower rank but needs A, which is not placed yet. The first pass turns S, X into S,
    // A, X, and the second puts B behind A. Treating B as unplaceable after one pass would leave
    // it at the end, behind X.
    const std::vector<SectionEntry> entries{entry("S", 0), entry("X", 1),
                                            entry("B", 2, SectionAnchor::after("A")),
                                            entry("A", 3, SectionAnchor::after("S"))};
    EXPECT_EQ(SectionAssembly::orderedAffinities(entries, {"S", "X"}),
              (Affinities{"S", "A", "B", "X"}));
}

TEST(SectionAssemblyTest, StartSectionsLeadAsOneBlockAndChainsResolvePassByPass) {
    // "late" waits for "early2", placed in the first pass; "z" waits for "late".
    const std::vector<SectionEntry> chain{
        entry("m", 0),
        entry("early1", 1, SectionAnchor::start()),
        entry("early2", 2, SectionAnchor::start()),
        entry("late", 3, SectionAnchor::before("early2")),
        entry("z", 4, SectionAnchor::after("late")),
    };
    // Pass by pass: "m" is the base, then early1, early2, m, then early1, late, early2, m, and
    // finally "z" behind "late". The start sections must go in as one block, because putting each
    // at the front in turn would leave early2 ahead of early1.
    EXPECT_EQ(SectionAssembly::orderedAffinities(chain, {}),
              (Affinities{"early1", "late", "z", "early2", "m"}));

    // Start-anchored sections go in front of the stored ones, by rank.
    const std::vector<SectionEntry> entries{entry("p", 0), entry("s1", 2, SectionAnchor::start()),
                                            entry("s2", 1, SectionAnchor::start()),
                                            entry("e", 3, SectionAnchor::end())};
    EXPECT_EQ(SectionAssembly::orderedAffinities(entries, {"p"}),
              (Affinities{"s2", "s1", "p", "e"}));
}

TEST(SectionAssemblyTest, GroupsOfEqualAnchorsGoInAsBlocksInMemberOrder) {
    // "b2" is listed before "b1", but rank orders the members of a group before the block goes in
    // front of "p". Likewise "a" has a higher rank than "e" and still precedes it, because it is
    // tied to "p" and "e" to the end.
    const std::vector<SectionEntry> entries{
        entry("p", 0),
        entry("b2", 2, SectionAnchor::before("p")),
        entry("b1", 1, SectionAnchor::before("p")),
        entry("e", 3, SectionAnchor::end()),
        entry("a", 4, SectionAnchor::after("p")),
    };
    EXPECT_EQ(SectionAssembly::orderedAffinities(entries, {}),
              (Affinities{"b1", "b2", "p", "a", "e"}));
}

TEST(SectionAssemblyTest, AnEntryAnchoredToASectionNeverPlacedIsAppended) {
    // No pass can place "orphan", so the passes must end without it. It is then added last, even
    // behind the end-anchored "w", so that a registered section is not lost.
    const std::vector<SectionEntry> entries{entry("p", 0),
                                            entry("orphan", 1, SectionAnchor::before("nowhere")),
                                            entry("w", 2, SectionAnchor::end())};
    EXPECT_EQ(SectionAssembly::orderedAffinities(entries, {}), (Affinities{"p", "w", "orphan"}));
}

TEST(SectionOrderEditTest, SectionsNotLiveFollowTheLiveSectionTheyFollowed) {
    // Only A and B are live. X has no live section before it and keeps the front, Y belongs to A
    // and Z to B. Swapping the live pair therefore moves whole runs: X, then B Z, then A Y.
    const Affinities stored{"X", "A", "Y", "B", "Z"};
    EXPECT_EQ(SectionOrderEdit::merged({"A", "B"}, stored), (Affinities{"X", "A", "Y", "B", "Z"}));
    EXPECT_EQ(SectionOrderEdit::merged({"B", "A"}, stored), (Affinities{"X", "B", "Z", "A", "Y"}));
    // C is live but not stored and takes its place from the live list. Y is stored twice behind A
    // and comes out once.
    EXPECT_EQ(SectionOrderEdit::merged({"C", "A"}, {"A", "Y", "A", "Y"}),
              (Affinities{"C", "A", "Y"}));
    EXPECT_EQ(SectionOrderEdit::merged({"A"}, {}), Affinities{"A"});
}

TEST(SectionOverviewTest, RowsFollowTheOrderNameTheirProviderAndShowProtection) {
    std::vector<SectionEntry> entries = builtIns();
    entries.push_back(
        entry("spaces.before", 3, SectionAnchor::before("primary"), "app.vorlane.spaces"));
    entries.push_back(entry("other", 4, std::nullopt, "com.example.unnamed"));
    // A second entry for "primary" must not replace the first: the row keeps "primary name" and
    // "Built in".
    entries.push_back(SectionEntry{"primary", "Shadowed", std::nullopt, 9, "x"});
    const auto rows =
        SectionOverview::rows({"spaces.before", "missing", "primary", "other"}, entries,
                              {{"app.vorlane.spaces", "Spaces"}}, {"primary"});
    EXPECT_EQ(rows, (std::vector<SectionOverviewRow>{
                        {"spaces.before", "spaces.before name", "Spaces", true},
                        {"primary", "primary name", "Built in", false},
                        {"other", "other name", "com.example.unnamed", true},
                    }));
}

TEST(SectionBoundaryMarksTest, AMarkSitsCentredInTheGapAtMostTheRequestedThickness) {
    const std::vector<Rect> frames{{{0, 0}, {40, 50}}, {{50, 0}, {40, 50}}};
    const auto marks = SectionBoundaryRenderer::marks(frames, {"a", "b"}, Orientation::horizontal,
                                                      60, SectionBoundaryStyle::line, 2);
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_TRUE(marks[0]);
    // The first frame ends at 40 and the second starts at 50, so the middle is 45 and a bar 2
    // thick runs from 44 to 46. Across, it is 30 long out of 60 with 15 free at each end. The
    // corner radius is half the thickness.
    EXPECT_EQ(marks[0]->frame, (Rect{{44, 15}, {2, 30}}));
    EXPECT_EQ(marks[0]->cornerRadius, 1);
}

TEST(SectionBoundaryMarksTest, ThicknessFollowsTheGapAndNeverFallsBelowOnePoint) {
    // The first frame ends at 100 on the main axis, so secondStart minus 100 is the gap. For 110
    // the bar runs from 102 to 108, leaving 2 free on each side however much is requested. For 95
    // the gap counts as 0 and the bar is centred on 100, the end of the first frame, not on the
    // middle of the overlap.
    struct Case {
        double secondStart;
        double requested;
        Rect expected; // vertical bar: the main axis is y
    };
    const std::vector<Case> cases{
        {110, 100, {{2, 102}, {6, 6}}},   // gap 10: up to 6 thick
        {104, 100, {{2, 101.5}, {6, 1}}}, // gap 4: 1 thick
        {95, 100, {{2, 99.5}, {6, 1}}},   // overlap: gap 0, 1 thick
        {110, -3, {{2, 104.5}, {6, 1}}},  // a negative request counts as 0, raised to 1
        {110, 0.5, {{2, 104.5}, {6, 1}}},
    };
    for (const auto& c : cases) {
        const std::vector<Rect> frames{{{0, 90}, {10, 10}}, {{0, c.secondStart}, {10, 10}}};
        const auto marks = SectionBoundaryRenderer::marks(
            frames, {"a", "b"}, Orientation::vertical, 10, SectionBoundaryStyle::line, c.requested);
        // The result holds one optional per gap, and the assertion must stop the test before the
        // mark is dereferenced below.
        ASSERT_TRUE(marks.at(0));
        EXPECT_EQ(marks[0]->frame, c.expected) << c.secondStart << " " << c.requested;
    }
}

// A layer that writes each change into a State shared with the container. The renderer owns and
// destroys the layer, while the State lives on in the container's list, so a test can still ask
// whether a destroyed layer was removed first.
class RecordingLayer final : public SectionBoundaryLayer {
public:
    struct State {
        // Starts as true to match addHiddenSublayer, which promises a layer that is not visible
        // yet.
        bool hidden = true;
        std::optional<Rect> frame;
        double radius = 0;
        std::optional<CodableColor> color;
        bool removed = false;
        // Once set it stays set, so a single check after several reconcile calls covers them all.
        bool changedWithAnimation = false;
    };
    RecordingLayer(std::shared_ptr<State> state, const bool& inTransaction)
        : state_(std::move(state)), inTransaction_(inTransaction) {}

    void setHidden(bool hidden) override {
        // Must run before the write, because note judges by the visibility the layer had so far.
        // Showing a hidden layer is thus not counted, while hiding a visible one outside
        // withoutAnimation is.
        note();
        state_->hidden = hidden;
    }
    void setFrame(const Rect& frame) override {
        note();
        state_->frame = frame;
    }
    void setCornerRadius(double radius) override {
        note();
        state_->radius = radius;
    }
    void setBackgroundColor(const CodableColor& color) override {
        note();
        state_->color = color;
    }
    void removeFromSuperlayer() override { state_->removed = true; }

private:
    // Changes to a hidden layer cannot be seen, so only those to a visible one outside
    // withoutAnimation count as animated.
    void note() {
        if (!inTransaction_ && !state_->hidden) {
            state_->changedWithAnimation = true;
        }
    }
    std::shared_ptr<State> state_;
    // A reference to the container's flag, so the layer sees its current value at each change. The
    // container must outlive its layers, which is why the tests declare it before the vector of
    // layers.
    const bool& inTransaction_;
};

class RecordingContainer final : public SectionBoundaryContainer {
public:
    bool backed = true;
    bool inTransaction = false;
    // States in order of creation, kept after their layers are gone. Its size counts the layers
    // ever made, which reveals a renderer that recreates layers instead of reusing them.
    std::vector<std::shared_ptr<RecordingLayer::State>> made;

    bool hasLayer() const override { return backed; }
    std::unique_ptr<SectionBoundaryLayer> addHiddenSublayer() override {
        made.push_back(std::make_shared<RecordingLayer::State>());
        return std::make_unique<RecordingLayer>(made.back(), inTransaction);
    }
    void withoutAnimation(const std::function<void()>& changes) override {
        inTransaction = true;
        changes();
        inTransaction = false;
    }
};

// Frames 40 wide at every 50 points, so each gap is 10 wide and gap i is centred at 45 + 50 * i.
std::vector<Rect> row(int count) {
    std::vector<Rect> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(Rect{{i * 50.0, 0}, {40, 40}});
    }
    return frames;
}

TEST(SectionBoundaryRendererTest, KeepsOneLayerPerGapAndShowsOnlyWhereSectionsChange) {
    RecordingContainer container;
    std::vector<std::unique_ptr<SectionBoundaryLayer>> layers;
    const CodableColor grey{0.5, 0.5, 0.5, 0.5};
    SectionBoundaryRenderer::reconcile(layers, container, row(3), {"a", "a", "a"},
                                       Orientation::horizontal, 44, SectionBoundaryStyle::line, 2,
                                       grey);
    // Three frames make two gaps. Both get a layer although no section changes, and the layers
    // simply stay hidden.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_TRUE(container.made[0]->hidden);
    EXPECT_TRUE(container.made[1]->hidden);

    SectionBoundaryRenderer::reconcile(layers, container, row(4), {"a", "a", "b", "b"},
                                       Orientation::horizontal, 44, SectionBoundaryStyle::line, 2,
                                       grey);
    ASSERT_EQ(layers.size(), 3u);
    // Growing to three gaps adds one layer and reuses the first two, so three were made in total
    // and not five.
    EXPECT_EQ(container.made.size(), 3u);
    EXPECT_TRUE(container.made[0]->hidden);
    EXPECT_FALSE(container.made[1]->hidden);
    // Gap 1 is centred at 95, which puts a bar 2 thick at 94. Only this gap lies between different
    // sections, "a" and "b".
    EXPECT_EQ(container.made[1]->frame, (Rect{{94, 10}, {2, 24}}));
    EXPECT_EQ(container.made[1]->color, grey);
    EXPECT_TRUE(container.made[2]->hidden);
    for (const auto& state : container.made) {
        EXPECT_FALSE(state->changedWithAnimation);
    }

    SectionBoundaryRenderer::reconcile(layers, container, row(4), {"a", "b", "c", "d"},
                                       Orientation::horizontal, 44, SectionBoundaryStyle::hidden, 2,
                                       grey);
    // The hidden style hides the layers but does not remove them, even though each gap here
    // separates two sections.
    for (const auto& state : container.made) {
        EXPECT_TRUE(state->hidden);
    }

    // One gap is left, so the surplus layers at the end are removed and the first is kept. That
    // one was hidden by the call before and must be shown again.
    SectionBoundaryRenderer::reconcile(layers, container, row(2), {"a", "b"},
                                       Orientation::horizontal, 44, SectionBoundaryStyle::line, 2,
                                       grey);
    EXPECT_EQ(layers.size(), 1u);
    EXPECT_FALSE(container.made[0]->removed);
    EXPECT_TRUE(container.made[1]->removed);
    EXPECT_TRUE(container.made[2]->removed);
    EXPECT_FALSE(container.made[0]->hidden);

    // With no frames the number of gaps is zero and must not go below it, so the last layer is
    // removed as well.
    SectionBoundaryRenderer::reconcile(layers, container, {}, {}, Orientation::horizontal, 44,
                                       SectionBoundaryStyle::line, 2, grey);
    EXPECT_TRUE(layers.empty());
    EXPECT_TRUE(container.made[0]->removed);
}

TEST(SectionBoundaryRendererTest, AContainerWithoutALayerIsLeftAlone) {
    RecordingContainer container;
    // Each gap here would call for a mark, yet without a backing layer nothing may be added, not
    // even a hidden one.
    container.backed = false;
    std::vector<std::unique_ptr<SectionBoundaryLayer>> layers;
    SectionBoundaryRenderer::reconcile(layers, container, row(3), {"a", "b", "c"},
                                       Orientation::horizontal, 44, SectionBoundaryStyle::line, 2,
                                       CodableColor{});
    EXPECT_TRUE(layers.empty());
    EXPECT_TRUE(container.made.empty());
}

} // namespace
} // namespace vorlane
