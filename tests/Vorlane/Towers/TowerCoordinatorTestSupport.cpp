/*
 * Surrounds a real tower coordinator with parts that a test can script and read back: the panel
 * and the verbs record calls, the host answers from maps, and the realizer counts its captures.
 * SetUp builds these parts around the simulated desktop, creates the coordinator, and then
 * attaches the host and the panel callbacks. A test fills the host with items, opens a tower or
 * moves the pointer, and looks at what was recorded. Asynchronous answers are coroutines on the
 * executor, so their results have to be awaited by running it. The pointer is a fixture field that
 * the shared event monitors read through a callback, which TearDown must remove.
 */
#include "tests/Vorlane/Towers/TowerCoordinatorTestSupport.h"

#include "Sources/Trash/TrashSource.h"

namespace vorlane::tower_test {

// This alone sets the shown flag; presenting children leaves it as it is. The order of "show" and
// "grid" or "list" in the call log therefore tells whether the panel was provisioned before it was
// filled.
SubSurfaceHandle RecordingTowerPanel::provisionSubSurface() {
    shown = true;
    calls.push_back("show");
    return {Orientation::vertical, 170};
}

// Empties the rows of both columns, so identity queries on a hidden panel find nothing. The last
// presented children, image updates and geometry are kept for checks after the close. An open
// beside column vanishes without a "close beside" entry, as only "hide" is logged.
void RecordingTowerPanel::retractSubSurface() {
    shown = false;
    rendered.clear();
    beside.clear();
    besideRows.clear();
    besideAnchor.reset();
    calls.push_back("hide");
}

void RecordingTowerPanel::setFrameOfReference(const HoverTowerGeometry& g,
                                              const platform::Rect& anchorRect,
                                              const DockEdge& dockEdge,
                                              const std::optional<platform::Rect>& bar) {
    geometry = g;
    anchor = anchorRect;
    edge = dockEdge;
    barRect = bar;
}

bool RecordingTowerPanel::isShown() const {
    return shown;
}

// The frame is a plain field and does not follow the anchor or the number of children. A test that
// opens a tower elsewhere and depends on the pointer being over the panel has to set it.
platform::Rect RecordingTowerPanel::frame() const {
    return panelFrame;
}

std::vector<ItemIdentity> RecordingTowerPanel::renderedChildIdentities() const {
    return rendered;
}

double RecordingTowerPanel::presentGrid(const std::vector<TowerChild>& children) {
    return present("grid", children);
}

double RecordingTowerPanel::presentList(const std::vector<TowerChild>& children) {
    return present("list", children);
}

// Appends and never replaces, so two images for one identity leave two entries in the order of
// their arrival. The presented children keep the images they came with.
void RecordingTowerPanel::updateChildImage(const platform::Image& image,
                                           const ItemIdentity& identity) {
    updates.emplace_back(identity.token, image);
}

// Tests call these stored callbacks directly to act as a click, a close chip or a drag.
void RecordingTowerPanel::setCallbacks(Callbacks value) {
    callbacks = std::move(value);
}

bool RecordingTowerPanel::hasPrimaryRow(const ItemIdentity& identity) const {
    return std::find(rendered.begin(), rendered.end(), identity) != rendered.end();
}

std::vector<ItemIdentity> RecordingTowerPanel::besideRowIdentities() const {
    return besideRows;
}

std::optional<ItemIdentity> RecordingTowerPanel::besideAnchorIdentity() const {
    return besideAnchor;
}

// Replaces an earlier column without logging its close, and leaves the primary rows alone. A grid
// beside the terminal's row is logged as "beside grid group:app:org.term". The answer is true for
// an empty list as well.
bool RecordingTowerPanel::presentBesideColumn(const std::vector<TowerChild>& children, bool grid,
                                              const ItemIdentity& anchor) {
    calls.push_back(std::string(grid ? "beside grid " : "beside list ") + anchor.token);
    beside = children;
    besideRows.clear();
    for (const auto& child : children) {
        besideRows.push_back(child.identity);
    }
    besideAnchor = anchor;
    return true;
}

// The entry is written before the reset because it needs the anchor's token. Closing when no
// column is open logs nothing, so repeated closes do not add to the calls.
void RecordingTowerPanel::closeBesideColumn() {
    if (besideAnchor) {
        calls.push_back("close beside " + besideAnchor->token);
    }
    beside.clear();
    besideRows.clear();
    besideAnchor.reset();
}

std::vector<std::string> RecordingTowerPanel::renderedTokens() const {
    std::vector<std::string> tokens;
    for (const auto& identity : rendered) {
        tokens.push_back(identity.token);
    }
    return tokens;
}

// Both presentations end here and differ only in the logged word. The returned scale is the test's
// own value, not one measured from the children.
double RecordingTowerPanel::present(const char* how, const std::vector<TowerChild>& children) {
    calls.push_back(how);
    presented = children;
    rendered.clear();
    for (const auto& child : children) {
        rendered.push_back(child.identity);
    }
    return contentScale;
}

platform::Task<void> RecordingVerbs::invoke(std::string verb, ItemIdentity identity,
                                            std::optional<SourceItem> item) {
    invoked.push_back(verb + " " + identity.token + (item ? " with item" : ""));
    co_return;
}

std::optional<bool> RecordingVerbs::lastForceQuitSucceeded() const {
    return std::nullopt;
}

// Answers the key itself, so a test can find a menu row by its verb without knowing the displayed
// text.
std::string RecordingVerbs::title(const std::string& key, const ItemIdentity&) const {
    return key;
}

std::int64_t RecordingVerbs::baselineOrder(const std::string&) const {
    return 0;
}

bool RecordingVerbs::rowEnabled(const std::string& key) const {
    return key != TrashSource::emptyVerb;
}

// Screen capture is the one grant a test can withhold; other kinds are reported as granted.
bool SwitchableGrants::isGranted(GrantKind kind) const {
    return kind == GrantKind::screenCapture ? screenCapture : true;
}

std::optional<platform::Image> IconSources::namedImage(platform::NamedImage) const {
    return std::nullopt;
}

std::optional<platform::Image> IconSources::pathIcon(const std::string&) const {
    return std::nullopt;
}

// The one icon source that can answer, as the other three give nothing. An icon seen in a test
// thus comes from this map.
std::optional<platform::Image> IconSources::runningApplicationIcon(const std::string& id) const {
    const auto found = icons.find(id);
    return found == icons.end() ? std::nullopt : std::optional(found->second);
}

std::optional<platform::Image> IconSources::installedApplicationIcon(const std::string&) const {
    return std::nullopt;
}

std::set<std::string> CapturingRealizer::keys() const {
    return {"cached", "live"};
}

// Counts the request and its size before looking at the grant, so refused requests are counted
// too. Without the grant no capture is tried, and a capture that yields no picture ends in the
// same icon result. The last field is true for the icon and false for a captured picture.
platform::Task<PreviewResult> CapturingRealizer::realize(PreviewContext context) {
    ++realized;
    targets.push_back(context.targetSize);
    if (!context.grantGranted) {
        co_return PreviewResult{context.iconFallback(), nullptr, true};
    }
    PreviewPicture picture = co_await context.captureFrame();
    if (!picture) {
        co_return PreviewResult{context.iconFallback(), nullptr, true};
    }
    co_return PreviewResult{std::move(picture), nullptr, false};
}

// A plain function and not a coroutine, so the lookup is counted at the call, for unknown tokens
// as well. The item is copied out of the map at that moment, and a later change to the map does
// not alter an answer still waiting for its delay.
platform::Task<std::optional<SourceItem>> ScriptedTowerHost::resolvedItem(ItemIdentity identity) {
    ++lookups;
    return answer(items.count(identity.token) ? std::optional(items.at(identity.token))
                                              : std::nullopt,
                  lookupDelay);
}

// Static and with parameters by value, so a pending answer holds its own item and needs no host. A
// zero delay skips the sleep altogether.
platform::Task<std::optional<SourceItem>> ScriptedTowerHost::answer(std::optional<SourceItem> item,
                                                                    platform::Duration delay) {
    if (delay > platform::Duration::zero()) {
        co_await platform::sleepFor(platform::mainExecutor(), delay);
    }
    co_return item;
}

DockEdge ScriptedTowerHost::edge() const {
    return DockEdge{};
}

std::optional<platform::Rect> ScriptedTowerHost::barRevealedFrame() const {
    return platform::Rect{{0, 0}, {1440, 44}};
}

SectionModel ScriptedTowerHost::assembleSections() {
    return sections;
}

HoverTowerTiming ScriptedTowerHost::hoverTowerTiming() const {
    return timing;
}

std::string ScriptedTowerHost::resolvedPreviewKey() const {
    return previewKey;
}

bool ScriptedTowerHost::keepLiveManyWindows() const {
    return keepLive;
}

std::optional<platform::Image> ScriptedTowerHost::image(const ImageRef& reference) const {
    const auto found = images.find(reference);
    return found == images.end() ? std::nullopt : std::optional(found->second);
}

std::vector<std::shared_ptr<BoxItemView>> ScriptedTowerHost::itemViews() const {
    return views;
}

// The first view containing the point wins. A view that cannot be converted to screen coordinates
// is passed over, and before showViews has run no view is found.
std::shared_ptr<BoxItemView> ScriptedTowerHost::itemViewUnderPoint(platform::Point point) const {
    for (const auto& view : views) {
        const auto frame = view->convertToScreen(view->bounds());
        if (frame && frame->contains(point)) {
            return view;
        }
    }
    return nullptr;
}

std::optional<std::string> ScriptedTowerHost::runningApplicationName(const std::string& id) const {
    const auto found = names.find(id);
    return found == names.end() ? std::nullopt : std::optional(found->second);
}

std::vector<TowerScreen> ScriptedTowerHost::screens() const {
    return screenList;
}

std::optional<std::uint64_t> ScriptedTowerHost::windowAge(const ItemIdentity& identity) const {
    const auto found = ages.find(identity.token);
    return found == ages.end() ? std::nullopt : std::optional(found->second);
}

void ScriptedTowerHost::towerDismissed() {
    ++dismissedNotices;
}

void ScriptedTowerHost::markActiveItem() {
    ++activeMarks;
}

void ScriptedTowerHost::refreshCoalesced() {
    ++coalescedRefreshes;
}

void ScriptedTowerHost::beginTowerChildDrag(BoxItemView& cell, const platform::MouseEvent&) {
    drags.push_back(cell.identity().token);
}

// Views get no size from measuring; their extent is the frame that showViews sets.
ExtentDeclaration ZeroMeasurer::extent(const Leaf&, Axis) const {
    return ExtentDeclaration::constant({0, 0});
}

// The id, such as "w7", differs from the identity on purpose of nothing but the number, so tests
// should look items up by identity token. The application trait is added after the extra ones, and
// as the traits are a set, passing it in as well changes nothing.
SourceItem windowItem(const std::string& bundleID, std::uint32_t number, const std::string& title,
                      TextSet extraTraits) {
    SourceItem item;
    item.id = "w" + std::to_string(number);
    item.identity = WindowIdentity::identity(bundleID, number);
    item.placement = Placement{"primary", ItemPlacement::end()};
    RenderAttributes attributes;
    attributes.label = title;
    item.render = RenderSpec::composed(attributes);
    item.capabilities = CapabilitySet(
        TextSet{"activate", "app.vorlane.window.close", "app.vorlane.window.minimize"});
    item.traits = std::move(extraTraits);
    item.traits.insert(AppTrait::make(bundleID));
    return item;
}

// The delay is taken off the list before the sleep, so overlapping calls use up different entries.
// With delays of 100 ms and 0, the first call waits 100 ms, and the second and later ones answer
// at once. The shared pointers are parameters by value, which keeps both lists alive in the
// coroutine while it sleeps.
platform::Task<std::vector<SourceItem>>
membersLater(std::shared_ptr<const std::vector<SourceItem>> members,
             std::shared_ptr<std::vector<platform::Duration>> delays) {
    platform::Duration delay{};
    if (!delays->empty()) {
        delay = delays->front();
        delays->erase(delays->begin());
    }
    if (delay > platform::Duration::zero()) {
        co_await platform::sleepFor(platform::mainExecutor(), delay);
    }
    co_return *members;
}

SourceItem expandableItem(const std::string& token, std::vector<SourceItem> members, TextSet traits,
                          std::vector<platform::Duration> delays) {
    SourceItem item;
    item.id = token;
    item.identity = ItemIdentity{token};
    item.placement = Placement{"primary", ItemPlacement::end()};
    item.traits = std::move(traits);
    auto shared = std::make_shared<const std::vector<SourceItem>>(std::move(members));
    // Copies of the vended lambda share this one list, so a delay used through one copy is gone
    // for the others.
    auto waits = std::make_shared<std::vector<platform::Duration>>(std::move(delays));
    item.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable,
        [shared, waits](NoArgs) { return membersLater(shared, waits); });
    return item;
}

