// Doubles for the input router: item views with scripted facts, a bar controller host that
// answers from tables, recording verbs and towers, a window service with a scripted focus order,
// and a fixture that builds a router over them on virtual time. Their coroutines are defined in
// InputTestSupport.cpp: g++ compiles every coroutine a unit sees, used or not.
#pragma once

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/NoArgs.h"
#include "Hosting/Interaction/InteractionBindings.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Sources/Common/SourceItemList.h"
#include "Vorlane/Input/FocusRouter.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/Input/VerbRouter.h"

#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::input::test_support {

// An item view whose facts the test sets.
class FakeItemView final : public platform::View {
public:
    FakeItemView(ItemViewFacts facts, platform::Rect frame)
        : platform::View(frame), facts(std::move(facts)) {}
    // Public and changeable after the view is in the bar; the reader hands out a copy on each
    // question, so a change counts from the next read.
    ItemViewFacts facts;
    DragMark mark = DragMark::none;
    // Counts the writes of the drag mark, including one that sets the mark it already had.
    int repaints = 0;
    bool hovered = false;
    std::optional<ItemIdentity> raisedMember;
    // The last lift written. A write of an equal value is not counted as a hover write.
    double lift = 0;
    // Every hover write the router made: look switches, held members and lifts.
    int hoverWrites = 0;
};

// Reads and writes the fields of a FakeItemView through a cast. Any other view answers as a view
// that is no item, with no facts, no mark and no hover, and writes to it are dropped, which lets
// tests put plain views in the bar.
class FakeViewReader final : public ItemViewReader {
public:
    std::optional<ItemViewFacts> facts(const platform::View& view) const override {
        if (const auto* item = dynamic_cast<const FakeItemView*>(&view)) {
            return item->facts;
        }
        return std::nullopt;
    }
    // A view that is no item cannot be told from an unmarked item here; the facts tell them apart.
    DragMark dragMark(const platform::View& view) const override {
        const auto* item = dynamic_cast<const FakeItemView*>(&view);
        return item ? item->mark : DragMark::none;
    }
    void setDragMark(platform::View& view, DragMark mark) override {
        if (auto* item = dynamic_cast<FakeItemView*>(&view)) {
            item->mark = mark;
            ++item->repaints;
        }
    }
    bool isHovered(const platform::View& view) const override {
        const auto* item = dynamic_cast<const FakeItemView*>(&view);
        return item && item->hovered;
    }
    // Counts the write even when the state does not change, so a test can catch needless hover
    // writes.
    void setHovered(platform::View& view, bool hovered) override {
        if (auto* item = dynamic_cast<FakeItemView*>(&view)) {
            item->hovered = hovered;
            ++item->hoverWrites;
        }
    }
    std::optional<ItemIdentity> raisedMemberIdentity(const platform::View& view) const override {
        const auto* item = dynamic_cast<const FakeItemView*>(&view);
        return item ? item->raisedMember : std::nullopt;
    }
    // An empty member lowers the raised one and counts as a write like any other.
    void setRaisedMemberIdentity(platform::View& view,
                                 std::optional<ItemIdentity> member) override {
        if (auto* item = dynamic_cast<FakeItemView*>(&view)) {
            item->raisedMember = std::move(member);
            ++item->hoverWrites;
        }
    }
    // Counts changes, not calls: from 0, the lifts 9, 9 and 0 add two writes. The view must be an
    // item and the value must differ; the orientation is ignored.
    void setHoverLift(platform::View& view, double lift, Orientation) override {
        auto* item = dynamic_cast<FakeItemView*>(&view);
        if (item && item->lift != lift) {
            item->lift = lift;
            ++item->hoverWrites;
        }
    }
};

// Fills the facts the router tests commonly need. The section is "primary", the same one that
// plainItem and groupItem place their items in.
inline ItemViewFacts viewFacts(const std::string& token, std::vector<std::string> keys,
                               TextSet traits = {}, bool container = false) {
    ItemViewFacts facts;
    facts.identity = ItemIdentity{token};
    facts.section = "primary";
    facts.capabilityKeys = std::move(keys);
    facts.traits = std::move(traits);
    facts.isGroupContainer = container;
    return facts;
}

