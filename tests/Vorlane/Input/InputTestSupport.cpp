// The router fixture, and the doubles' coroutines.
#include "tests/Vorlane/Input/InputTestSupport.h"

namespace vorlane::input::test_support {

// Gathers the fixture's doubles for a router. Shared pointers are copied as they are at the time
// of the call, so a double that a test swaps afterwards does not reach a router built before,
// while the lambdas read the fixture's fields at the moment they are asked.
InputRouterServices RouterFixture::services() {
    InputRouterServices s;
    s.resolution = ownership;
    s.verbs = verbs;
    s.bindings = bindings;
    s.gestureBindings = gestures;
    s.barSurfaceBindings = surfaceBindings;
    s.windows = windows;
    s.focusRouter = focus;
    s.commands = commands;
    s.towers = towers;
    // The reader holds no state, as marks and hover live on the views, so a new one per call sees
    // the same as another.
    s.views = std::make_shared<FakeViewReader>();
    // Captures the fixture, not the frame, so a test can move or remove the bar after the router
    // is built. The fixture must therefore outlive the router.
    s.barFrame = [this] { return barFrame; };
    s.isBarConcealed = [this] { return concealed; };
    s.monitors = &platform::EventMonitors::shared();
    s.executor = &executor;
    s.menuPresenter = menus;
    s.alertPresenter = alerts;
    s.dockMenus = dockMenus;
    s.dockShapeDefaults = dockDefaults;
    // A bundle without an entry gives an empty list, not an error.
    s.recentDocumentURLs = [this](const std::string& bundleID) {
        const auto found = recentDocuments.find(bundleID);
        return found == recentDocuments.end() ? std::vector<std::string>{} : found->second;
    };
    s.fileExists = [this](const std::string& url) { return existingFiles.count(url) != 0; };
    s.runningApplicationName = [this](const std::string& bundleID) -> std::optional<std::string> {
        const auto found = runningNames.find(bundleID);
        return found == runningNames.end() ? std::nullopt : std::optional(found->second);
    };
    // Records the token of the dragged view and starts no drag session. A view that is no fake
    // item, a null one included, is recorded as "?".
    s.beginReorderDrag = [this](const std::shared_ptr<platform::View>& view, const platform::Event&,
                                platform::Point) {
        const auto* item = dynamic_cast<const FakeItemView*>(view.get());
        drags.push_back(item ? item->facts.identity.token : "?");
    };
    return s;
}

// The order counts: the focus router must exist before services() copies its pointer, and the
// mouse reader is in place before the router is created.
void RouterFixture::SetUp() {
    ExecutorFixture::SetUp();
    // Links the verbs to the window service's focus order, so that an activation changes which
    // window later reads find in front.
    verbs->frontmost = &windows->order;
    focus = std::make_shared<FocusRouter>(verbs);
    platform::EventMonitors::shared().setMouseLocationReader([this] { return pointer; });
    router = InputRouter::create(services(), portsOf(host));
}

// Takes things down in reverse. The router goes first, while the executor it points to is still
// set up, and the shared monitors lose the reader that captures this fixture, which would
// otherwise dangle for the next test.
void RouterFixture::TearDown() {
    router.reset();
    platform::EventMonitors::shared().setMouseLocationReader({});
    ExecutorFixture::TearDown();
}

// Views are found in the order they are added. The host's container must not be null here.
std::shared_ptr<FakeItemView> RouterFixture::addView(ItemViewFacts facts, platform::Rect frame) {
    auto view = std::make_shared<FakeItemView>(std::move(facts), frame);
    host->container->addSubview(view);
    return view;
}

std::shared_ptr<FakeItemView>
RouterFixture::addMember(const std::shared_ptr<FakeItemView>& container, ItemViewFacts facts,
                         platform::Rect frame) {
    auto view = std::make_shared<FakeItemView>(std::move(facts), frame);
    container->addSubview(view);
    return view;
}

// A host without a window number gives the event the number 0.
platform::Event RouterFixture::mouse(platform::EventType type, platform::Point at,
                                     std::uint64_t modifiers) const {
    platform::Event event;
    event.type = type;
    event.locationInWindow = at;
    event.modifierFlags = modifiers;
    event.windowNumber = host->windowNumber.value_or(0);
    return event;
}

// Starts from a mouse event without modifiers and adds the scroll fields. The deltas are passed
// through unscaled, and their unit depends on the precise flag.
platform::Event RouterFixture::scroll(platform::Point at, double deltaX, double deltaY,
                                      bool precise, unsigned phase) const {
    platform::Event event = mouse(platform::EventType::scrollWheel, at);
    event.scrollingDeltaX = deltaX;
    event.scrollingDeltaY = deltaY;
    event.hasPreciseScrollingDeltas = precise;
    event.phase = phase;
    return event;
}

void RouterFixture::click(platform::Point at, platform::EventType down, std::uint64_t modifiers) {
    // An otherMouseDown is paired with otherMouseUp, and any other press type with leftMouseUp.
    const auto up = down == platform::EventType::otherMouseDown ? platform::EventType::otherMouseUp
                                                                : platform::EventType::leftMouseUp;
    // Both halves go straight to the router's click entry, press before release, with the same
    // modifiers.
    router->routeClickMonitorEvent(mouse(down, at, modifiers));
    router->routeClickMonitorEvent(mouse(up, at, modifiers));
}

// Flattens a menu for comparison: a separator becomes "-" and a disabled row gets " (off)", so
// Open, a separator and a disabled Close read "Open", "-", "Close (off)". Submenus are not
// entered.
std::vector<std::string> RouterFixture::titles(const platform::Menu& menu) const {
    std::vector<std::string> result;
    for (const auto& item : menu.items()) {
        if (item.kind == platform::MenuItem::Kind::separator) {
            result.push_back("-");
        } else {
            result.push_back(item.title + (menu.isEnabled(item) ? "" : " (off)"));
        }
    }
    return result;
}

SourceItem groupItem(const std::string& token, std::vector<SourceItem> members, TextSet traits) {
    auto item = SourceItem::forTest(token, ItemIdentity{token},
                                    Placement{"primary", ItemPlacement::end()}, std::move(traits));
    // The members sit behind a shared pointer, so copies of the item share one unchanging list and
    // each expansion returns its own copy of it.
    auto shared = std::make_shared<const std::vector<SourceItem>>(std::move(members));
    item.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable,
        [shared](NoArgs) -> platform::Task<std::vector<SourceItem>> { co_return *shared; });
    return item;
}

