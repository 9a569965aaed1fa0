// The interaction binding slots and their stored texts, the user group looks and their registry,
// the group marking, the saved-groups rows, the readers of the group settings, and the "Manual
// Groups" extension loaded through the extension loader.
#include "Hosting/Interaction/GroupMembershipDecoration.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Interaction/InteractionBindings.h"

#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorlane {
namespace {

using Scope = InteractionScope;
using Vector = InteractionVector;
using Action = InteractionAction;

// The rows cross four scopes with click and scroll, eight pairs in all. Key and shipped action are
// empty in the same two rows, child scroll and background click, because those pairs have no slot
// to store or to run.
TEST(InteractionBindings, TheShippedSlotsAndTheirKeys) {
    const auto standard = InteractionBindings::standard();
    struct Case {
        Scope scope;
        Vector vector;
        std::optional<std::string> key;
        std::optional<Action> shipped;
    };
    const Case cases[] = {
        {Scope::child, Vector::click, "binding.child.click", Action::activate},
        {Scope::child, Vector::scroll, std::nullopt, std::nullopt},
        {Scope::container, Vector::click, "binding.container.click", Action::cycle},
        {Scope::container, Vector::scroll, "binding.container.scroll", Action::cycle},
        {Scope::topLevel, Vector::click, "binding.topLevel.click", Action::activate},
        {Scope::topLevel, Vector::scroll, "binding.topLevel.scroll", Action::cycle},
        {Scope::background, Vector::click, std::nullopt, std::nullopt},
        {Scope::background, Vector::scroll, "binding.background.scroll", Action::activate},
    };
    // Six values fill the six slots that have a key. They are all equal, so their order cannot
    // matter here, and the check in the loop turns only on whether a slot exists for the pair.
    const InteractionBindings allCycle{Action::cycle, Action::cycle, Action::cycle,
                                       Action::cycle, Action::cycle, Action::cycle};
    for (const auto& c : cases) {
        EXPECT_EQ(InteractionBindings::settingsKey(c.scope, c.vector), c.key);
        EXPECT_EQ(standard.action(c.scope, c.vector), c.shipped);
        // The two pairs without a slot give nothing whatever the bindings hold.
        EXPECT_EQ(allCycle.action(c.scope, c.vector).has_value(), c.key.has_value());
    }
}

TEST(InteractionBindings, StoredTextsOfAnAction) {
    // An empty action is written as "none", yet decodeStored gives nullopt for "none" and for
    // unknown text alike. The round trip holds, but a caller that must tell a deliberate "none"
    // from damaged text has to look at the text itself.
    EXPECT_EQ(InteractionActionCoding::encode(std::nullopt), "none");
    EXPECT_EQ(InteractionActionCoding::encode(Action::cycle), "cycle");
    EXPECT_EQ(InteractionActionCoding::encode(Action::activate), "activate");
    EXPECT_EQ(InteractionActionCoding::decodeStored("activate"), Action::activate);
    EXPECT_EQ(InteractionActionCoding::decodeStored("cycle"), Action::cycle);
    // Matching is exact: a capital letter or a leading space is enough to lose the action. The
    // streamed text names the failing entry, since the entries share one check.
    for (const char* text : {"none", "Cycle", "", " cycle", "default"}) {
        EXPECT_EQ(InteractionActionCoding::decodeStored(text), std::nullopt) << text;
    }
    EXPECT_EQ(rawValue(Scope::topLevel), "topLevel");
    EXPECT_EQ(parseInteractionScope("background"), Scope::background);
    // A new scope breaks this count. The slot table in the test above needs a new row as well,
    // because its loop only visits the rows it is given.
    EXPECT_EQ(allInteractionScopes().size(), 4u);
}

// Three readers take the same text and differ in default and ceiling: create falls back to 1.0 and
// join to 0.0, both capped at 3.0, while drag falls back to 0.4 and is capped at 2.0. So "2.5"
// stays 2.5 for the first two and becomes 2.0 for drag.
TEST(GroupMembershipExtension, ReadsTheHoldTimesStrictlyAndClampsThem) {
    struct Case {
        std::optional<std::string> stored;
        double create;
        double join;
        double drag;
    };
    // A readable number outside the range is clamped, and unreadable text gives the default: for
    // create, "-1" becomes 0.0 but "2s" becomes 1.0. "inf" counts as unreadable, so it yields 1.0
    // and not the ceiling of 3.0. A leading space or trailing letter spoils the whole text.
    const Case cases[] = {
        {std::nullopt, 1.0, 0.0, 0.4}, {"2.5", 2.5, 2.5, 2.0},     {"7", 3.0, 3.0, 2.0},
        {"-1", 0.0, 0.0, 0.0},         {"0", 0.0, 0.0, 0.0},       {" 2", 1.0, 0.0, 0.4},
        {"2s", 1.0, 0.0, 0.4},         {"", 1.0, 0.0, 0.4},        {"inf", 1.0, 0.0, 0.4},
        {"nan", 1.0, 0.0, 0.4},        {"1.25", 1.25, 1.25, 1.25},
    };
    for (const auto& c : cases) {
        const std::string shown = c.stored ? *c.stored : "(none)";
        // EXPECT_EQ compares doubles exactly. That suits values that are returned as parsed, or
        // taken from a constant; a reader that did arithmetic on the way could miss by a rounding
        // error.
        EXPECT_EQ(GroupMembershipExtension::createDwellSeconds(c.stored), c.create) << shown;
        EXPECT_EQ(GroupMembershipExtension::joinDwellSeconds(c.stored), c.join) << shown;
        EXPECT_EQ(GroupMembershipExtension::groupDragHoldSeconds(c.stored), c.drag) << shown;
    }
}

// The result lies in 1 to 5 and the fallback is 1 too, so "0" raised to the minimum and "" read as
// missing look the same. Only the upper end shows a clamp by itself: "9" becomes 5.
TEST(GroupMembershipExtension, ReadsTheScrollSensitivityAsAWholeNumber) {
    struct Case {
        std::optional<std::string> stored;
        std::int64_t expected;
    };
    // The twenty-digit number does not fit in 64 bits and gives 1, not 5: overflow is treated as
    // unreadable, not as very large. "2.0" is not cut down to 2 either, and a single plus sign is
    // accepted where "+-2" is not.
    const Case cases[] = {
        {std::nullopt, 1}, {"", 1},  {"9", 5},  {"0", 1},   {"-3", 1}, {"+2", 2},
        {"2.0", 1},        {"3", 3}, {" 3", 1}, {"+-2", 1}, {"+", 1},  {"99999999999999999999", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupMembershipExtension::scrollSensitivity(c.stored), c.expected)
            << (c.stored ? *c.stored : "(none)");
    }
    // With nothing stored the direction is natural, so a missing value must stay distinct from a
    // stored false. Collapsing the two into a plain bool would flip the default.
    EXPECT_TRUE(GroupMembershipExtension::naturalScrollDirection(std::nullopt));
    EXPECT_FALSE(GroupMembershipExtension::naturalScrollDirection(false));
}

// Shared by the empty-registry test and the surface look's fallback, which must both end in the
// same outline.
const CodableColor outlineWhite{1.0, 1.0, 1.0, 0.35};

// active() gives a usable look even when nothing was registered, which is why the result is
// dereferenced without a null check.
TEST(GroupAppearanceRegistry, AnEmptyRegistryDrawsTheDefaultOutline) {
    GroupAppearanceRegistry registry;
    const auto active = registry.active();
    EXPECT_EQ(active->id(), "app.vorlane.groups.appearance.outline");
    EXPECT_EQ(active->decorate({}, "group:usergroup:G").border, (CodableBorder{outlineWhite, 1.0}));
}

// Changes the opacity alone, so the number shows which instance drew. The id could not do that in
// the next test, where two different looks are both called "a".
class FixedLook final : public GroupAppearanceStrategy {
public:
    FixedLook(std::string id, double opacity) : id_(std::move(id)), opacity_(opacity) {}
    std::string id() const override { return id_; }
    RenderAttributes decorate(const RenderAttributes& attributes,
                              const std::string&) const override {
        // The input is const and may be reused by the caller, so the change goes into a copy and
        // the other attributes pass through.
        RenderAttributes changed = attributes;
        changed.opacity = opacity_;
        return changed;
    }

private:
    std::string id_;
    double opacity_;
};

// The active look is the one in the last place, not the one registered most recently. After a, b,
// a the order is still a, b and b stays active; removing and appending the second "a" would give
// b, a and switch the active look.
TEST(GroupAppearanceRegistry, ReplacingALookKeepsItsPlace) {
    GroupAppearanceRegistry registry;
    registry.registerStrategy(std::make_shared<FixedLook>("a", 0.1));
    registry.registerStrategy(std::make_shared<FixedLook>("b", 0.2));
    EXPECT_EQ(registry.active()->decorate({}, "g").opacity, 0.2);
    // A second "a" replaces the first without becoming the active look.
    registry.registerStrategy(std::make_shared<FixedLook>("a", 0.3));
    EXPECT_EQ(registry.registrationOrder(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(registry.active()->id(), "b");
    EXPECT_EQ(registry.resolve("a")->decorate({}, "g").opacity, 0.3);
    // An unknown id gives null here, unlike active(), so a caller of resolve has to check.
    EXPECT_EQ(registry.resolve("c"), nullptr);
}

// The surface look asks for a group's settings by identity, and each entry below drives one
// outcome: the default colour, a stored colour, the item's own look, or the outline.
TEST(GroupAppearanceRegistry, TheShippedSurfaceLookFollowsEachGroupsKnobs) {
    std::map<std::string, SettingsBag> knobs;
    knobs["group:usergroup:solid"].values = {{"surface.choice", SettingsValue::text("solid")}};
    // The four comma-separated numbers become the colour's components in order. Text that cannot
    // be read that way, like "red" below, loses only the colour: the surface is still solid, in
    // the default dark.
    knobs["group:usergroup:coloured"].values = {
        {"surface.choice", SettingsValue::text("solid")},
        {"surface.color", SettingsValue::text("0.5,0.25,1.0,1.0")}};
    knobs["group:usergroup:badColour"].values = {{"surface.choice", SettingsValue::text("solid")},
                                                 {"surface.color", SettingsValue::text("red")}};
    knobs["group:usergroup:bare"].values = {{"surface.choice", SettingsValue::text("no-surface")}};
    knobs["group:usergroup:odd"].values = {{"surface.choice", SettingsValue::text("glass")}};
    // Unlike "glass", which is a choice with an unknown name and so draws the solid surface, a
    // boolean is no choice at all and leads to the outline.
    knobs["group:usergroup:notText"].values = {{"surface.choice", SettingsValue::boolean(true)}};

    GroupAppearanceRegistry registry;
    // The lookup holds a reference to knobs, which is declared before the registry and so outlives
    // it. An identity without an entry gets an empty bag; "group:usergroup:none" relies on that to
    // stand for a group with no choice.
    registry.registerShippedStrategies([&](const std::string& identity) {
        const auto found = knobs.find(identity);
        return found == knobs.end() ? SettingsBag{} : found->second;
    });
    // The order decides which look draws: the surface look is active because it comes last.
    // Swapping the two would make the outline active.
    EXPECT_EQ(registry.registrationOrder(),
              (std::vector<std::string>{"app.vorlane.groups.appearance.outline",
                                        "app.vorlane.groups.appearance.surface"}));
    const auto look = registry.active();
    EXPECT_EQ(look->id(), "app.vorlane.groups.appearance.surface");

    RenderAttributes own;
    // A background unlike any expected surface colour makes a kept background distinguishable from
    // a replaced one.
    own.background = CodableColor{0.9, 0.1, 0.1, 1.0};
    const CodableColor dark{0.12, 0.12, 0.12, 1.0};
    EXPECT_EQ(look->decorate(own, "group:usergroup:solid").background, dark);
    EXPECT_EQ(look->decorate(own, "group:usergroup:coloured").background,
              (CodableColor{0.5, 0.25, 1.0, 1.0}));
    EXPECT_EQ(look->decorate(own, "group:usergroup:badColour").background, dark);
    // An unrecognised choice draws the default solid surface.
    EXPECT_EQ(look->decorate(own, "group:usergroup:odd").background, dark);
    // "no-surface" keeps the item's own look.
    EXPECT_EQ(look->decorate(own, "group:usergroup:bare"), own);
    // No choice, or one that is not text: the outline.
    for (const char* group : {"group:usergroup:none", "group:usergroup:notText"}) {
        const auto fallback = look->decorate(own, group);
        EXPECT_EQ(fallback.background, own.background) << group;
        EXPECT_EQ(fallback.border, (CodableBorder{outlineWhite, 1.0})) << group;
    }
}

// Both items carry "group:member", so that token cannot separate them. Only the container also has
// "group:member:container".
TEST(GroupMembershipDecoration, MarksOnlyUserGroupContainers) {
    auto registry = std::make_shared<GroupAppearanceRegistry>();
    GroupMembershipDecoration decoration("app.vorlane.group-membership.marking", registry);
    const ItemFacts container{"item.group",
                              ItemIdentity{"group:usergroup:G"},
                              "primary",
                              {},
                              TextSet{"group:member", "group:member:container"}};
    const ItemFacts member{
        "item.w", ItemIdentity{"window:app:1"}, "primary", {}, TextSet{"group:member"}};
    EXPECT_TRUE(decoration.filter().matches(container));
    EXPECT_FALSE(decoration.filter().matches(member));
    EXPECT_FALSE(decoration.filter().identityTokens.has_value());
    EXPECT_FALSE(decoration.filter().sections.has_value());
    EXPECT_FALSE(decoration.filter().capabilityKeys.has_value());
    EXPECT_TRUE(decoration.traits(container).empty());

    // The look in force decides, for the group's identity.
    std::string seen;
    // A local class cannot use the enclosing function's automatic variables directly, so the
    // string is handed in by reference.
    class Recording final : public GroupAppearanceStrategy {
    public:
        explicit Recording(std::string& seen) : seen_(seen) {}
        std::string id() const override { return "recording"; }
        RenderAttributes decorate(const RenderAttributes& attributes,
                                  const std::string& group) const override {
            // Allowed in a const method because const covers the reference member itself, not the
            // string it refers to.
            seen_ = group;
            return attributes;
        }

    private:
        std::string& seen_;
    };
    // The look is registered after the decoration was built and still takes effect, so the
    // decoration must ask the shared registry when it draws. Keeping the look found at
    // construction would leave seen empty.
    registry->registerStrategy(std::make_shared<Recording>(seen));
    (void)decoration.decorate({}, container);
    EXPECT_EQ(seen, "group:usergroup:G");
}

// Each row holds the saved member count, then how many of those are in the second argument. A has
// w1, w2 and w3 with only w2 present, giving 3 and 1; B gives 2 and 2. "x" belongs to no group and
// adds nothing.
TEST(GroupSettingsProjection, CountsTheMembersOnTheBar) {
    const std::vector<UserGroupRecord> records{
        {"group:usergroup:A",
         "Work",
         {ItemIdentity{"w1"}, ItemIdentity{"w2"}, ItemIdentity{"w3"}},
         GroupFlavour::memberStrip,
         {}},
        {"group:usergroup:B",
         "Play",
         {ItemIdentity{"w4"}, ItemIdentity{"w5"}},
         GroupFlavour::memberStrip,
         {}}};
    const auto rows = GroupSettingsProjection::rows(
        records, {ItemIdentity{"w2"}, ItemIdentity{"w4"}, ItemIdentity{"w5"}, ItemIdentity{"x"}});
    EXPECT_EQ(rows, (std::vector<GroupSettingsProjection::Row>{
                        {"group:usergroup:A", "Work", 3, 1}, {"group:usergroup:B", "Play", 2, 2}}));
    // One member present out of three does not make the group rendered, so a nonzero count is not
    // enough.
    EXPECT_FALSE(rows[0].isRendered());
    EXPECT_TRUE(rows[1].isRendered());
}

TEST(GroupMembershipExtension, LoadsItsMarkingAndPage) {
    test_support::BuiltInHost host({});
    auto extension = std::make_shared<GroupMembershipExtension>(
        "app.vorlane.group-membership", std::make_shared<GroupAppearanceRegistry>());
    const auto& manifest = extension->manifest();
    EXPECT_EQ(manifest.name, "Manual Groups");
    EXPECT_EQ(manifest.summary,
              "Draws the group-membership marking and lists the saved user groups.");
    EXPECT_EQ(manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::itemDecoration,
                                             ContributionKind::settingsPane}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en,
              (std::map<std::string, std::string>{{"title", "Manual Groups"}}));
    // Fatal on failure, because everything below reads what activation registered. The page is
    // fetched back from the host's registry, not from the extension, so the registration itself is
    // covered.
    ASSERT_EQ(host.load(extension), ActivationStatus::active());

    EXPECT_EQ(host.decorationIDs(),
              std::vector<std::string>{"app.vorlane.group-membership.marking"});
    const auto pane = host.registries->settingsPanes().pane("app.vorlane.group-membership");
    ASSERT_TRUE(pane.has_value());
    const auto& page = pane->page;
    EXPECT_EQ(page.id, "app.vorlane.group-membership.page");
    EXPECT_EQ(page.title, "Manual Groups");
    // The size check has to stop the test, since indexing a vector past its end is undefined.
    ASSERT_EQ(page.sections.size(), 3u);
    EXPECT_EQ(page.sections[0].title, "Manual");
    EXPECT_EQ(page.sections[1].title, "Interaction");
    EXPECT_EQ(page.sections[2].title, "Saved");

    const auto* create = page.sections[0].rows.at(0).control<SettingsContinuousSlider>();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->label, "Hold before creating a group");
    // Range and default have to agree with createDwellSeconds, which caps "7" at 3.0 and reads a
    // missing value as 1.0. Changing one side alone would make the slider show a time that is not
    // applied.
    EXPECT_EQ((std::tuple{create->min, create->max, create->step, create->defaultValue}),
              (std::tuple{0.0, 3.0, 0.5, 1.0}));
    EXPECT_EQ(create->unit, "s");
    EXPECT_EQ(create->binding, (SettingsBinding{"dwell-seconds", std::nullopt}));
    const auto* join = page.sections[0].rows.at(1).control<SettingsContinuousSlider>();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->defaultValue, 0.0);
    EXPECT_EQ(join->binding.key, "join-dwell-seconds");