// A source item that lists `members` under "expandable" and optionally activates itself.
SourceItem groupItem(const std::string& token, std::vector<SourceItem> members,
                     TextSet traits = {});

// The one token serves as both the id and the identity. It vends no capability here; groupItem
// adds the expandable one.
inline SourceItem plainItem(const std::string& token, TextSet traits = {}) {
    return SourceItem::forTest(token, ItemIdentity{token},
                               Placement{"primary", ItemPlacement::end()}, std::move(traits));
}

// Every part the router reads from its host, answered from tables.
class FakeHost final : public InputSettings,
                       public BarControl,
                       public ItemLookup,
                       public BarViews,
                       public MenuReadings,
                       public UserGroupEditing {
public:
    // The key is the owner and the name joined by a slash, as in
    // "app.vorlane.group-membership/natural-scroll-direction". A missing entry gives nothing, so
    // the default is left to the caller.
    std::optional<std::string> setting(const std::string& owner,
                                       const std::string& key) const override {
        const auto found = settings.find(owner + "/" + key);
        return found == settings.end() ? std::nullopt : std::optional(found->second);
    }
    bool isVertical() const override { return vertical; }
    PhysicalEdge edge() const override { return barEdge; }
    bool groupedActive() const override { return grouped; }
    // Runs the real decision over the scripted bindings, so tests cover the true precedence
    // between bindings and group overrides. Without a token, or with one that has no entry, the
    // overrides are an empty bag.
    std::optional<InteractionAction>
    resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                             const std::optional<std::string>& token) override {
        SettingsBag overrides;
        if (token) {
            if (const auto found = groupKnobs.find(*token); found != groupKnobs.end()) {
                overrides = found->second;
            }
        }
        return InteractionDispatchDecision::action(scope, vector, bindings, overrides);
    }
    // True just when the setting is the string "false". An absent setting compares unequal, so by
    // default, and for any other text, the direction is not inverted.
    bool invertsScrollDirection() const override {
        return setting("app.vorlane.group-membership", "natural-scroll-direction") == "false";
    }
    platform::Task<std::optional<SourceItem>>
    sourceItem(ItemIdentity identity, std::optional<ItemIdentity> container) override;
    platform::Task<std::optional<SourceItem>> resolvedSourceItem(ItemIdentity identity) override;
    platform::Task<std::set<std::string>> resolvedTitlesForBundleID(std::string bundleID) override;
    std::shared_ptr<platform::View> contentContainer() const override { return container; }
    std::optional<std::uint64_t> contentWindowNumber() const override { return windowNumber; }
    // A null container gives an empty list, so a test can stand for a bar without content by
    // resetting the pointer.
    std::vector<std::shared_ptr<platform::View>> itemViews() const override {
        return container ? container->subviews() : std::vector<std::shared_ptr<platform::View>>{};
    }
    // Looks up the group's token and returns its scripted lists. An unknown group gives no list at
    // all, which differs from one list that is empty.
    std::vector<std::vector<SourceItem>> expandedMemberLists(const ItemIdentity& group) override {
        const auto found = memberLists.find(group.token);
        return found == memberLists.end() ? std::vector<std::vector<SourceItem>>{} : found->second;
    }
    platform::Task<bool> refresh() override;
    ItemMenuRowVisibility itemMenuRowVisibility() const override { return visibility; }
    void setApplicationMenuUnreadable(bool unreadable) override { menuUnreadable = unreadable; }
    SettingsStepPresentation barStepPresentation() const override { return steps; }
    std::optional<std::string> userGroupName(const std::string& token) const override {
        const auto found = groupNames.find(token);
        return found == groupNames.end() ? std::nullopt : std::optional(found->second);
    }
    // Records the new name and leaves the name table alone, so userGroupName goes on answering the
    // old one until a test changes it.
    void renameUserGroup(const std::string& token, const std::string& name) override {
        groupCalls.push_back("rename " + token + " to " + name);
    }
    // Leaves the views and tables as they are; the record is the whole effect.
    void ungroupUserGroup(const std::string& token) override {
        groupCalls.push_back("ungroup " + token);
    }
    std::function<platform::Task<void>()> removeUserGroupMember(const std::string& group,
                                                                const std::string& member) override;
    void openCustomizeItem(const std::string& sourceID, const ItemIdentity& identity) override {
        customized.push_back(sourceID + " " + identity.token);
    }

    std::map<std::string, std::string> settings;
    bool vertical = false;
    PhysicalEdge barEdge = PhysicalEdge::bottom;
    bool grouped = false;
    InteractionBindings bindings = InteractionBindings::standard();
    // Overrides by group token, used when an interaction names that group.
    std::map<std::string, SettingsBag> groupKnobs;
    // Keyed by token and read by both item lookups, so one entry answers the container-aware
    // lookup and the resolved one.
    std::map<std::string, SourceItem> items;
    std::map<std::string, std::set<std::string>> titles;
    std::map<std::string, std::vector<std::vector<SourceItem>>> memberLists;
    // The same 600 by 64 as the fixture's bar frame at the origin, so a point on the bar has equal
    // coordinates in both until a test changes one of them.
    std::shared_ptr<platform::View> container =
        std::make_shared<platform::View>(platform::Rect{{0, 0}, {600, 64}});
    // Empty by default, for a bar without a window; the fixture's events then carry the number 0.
    std::optional<std::uint64_t> windowNumber;
    std::vector<std::string> lookups;
    int refreshes = 0;
    ItemMenuRowVisibility visibility;
    // Stays empty until the router reports, so "not reported" differs from a reported false.
    std::optional<bool> menuUnreadable;
    SettingsStepPresentation steps;
    std::map<std::string, std::string> groupNames;
    std::vector<std::string> groupCalls;
    std::vector<std::string> customized;
};