// Fills the picture with one colour, four bytes to a pixel: 80 by 60 takes 19200 bytes.
platform::CapturedImage solidPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue, std::uint8_t alpha) {
    platform::CapturedImage picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int i = 0; i < width * height; ++i) {
        picture.rgba.insert(picture.rgba.end(), {red, green, blue, alpha});
    }
    return picture;
}

TowerFixture::TowerFixture() = default;

TowerFixture::~TowerFixture() = default;

void TowerFixture::SetUp() {
    GuiTestSuite::SetUp();
    platform::EventMonitors::shared().setMouseLocationReader([this] { return pointer; });
    desktop->setStreamsAvailable(false);
    // The process identifier 10 is the one terminalWithWindows gives its windows, so the
    // application has to exist before that is called.
    desktop->addApplication(10, std::string("org.term"));
    desktop->addApplication(20, std::string("org.other"));
    // Comes before the settings and the sub-surface coordinator, which take the source registry,
    // layout manager and overrides from it.
    resolution =
        ResolutionHost::create(std::make_shared<FlexLayoutManager>(), host->assembleSections(),
                               std::make_shared<CoalescingWindow>());
    settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
    expansion->registerStrategy(std::make_shared<HoverTowerStrategy>());
    previews->registerRealizer(realizer);
    cache = std::make_shared<WindowCaptureCache>(executor, 32, 150);
    streamer = LiveWindowStreamer::create(desktop, executor);
    gate = std::make_shared<TowerPanelGate>(panel);
    TowerCoordinator::Dependencies d;
    d.executor = &executor;
    d.monitors = &platform::EventMonitors::shared();
    d.streamer = streamer;
    d.captureCache = cache;
    d.tower = panel;
    d.panelGate = gate;
    // The two pointers refer to parts inside the resolution host but share ownership of the whole,
    // so those parts live as long as the coordinator holds them. The active layout manager's
    // address is taken once, here.
    d.coordinator = SubSurfaceCoordinator::make(
        std::shared_ptr<LayoutManager>(resolution, &resolution->activeLayoutManager()),
        std::shared_ptr<const OverrideStore>(resolution, &resolution->overrides()), gate);
    d.resolution = resolution;
    d.expansion = expansion;
    d.settings = settings;
    d.renderOverrides = renderOverrides;
    d.grants = grants;
    d.images = std::make_shared<HostImageProvider>(iconSources);
    d.previews = previews;
    d.verbs = verbs;
    d.capture = desktop;
    d.windowServer = desktop;
    d.workspace = desktop;
    // Runs when the defaults are filled in and before they are moved away. A suite that replaces a
    // part here changes the dependency only; the fixture's own field still points to the default
    // one.
    adjustDependencies(d);
    tower = TowerCoordinator::create(std::move(d));
    tower->setHost(host);
    tower->wireTowerCallbacks();
}