    const auto& interaction = page.sections[1].rows;
    ASSERT_EQ(interaction.size(), 4u);
    const auto* matrix = interaction[0].control<SettingsMatrix>();
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->label, "Interaction bindings");
    EXPECT_EQ(matrix->columnTitles, (std::vector<std::string>{"Click", "Scroll"}));
    ASSERT_EQ(matrix->rows.size(), 3u);
    struct Cell {
        std::string row;
        std::string label;
        std::string key;
        std::string shipped;
        std::vector<std::string> order;
    };
    // Options start with the shipped action, then the other action, then "none". The shipped
    // values repeat those of InteractionBindings::standard(). Five of its six slots appear:
    // background scroll has no cell, and Member has a single cell because child scroll has no
    // slot.
    const std::vector<Cell> cells{
        {"Member",
         "Click a member",
         "binding.child.click",
         "activate",
         {"activate", "cycle", "none"}},
        {"Group",
         "Click a group",
         "binding.container.click",
         "cycle",
         {"cycle", "activate", "none"}},
        {"Group",
         "Scroll a group",
         "binding.container.scroll",
         "cycle",
         {"cycle", "activate", "none"}},
        {"Ungrouped item",
         "Click an item",
         "binding.topLevel.click",
         "activate",
         {"activate", "cycle", "none"}},
        {"Ungrouped item",
         "Scroll an item",
         "binding.topLevel.scroll",
         "cycle",
         {"cycle", "activate", "none"}},
    };
    std::vector<Cell> seen;
    // Rows differ in length, so the cells are flattened into one list with the row label copied
    // into each. "Group" and "Ungrouped item" therefore appear twice.
    for (const auto& row : matrix->rows) {
        for (const auto& picker : row.cells) {
            std::vector<std::string> order;
            for (const auto& option : picker.options) {
                order.push_back(option.value);
            }
            seen.push_back(
                {row.label, picker.label, picker.binding.key, picker.defaultValue, order});
            EXPECT_FALSE(picker.binding.extensionID.has_value());
        }
    }
    ASSERT_EQ(seen.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cell has no equality operator; comparing field by field also shows which part differs.
        EXPECT_EQ(seen[i].row, cells[i].row);
        EXPECT_EQ(seen[i].label, cells[i].label);
        EXPECT_EQ(seen[i].key, cells[i].key);
        EXPECT_EQ(seen[i].shipped, cells[i].shipped);
        EXPECT_EQ(seen[i].order, cells[i].order);
    }
    // The loop compares only option values, so the visible titles are checked here. "Do Nothing"
    // stores "none", the text that encode gives for an empty action.
    EXPECT_EQ(matrix->rows[0].cells[0].options,
              (std::vector<PickerOption>{
                  {"Activate", "activate"}, {"Cycle", "cycle"}, {"Do Nothing", "none"}}));

    const auto* sensitivity = interaction[1].control<SettingsContinuousSlider>();
    ASSERT_NE(sensitivity, nullptr);
    // The limits match scrollSensitivity, which keeps its result within 1 to 5, and a step of 1.0
    // from 1.0 stays on whole numbers.
    EXPECT_EQ((std::tuple{sensitivity->label, sensitivity->min, sensitivity->max, sensitivity->step,
                          sensitivity->defaultValue}),
              (std::tuple{std::string("Scroll sensitivity"), 1.0, 5.0, 1.0, 1.0}));
    EXPECT_EQ(sensitivity->unit, std::nullopt);
    const auto* natural = interaction[2].control<SettingsToggle>();
    ASSERT_NE(natural, nullptr);
    EXPECT_EQ(natural->label, "Natural scroll direction");
    // Has to match naturalScrollDirection, which reads a missing value as true.
    EXPECT_TRUE(natural->defaultValue);
    EXPECT_EQ(natural->binding.key, "natural-scroll-direction");
    const auto* hold = interaction[3].control<SettingsContinuousSlider>();
    ASSERT_NE(hold, nullptr);
    // The ceiling and default are those of groupDragHoldSeconds. The step is finer than the 0.5
    // used for creating a group, so the default of 0.4 falls on a step.
    EXPECT_EQ((std::tuple{hold->label, hold->min, hold->max, hold->step, hold->defaultValue}),
              (std::tuple{std::string("Hold before dragging a whole group"), 0.0, 2.0, 0.1, 0.4}));
    EXPECT_EQ(hold->binding.key, "group-drag-hold-seconds");

    const auto* saved = page.sections[2].rows.at(0).control<SettingsList>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->key, "userGroupSettingsList");
    EXPECT_EQ(saved->label, "Saved groups");
    EXPECT_FALSE(saved->reorders);
    EXPECT_EQ(saved->toggleColumnTitle, std::nullopt);
    EXPECT_EQ(saved->rowMenuLabel, "More actions");
    EXPECT_EQ(saved->emptyState, (SettingsListEmptyState{"No saved groups yet.", std::nullopt}));
    EXPECT_EQ(saved->action, std::nullopt);
    EXPECT_TRUE(saved->bindings.empty());
}