// The overlap hover's host, answered from fields: a panel at x 100, 84 points high.
class FakeOverlapHover final : public OverlapHoverHost {
public:
    std::optional<platform::Rect> panelFrame() const override { return frame; }
    bool panelSlidOffEdge() const override { return slidOff; }
    // An empty cursor is recorded too, so the list shows when the pointer was taken away from the
    // field.
    void updateHoverFieldCursor(std::optional<platform::Point> cursor) override {
        cursors.push_back(cursor);
    }
    bool barOverlapActive() const override { return overlap; }
    bool hasHoverRise() const override { return rise; }
    // The lift follows the rise flag: 9 with it and 0 without, so a test switches both by one
    // field.
    double hoverLiftDistance() const override { return rise ? 9.0 : 0.0; }
    std::optional<ItemIdentity> raisedOverlapIdentity() const override { return raised; }
    // Counts each write, including a repeated identity or an empty one. What was written is
    // answered by the next read, so the router sees its own last choice.
    void setRaisedOverlapIdentity(std::optional<ItemIdentity> identity) override {
        raised = std::move(identity);
        ++raises;
    }
    // Goes by the container's token; a container that is not in the set has no overlapping
    // members.
    bool membersOverlap(const ItemIdentity& container) const override {
        return overlappingContainers.contains(container.token);
    }
    bool wantsPointerFeed() const override { return wantsFeed; }
    // Records the feed whether or not wantsFeed is set, so a test can see a feed that arrives when
    // none was asked for.
    void feedCanvasPointer(bool overBar, double x, double y) override {
        feeds.push_back({overBar, x, y});
    }

    struct Feed {
        bool overBar;
        double x;
        double y;
    };
    // Reaches from x 100 to 700. Its offset from zero makes a mix-up of screen and panel
    // coordinates visible: the screen x 150 is 50 inside the panel.
    std::optional<platform::Rect> frame = platform::Rect{{100, 0}, {600, 84}};
    bool slidOff = false;
    bool overlap = false;
    bool rise = false;
    bool wantsFeed = false;
    std::optional<ItemIdentity> raised;
    int raises = 0;
    std::set<std::string> overlappingContainers;
    std::vector<std::optional<platform::Point>> cursors;
    std::vector<Feed> feeds;
};