// The coordinator is released first, and the executor then runs what is still queued while the
// other fixture parts exist. The mouse reader captures this fixture but sits in the shared
// monitors, so it must be cleared before the fixture goes away.
void TowerFixture::TearDown() {
    if (tower) {
        tower->removeHoverMonitors();
        tower->tearDownTower();
    }
    tower.reset();
    executor.runUntilIdle();
    window.reset();
    platform::EventMonitors::shared().setMouseLocationReader({});
    GuiTestSuite::TearDown();
}

// The red value tells the windows apart: 40, 80 and 120 for the first three. It stays in range up
// to six windows, while a seventh would give 280 and wrap to 24. Only the application is
// registered with the host, not each window.
SourceItem TowerFixture::terminalWithWindows(int count) {
    std::vector<SourceItem> windows;
    for (int i = 1; i <= count; ++i) {
        const std::uint32_t number = desktop->addWindow(
            platform::SimulatedWindowDescription{.pid = 10, .title = "Term " + std::to_string(i)});
        desktop->setPicture(number, solidPicture(80, 60, std::uint8_t(40 * i), 0, 0));
        windows.push_back(windowItem("org.term", number, "Term " + std::to_string(i)));
    }
    SourceItem app = expandableItem("group:app:org.term", windows, {"app:org.term"});
    host->items[app.identity.token] = app;
    return app;
}