platform::Task<std::optional<SourceItem>>
FakeHost::sourceItem(ItemIdentity identity, std::optional<ItemIdentity> container) {
    // The container is written to the log as "a in g" but plays no part in the search, which goes
    // by the item's token alone.
    lookups.push_back(identity.token + (container ? " in " + container->token : ""));
    const auto found = items.find(identity.token);
    co_return found == items.end() ? std::nullopt : std::optional(found->second);
}

// Reads the same table as sourceItem without logging, so the lookup list shows container-aware
// lookups and not these.
platform::Task<std::optional<SourceItem>> FakeHost::resolvedSourceItem(ItemIdentity identity) {
    const auto found = items.find(identity.token);
    co_return found == items.end() ? std::nullopt : std::optional(found->second);
}

platform::Task<std::set<std::string>> FakeHost::resolvedTitlesForBundleID(std::string bundleID) {
    const auto found = titles.find(bundleID);
    co_return found == titles.end() ? std::set<std::string>{} : found->second;
}

// The count tells a test how often a refresh ran; the answer is success each time.
platform::Task<bool> FakeHost::refresh() {
    ++refreshes;
    co_return true;
}

// Splits the removal in two: the request is recorded at once, the completion when the returned
// function is called and its task runs. A test can so see whether the router ran the second half
// and what came between.
std::function<platform::Task<void>()> FakeHost::removeUserGroupMember(const std::string& group,
                                                                      const std::string& member) {
    groupCalls.push_back("remove " + member + " from " + group);
    return [this, member]() -> platform::Task<void> {
        groupCalls.push_back("completed removal of " + member);
        co_return;
    };
}

platform::Task<void> RecordingVerbs::invoke(std::string verb, ItemIdentity identity,
                                            std::optional<SourceItem>) {
    invoked.push_back(verb + " " + identity.token);
    // Puts the target at the front and leaves an older entry in place: with the order a, b,
    // activating b gives b, a, b. Readers of the first entry see the new front window.
    if (verb == "activate" && frontmost) {
        frontmost->insert(frontmost->begin(), identity);
    }
    // Just this verb touches the result, so before a force quit it stays empty, and later verbs do
    // not overwrite it.
    if (verb == "app.vorlane.applicationverbs.forceQuit") {
        lastForceQuit = forceQuitSucceeds;
    }
    co_return;
}

// Answers that no token could be captured, for any window.
platform::Task<std::optional<std::string>> FocusOrderWindows::captureToken(ItemIdentity) {
    co_return std::nullopt;
}

// Minimize, close and raise are recorded but change neither the window list nor the focus order,
// so a test that needs the effect sets those fields itself.
platform::Task<void> FocusOrderWindows::minimize(ItemIdentity w) {
    calls.push_back("minimize " + w.token);
    co_return;
}

platform::Task<void> FocusOrderWindows::close(ItemIdentity w) {
    calls.push_back("close " + w.token);
    co_return;
}

platform::Task<void> FocusOrderWindows::raise(ItemIdentity w) {
    calls.push_back("raise " + w.token);
    co_return;
}

// This method and the ones below do nothing and leave no record; an empty call list does not prove
// that they were not called.
platform::Task<void> FocusOrderWindows::hide(ItemIdentity) {
    co_return;
}

platform::Task<void> FocusOrderWindows::reveal(ItemIdentity) {
    co_return;
}

platform::Task<void> FocusOrderWindows::move(ItemIdentity, platform::Point) {
    co_return;
}

platform::Task<void> FocusOrderWindows::resize(ItemIdentity, platform::Size) {
    co_return;
}

platform::Task<void> FocusOrderWindows::arrange(ItemIdentity, platform::Rect) {
    co_return;
}

platform::Task<void> FocusOrderWindows::newWindow(ItemIdentity) {
    co_return;
}

} // namespace vorlane::input::test_support