// The router's host ports, every one answered by the same double.
inline RouterHostPorts portsOf(const std::shared_ptr<FakeHost>& host) {
    // Six pointers to one object, one per port. They share its ownership, and a table that a test
    // changes is seen through whichever port reads it.
    return RouterHostPorts{host, host, host, host, host, host};
}

// Records every verb; an activation makes its target the frontmost window, as the desktop would.
class RecordingVerbs final : public VerbInvoking {
public:
    platform::Task<void> invoke(std::string verb, ItemIdentity identity,
                                std::optional<SourceItem>) override;
    std::optional<bool> lastForceQuitSucceeded() const override { return lastForceQuit; }
    // Titles and order come from the real router's static functions, so menus built in tests carry
    // the same rows as that router gives them.
    std::string title(const std::string& key, const ItemIdentity& identity) const override {
        return VerbRouter::rowTitle(key, identity);
    }
    std::int64_t baselineOrder(const std::string& key) const override {
        return VerbRouter::rowOrder(key);
    }
    // Disables the empty-trash row while the trash is empty, which is the default here; other keys
    // are enabled.
    bool rowEnabled(const std::string& key) const override {
        return key != VerbRouter::emptyTrashVerb || !trashEmpty;
    }

    std::vector<std::string> invoked;
    // Not owned, and may be null: activations are then recorded without changing an order. The
    // fixture points it at its window service's focus order, so that service must live as long as
    // verbs are invoked.
    std::vector<ItemIdentity>* frontmost = nullptr;
    // The outcome that the next force quit stores in lastForceQuit. Set it before the verb runs.
    bool forceQuitSucceeds = true;
    std::optional<bool> lastForceQuit;
    bool trashEmpty = true;
};

// Holds the open windows and the focus order as two separate fields. Nothing keeps them in step,
// so a test that needs both fills both.
class FocusOrderWindows final : public WindowService {
public:
    std::vector<WindowInfo> currentWindows() const override { return open; }
    std::vector<ItemIdentity> focusOrder() const override { return order; }
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity) override;
    platform::Task<void> minimize(ItemIdentity w) override;
    platform::Task<void> close(ItemIdentity w) override;
    platform::Task<void> raise(ItemIdentity w) override;
    platform::Task<void> hide(ItemIdentity) override;
    platform::Task<void> reveal(ItemIdentity) override;
    platform::Task<void> move(ItemIdentity, platform::Point) override;
    platform::Task<void> resize(ItemIdentity, platform::Size) override;
    platform::Task<void> arrange(ItemIdentity, platform::Rect) override;
    platform::Task<void> newWindow(ItemIdentity) override;

    std::vector<ItemIdentity> order;
    std::vector<WindowInfo> open;
    std::vector<std::string> calls;
};

// Writes its calls into one list, so their order can be checked, for instance a dismiss before an
// activation. Dismissing does not clear shownTower.
class RecordingTowers final : public TowerControl {
public:
    void clearWarm() override { calls.push_back("clearWarm"); }
    void dismissTowerIfOpen() override { calls.push_back("dismiss"); }
    void activateChild(const ItemIdentity& identity) override {
        calls.push_back("activateChild " + identity.token);
    }
    // Takes a point on the screen, not in the bar. Without a shown tower it covers nothing.
    bool towerCovers(platform::Point screenLocation) const override {
        return shownTower && shownTower->contains(screenLocation);
    }
    std::vector<std::string> calls;
    // The shown tower's panel on the screen; none while no tower is shown.
    std::optional<platform::Rect> shownTower;
};