void TowerFixture::showViews(const std::vector<SourceItem>& items) {
    window = std::make_unique<platform::Panel>(platform::PanelStyle{},
                                               platform::Rect{{0, 0}, {1440, 44}});
    // Left edges lie 100 apart, so the views cover x 100 to 144, 200 to 244 and so on. A point at
    // x 170 falls in the gap and hits none. The first view matches the default anchor of openFor.
    double x = 100;
    for (const auto& item : items) {
        BoxItemView::Parameters p;
        p.identity = item.identity;
        const TextSet& keys = item.capabilities.keys();
        p.capabilityKeys.assign(keys.begin(), keys.end());
        p.measurer = std::make_shared<ZeroMeasurer>();
        auto view = BoxItemView::make(std::move(p));
        view->setFrame(platform::Rect{{x, 0}, {44, 44}});
        window->contentView()->addSubview(view);
        host->views.push_back(view);
        x += 100;
    }
}

// The resolver may be called after this function has returned, so it captures the token by value.
// It looks the item up anew on each call and thus sees later changes to the host's items.
void TowerFixture::openFor(const SourceItem& item, platform::Rect anchor) {
    const auto token = item.identity.token;
    tower->openTower(item.identity, anchor,
                     [this, token] { return tower->resolveLiveItem(ItemIdentity{token}); });
    executor.runUntilIdle();
}

// The field is set before the sample, so that the location read through the monitors agrees with
// the point passed in. Unlike openFor, this does not run the executor, which is left to the
// caller.
void TowerFixture::moveTo(platform::Point at) {
    pointer = at;
    tower->resolveHover(at);
}

} // namespace vorlane::tower_test