// The load test finds exactly one decoration after loading, so empty lists here mean that
// deactivation took back what activation had added.
TEST(GroupMembershipExtension, DeactivatingWithdrawsTheMarkingAndThePage) {
    test_support::BuiltInHost host({});
    ASSERT_EQ(host.load(std::make_shared<GroupMembershipExtension>(
                  "app.vorlane.group-membership", std::make_shared<GroupAppearanceRegistry>())),
              ActivationStatus::active());
    EXPECT_TRUE(host.loader->deactivate("app.vorlane.group-membership"));
    EXPECT_TRUE(host.decorationIDs().empty());
    EXPECT_TRUE(host.settingsPageIDs().empty());
}

// A context whose contributions fail and whose page registrar records what it is given.
class RefusingContext final : public ExtensionContext {
public:
    class Pages final : public SettingsPaneRegistrar {
    public:
        std::shared_ptr<platform::Disposable> registerPage(SettingsPage page) override {
            pages.push_back(std::move(page));
            // The interface returns a handle for withdrawing the page; nothing here needs undoing,
            // so a handle without effect is enough.
            return std::make_shared<platform::NullDisposable>();
        }
        std::vector<SettingsPage> pages;
    };

    // Null is enough for the registries that this activation does not need. Should it start to use
    // one before the marking is contributed, the test needs a real object here.
    std::shared_ptr<SourceRegistration> sources() override { return nullptr; }
    std::shared_ptr<LayoutRegistry> layout() override { return nullptr; }
    std::shared_ptr<CommandRegistry> commands() override { return nullptr; }
    std::shared_ptr<ViewFactoryRegistry> viewFactories() override { return nullptr; }
    std::shared_ptr<HostServiceRegistry> hostServices() override { return nullptr; }
    std::shared_ptr<ExpansionRegistry> expansion() override { return nullptr; }
    std::shared_ptr<ChromeRegistry> chrome() override { return nullptr; }
    std::shared_ptr<SettingsPaneRegistrar> settingsPane() override { return pages; }
    std::shared_ptr<InputBindingRegistry> inputBindings() override { return nullptr; }
    std::shared_ptr<GestureBindingRegistry> gestureBindings() override { return nullptr; }
    std::shared_ptr<BarSurfaceBindingRegistry> barSurfaceBindings() override { return nullptr; }
    std::shared_ptr<HostService> service(const std::string&) override { return nullptr; }
    // Throws whatever is contributed, so the first contribution ends the activation.
    std::shared_ptr<platform::Disposable> contribute(const Contribution&) override {
        throw ExtensionError::undeclaredContribution(ContributionKind::itemDecoration);
    }
    void invalidateDecoration(const std::string&) override {}

    // Held by shared pointer so that settingsPane() hands out the same recorder the test inspects
    // after the failure.
    std::shared_ptr<Pages> pages = std::make_shared<Pages>();
};

// activate is called directly, without the loader, so the exception reaches the test. The marking
// must be contributed before the page is registered: in the opposite order the recorder would
// already hold a page when the contribution throws.
TEST(GroupMembershipExtension, AFailedMarkingEndsActivationWithoutAPage) {
    GroupMembershipExtension extension("app.vorlane.group-membership",
                                       std::make_shared<GroupAppearanceRegistry>());
    auto context = std::make_shared<RefusingContext>();
    EXPECT_THROW(extension.activate(context), ExtensionError);
    EXPECT_TRUE(context->pages->pages.empty());
}

} // namespace
} // namespace vorlane