// Maps an item's token to the id of its source. An item without an entry has no owner, which lets
// a test cover that branch.
class FakeOwnership final : public ItemOwnership {
public:
    std::optional<std::string> sourceID(const ItemIdentity& identity) const override {
        const auto found = owners.find(identity.token);
        return found == owners.end() ? std::nullopt : std::optional(found->second);
    }
    // Hands out a copy of the list in the order the test added the contributions.
    std::vector<std::shared_ptr<MenuContribution>> menuContributions() const override {
        return contributions;
    }
    std::map<std::string, std::string> owners;
    std::vector<std::shared_ptr<MenuContribution>> contributions;
};

// A router over the doubles, its host holding a bar container without a window.
class RouterFixture : public vorlane::test_support::ExecutorFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a top-level item view to the bar container.
    std::shared_ptr<FakeItemView> addView(ItemViewFacts facts, platform::Rect frame);
    // Adds a member view inside a container view (frame in the container's bounds).
    std::shared_ptr<FakeItemView> addMember(const std::shared_ptr<FakeItemView>& container,
                                            ItemViewFacts facts, platform::Rect frame);

    // Builds an event without sending it, so a test can adjust it before routing.
    platform::Event mouse(platform::EventType type, platform::Point at,
                          std::uint64_t modifiers = 0) const;
    platform::Event scroll(platform::Point at, double deltaX, double deltaY, bool precise,
                           unsigned phase = platform::scrollphase::none) const;
    // A click: press and release at the same point.
    void click(platform::Point at, platform::EventType down = platform::EventType::leftMouseDown,
               std::uint64_t modifiers = 0);
    // The rows as strings, with separators and disabled rows marked.
    std::vector<std::string> titles(const platform::Menu& menu) const;

    // The doubles exist before SetUp runs, so a derived fixture can fill their tables first and
    // the router finds them ready when it is created.
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::shared_ptr<RecordingVerbs> verbs = std::make_shared<RecordingVerbs>();
    std::shared_ptr<FocusOrderWindows> windows = std::make_shared<FocusOrderWindows>();
    std::shared_ptr<RecordingTowers> towers = std::make_shared<RecordingTowers>();
    std::shared_ptr<FakeOwnership> ownership = std::make_shared<FakeOwnership>();
    std::shared_ptr<InputBindingUnionRegistry> bindings =
        std::make_shared<InputBindingUnionRegistry>();
    std::shared_ptr<GestureBindingUnionRegistry> gestures =
        std::make_shared<GestureBindingUnionRegistry>();
    std::shared_ptr<BarSurfaceBindingUnionRegistry> surfaceBindings =
        std::make_shared<BarSurfaceBindingUnionRegistry>();
    std::shared_ptr<CommandRegistryHost> commands =
        std::make_shared<CommandRegistryHost>("app.vorlane");
    std::shared_ptr<platform::ScriptedMenuPresenter> menus =
        std::make_shared<platform::ScriptedMenuPresenter>();
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ScriptedAlertPresenter>();
    // Null until SetUp, because it is built over the verbs.
    std::shared_ptr<FocusRouter> focus;
    // Read by the router through a lambda each time. Reset it to stand for a bar that has no
    // frame.
    std::optional<platform::Rect> barFrame = platform::Rect{{0, 0}, {600, 64}};
    bool concealed = false;
    // What the shared event monitors report as the mouse location between SetUp and TearDown.
    // Changing it moves the pointer but sends no event.
    platform::Point pointer{10, 10};
    // One token per drag that the router began, in order.
    std::vector<std::string> drags;
    // Keyed by bundle id and read at the time of the question, so entries added after SetUp count.
    std::map<std::string, std::string> runningNames;
    std::map<std::string, std::vector<std::string>> recentDocuments;
    std::set<std::string> existingFiles;
    // Null by default, and copied by services(). SetUp has already built its router by the time a
    // test body runs, so a test that sets this or dockDefaults there needs a router created from a
    // new services() call.
    std::shared_ptr<ApplicationDockMenuSource> dockMenus;
    std::shared_ptr<platform::UserDefaults> dockDefaults;
    std::shared_ptr<InputRouter> router;

    // Can be called again for a further router over the same doubles; the records of both then run
    // together.
    InputRouterServices services();
};

} // namespace vorlane::input::test_support
