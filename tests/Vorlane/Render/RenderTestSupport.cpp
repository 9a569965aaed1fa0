/*
 * Test doubles and a fixture for exercising a render coordinator without its real surroundings.
 * The doubles answer from plain fields that a test can set, and many also count or log the calls
 * they receive for later checks. RenderFixture registers a scripted source and a chrome strategy,
 * hands the doubles over through one dependencies struct and builds the coordinator from it. Work
 * the coordinator schedules goes through the fixture's own executor, which refresh() drains before
 * it reads the outcome.
 */
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <algorithm>

namespace vorlane::test_support {

FakeSubstrate::FakeSubstrate() {
    content->setFrame({{0, 0}, {1440, 44}});
    container->setFrame({{0, 0}, {1440, 44}});
    content->addSubview(container);
}

std::shared_ptr<platform::View> FakeSubstrate::itemContainerView() const {
    // With hasContainer false the caller gets null, yet the container stays a subview of content,
    // so only the lookup changes.
    return hasContainer ? container : nullptr;
}

std::shared_ptr<platform::View> FakeSubstrate::contentContainerView() const {
    return content;
}

platform::Rect FakeSubstrate::currentFrame() const {
    return frame;
}

void FakeSubstrate::setContainerAccessibilityChildren(
    const std::vector<std::shared_ptr<platform::View>>& children) {
    // Each call replaces the previous list and still counts when the new list is empty or
    // identical.
    accessibilityChildren = children;
    ++accessibilityOrders;
}

void FakeSubstrate::displayIfNeeded() {
    ++displays;
}

double FakeSubstrate::growthReserve() const {
    return reserve;
}

void FakeSubstrate::setGrowthReserve(double value) {
    reserve = value;
    // reserve holds just the latest value, while reserves keeps the whole sequence, repeats
    // included.
    reserves.push_back(value);
}

std::shared_ptr<platform::View> FakeSubstrate::surfaceContainerView() const {
    return surface;
}

std::vector<platform::Rect> FakeSubstrate::framesAboveBackgroundSurface() const {
    return above;
}

std::optional<platform::Bitmap> FakeSubstrate::backgroundPixels(const platform::Rect& rect) const {
    // The rectangle is only logged; the answer is ownPixels whatever area was asked for.
    pixelRequests.push_back(rect);
    return ownPixels;
}

PanelCornerShape FakeSubstrate::cornerShape() const {
    return corners;
}

PanelConcealment FakeSubstrate::concealment() const {
    return concealed;
}

bool FakeSubstrate::isVisible() const {
    return visible;
}

bool RecordingChrome::applyChrome(std::optional<double> duration) {
    // An absent duration is logged too, so a call without one still leaves an entry.
    appliedDurations.push_back(duration);
    return answersNewFrame;
}

void RecordingChrome::reapplyPresenceIfNeeded() {
    ++presenceChecks;
}

std::optional<std::pair<double, double>> RecordingChrome::spanTransition() {
    return span;
}

bool RecordingChrome::autoHideActive() const {
    return autoHide;
}

std::shared_ptr<platform::View> RecordingChrome::autoHideLeaveTracker() const {
    return tracker;
}

bool ScriptedDragState::isDragActive() const {
    return active;
}

std::int64_t ScriptedDragState::nextApplyTicket() {
    // Issuing a ticket makes the earlier ones stale: if latest is 4, this returns 5, and
    // admitsApplyTicket then accepts 5 and rejects 4.
    return ++latest;
}

bool ScriptedDragState::admitsApplyTicket(std::int64_t ticket) const {
    return ticket == latest;
}

bool ScriptedDragState::hasSettleOrigins() const {
    return settleOrigins;
}

bool ScriptedDragState::hasDragRenderState() const {
    return renderState;
}

void ScriptedDragState::updateOverlapHover(platform::Point) {
    ++overlapHovers;
}

void ScriptedDragState::performClick(const std::string& verb, BoxItemView& view) {
    clicks.emplace_back(verb, view.identity().token);
}

void RecordingTower::clearWarmDeadline() {
    // Shares one log with dismissTower, so a test can check the order of the two calls as well as
    // their presence.
    events.push_back("clear warm");
}

void RecordingTower::dismissTower() {
    events.push_back("dismiss");
}

void RecordingFocus::clearIndex() {
    ++clears;
}

DockEdge FakeHost::edge() const {
    return dockEdge;
}

bool FakeHost::groupedActive() const {
    return grouped;
}

ScreenMetrics FakeHost::screen() const {
    return metrics;
}

std::optional<std::string> FakeHost::userGroupName(const ItemIdentity& identity) const {
    const auto found = userGroups.find(identity.token);
    // find leaves the map untouched for an unknown token, which yields nullopt rather than an
    // empty name.
    return found == userGroups.end() ? std::nullopt : std::optional(found->second);
}

void FakeHost::settleLoadDissolutions() {
    ++settles;
}

void FakeHost::refreshKeptPlaces() {
    // The callback is optional; calling an empty std::function would throw.
    if (keptPlacesRefreshed) {
        keptPlacesRefreshed();
    }
}

double TenPointMetrics::labelFittingWidth(const std::string& text, const LeafFont&) const {
    ++measured;
    // Width is ten per byte, not per visible character: "abc" gives 30, a two-byte UTF-8 letter
    // gives 20, and empty text gives 0. The font plays no part.
    return 10.0 * double(text.size());
}

double TenPointMetrics::lineHeight(const std::string&, const LeafFont&) const {
    return 14;
}

ChromeConfig FixedChrome::chrome() {
    return config;
}

std::optional<platform::Image> ScriptedHostImages::namedImage(platform::NamedImage) const {
    return image();
}

std::optional<platform::Image> ScriptedHostImages::pathIcon(const std::string& path) const {
    // Only this exact path resolves, which gives tests both a hit and a miss.
    return path == "/known" ? std::optional(image()) : std::nullopt;
}

std::optional<platform::Image>
ScriptedHostImages::runningApplicationIcon(const std::string&) const {
    return std::nullopt;
}

std::optional<platform::Image>
ScriptedHostImages::installedApplicationIcon(const std::string& bundleID) const {
    return loaded.contains(bundleID) ? std::optional(image()) : std::nullopt;
}

platform::Image ScriptedHostImages::image() {
    platform::Bitmap bitmap = platform::Bitmap::blank(8, 8, 1);
    // One value fills the whole bitmap, so images from separate calls have equal pixels although
    // each is built anew.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0xFF336699u);
    return platform::Image(std::move(bitmap));
}

void expandGroup(RenderCoordinator& coordinator, const std::string& id,
                 std::vector<SourceItem> members) {
    // Works on a copy of the groups, so the others survive, an existing entry under this id is
    // replaced, and the window sets are passed back as they were.
    auto groups = coordinator.expansions().groups();
    groups[id] = std::move(members);
    ItemTreeRefresh::recordExpansions(coordinator, std::move(groups),
                                      coordinator.expansions().windowSets());
}

SourceItem iconItem(std::string id, std::string token, ImageRef image,
                    std::optional<std::string> title, TextSet traits, std::string section) {
    SourceItem item = sourceItem(std::move(id), std::move(token), std::move(section),
                                 ItemPlacement::end(), std::move(traits));
    item.render = RenderSpec::icon(std::move(image), std::move(title));
    return item;
}

RenderFixture::RenderFixture() = default;

RenderFixture::~RenderFixture() = default;

void RenderFixture::SetUp() {
    GuiTestSuite::SetUp();
    // Order matters from here: the source registers with host, settings takes the host's registry,
    // and build() comes last because dependencies() reads all of them.
    host = ResolutionHost::create(layout, HostFixture::sections(), window);
    source = std::make_shared<ScriptedSource>("app.test.source", false);
    tokens.push_back(host->sources().registerSource(source));
    chromeRegistry = ChromeStrategyRegistry::create();
    chromeToken = chromeRegistry->registerStrategy(chromeStrategy);
    settings = std::make_shared<SettingsStore>(host->sourceRegistry());
    build();
}

void RenderFixture::TearDown() {
    // Drops the fixture's coordinator while the executor and doubles it was given still exist, and
    // before the base class tears down.
    coordinator.reset();
    GuiTestSuite::TearDown();
}

void RenderFixture::build() {
    leafMeasurer = std::make_shared<HostLeafMeasurer>(LeafFont{"Sans", 11}, 2, metrics);
    // Wraps the same leafMeasurer that is also passed on directly, so both routes give
    // measurements from the same metrics.
    measure = std::make_shared<CountingLeafMeasurer>(leafMeasurer);
    coordinator = RenderCoordinator::create(dependencies());
    coordinator->setHost(barHost);
}

RenderCoordinatorDependencies RenderFixture::dependencies() {
    RenderCoordinatorDependencies d;
    d.substrate = substrate;
    d.resolution = host;
    d.images = std::make_shared<HostImageProvider>(hostImages);
    d.measure = measure;
    d.leafMeasurer = leafMeasurer;
    d.settings = settings;
    d.chrome = chromeRegistry;
    d.focusRouter = focus;
    d.dragDestination = dragDestination;
    d.renderOverrideStore = renderOverrides;
    d.inputRouter = drag;
    d.chromeCoordinator = chrome;
    d.towerController = tower;
    d.badgeKinds = std::make_shared<BadgeKindUnionRegistry>();
    d.inputBindings = std::make_shared<InputBindingUnionRegistry>();
    // A test's own stages must be set before build() runs; setting them later has no effect until
    // the coordinator is built again.
    d.stages = stages ? stages : std::make_shared<RestingRenderStages>();
    d.windows = windows;
    // A raw pointer to a fixture member, so the coordinator must not use it after the fixture is
    // gone.
    d.executor = &executor;
    return d;
}

bool RenderFixture::refresh() {
    auto task = coordinator->refresh();
    executor.runUntilIdle();
    // A failed expectation does not stop the function, so readiness is tested again below: an
    // unfinished task returns false and its result is never read.
    EXPECT_TRUE(task.isReady());
    return task.isReady() && task.result();
}

void RenderFixture::setChromeSetting(const std::string& key, std::string value) {
    // Starts from the current bag so that seeding it back changes one key and keeps the other
    // values.
    auto bag = settings->bag("app.vorlane.chrome");
    bag.values[key] = SettingsValue::text(std::move(value));
    settings->seed(bag, "app.vorlane.chrome");
}

std::vector<std::string> RenderFixture::viewTokens() const {
    std::vector<std::string> tokens;
    for (const auto& view : coordinator->itemViews()) {
        tokens.push_back(view->identity().token);
    }
    return tokens;
}

} // namespace vorlane::test_support
