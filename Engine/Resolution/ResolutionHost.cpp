#include "Engine/Resolution/ResolutionHost.h"

#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/DecorationApplication.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Lifetime/SameObject.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace vorlane {

namespace {

// The look an item asks for before any decoration: an icon is the neutral look with its image
// and title, a live view stands for its fallback, and a box contributes no attributes.
RenderAttributes baseLook(const RenderSpec& render) {
    if (const auto* icon = render.as<RenderSpec::Icon>()) {
        RenderAttributes look;
        look.image = icon->image;
        look.label = icon->title;
        return look;
    }
    if (const auto* composed = render.as<RenderSpec::Composed>()) {
        return composed->attributes;
    }
    if (const auto* live = render.as<RenderSpec::LiveView>()) {
        return live->fallback;
    }
    return RenderAttributes{};
}

// Whether `look` is the base look of `render`, read in place: building the base look to compare
// copies an icon's image and title.
bool isBaseLook(const RenderAttributes& look, const RenderSpec& render) {
    if (const auto* icon = render.as<RenderSpec::Icon>()) {
        // Every field but the image and the caption as a neutral look has it. The bindings name
        // every field of the attributes, so one added to them stops this from compiling until
        // it is compared here too.
        static const RenderAttributes neutral;
        const auto rest = [](const RenderAttributes& a) {
            const auto& [image, label, labelRotation, background, hoverFill, foreground, badges,
                         tint, opacity, grayscale, dim, border, meter] = a;
            return std::tie(labelRotation, background, hoverFill, foreground, badges, tint, opacity,
                            grayscale, dim, border, meter);
        };
        return look.image == icon->image && look.label == icon->title &&
               rest(look) == rest(neutral);
    }
    if (const auto* composed = render.as<RenderSpec::Composed>()) {
        return look == composed->attributes;
    }
    if (const auto* live = render.as<RenderSpec::LiveView>()) {
        return look == live->fallback;
    }
    static const RenderAttributes none;
    return look == none;
}

TextSet capabilityKeysOf(const SourceItem& item) {
    return item.capabilities.keys();
}

// With no decoration every look is the item's own base look, and most passes give each item the
// look the last one gave it: the table is brought in line in place, a look replaced only where
// it changed, rather than made anew with every identifier and look copied. False when the table
// holds a look no slot gives (it must then be made anew).
bool undecoratedLooksInPlace(std::unordered_map<std::string, RenderAttributes>& looks,
                             const std::unordered_map<std::string, std::size_t>& positions,
                             const std::vector<const SourceItem*>& items,
                             const std::vector<ResolvedSlot>& slots) {
    std::vector<const void*> given;
    given.reserve(slots.size());
    for (const auto& slot : slots) {
        const auto found = positions.find(slot.id);
        if (found == positions.end()) {
            continue;
        }
        const RenderSpec& render = items[found->second]->render;
        const auto [at, inserted] = looks.try_emplace(slot.id);
        if (inserted || !isBaseLook(at->second, render)) {
            at->second = baseLook(render);
        }
        given.push_back(&*at);
    }
    std::sort(given.begin(), given.end(), std::less<>());
    const auto distinct = std::unique(given.begin(), given.end()) - given.begin();
    return static_cast<std::size_t>(distinct) == looks.size();
}

// Byte for byte: an entry kept in place must hand the layout manager exactly what a fresh one
// would, so identities spelled another way are a change here.
bool sameBytes(const ItemPlacement& a, const ItemPlacement& b) {
    if (const auto* after = a.as<ItemPlacement::After>()) {
        const auto* other = b.as<ItemPlacement::After>();
        return other && after->identity.token == other->identity.token;
    }
    if (const auto* before = a.as<ItemPlacement::Before>()) {
        const auto* other = b.as<ItemPlacement::Before>();
        return other && before->identity.token == other->identity.token;
    }
    return a == b;
}

// Whether a poll gave `now` exactly as `was`, every text byte for byte (a respelled identity
// is a change here, unlike for the items' own equality) and the cheap fields first. The
// capabilities' handlers are left out: they cannot be compared.
bool sameBytes(const SourceItem& was, const SourceItem& now) {
    return was.id == now.id && was.identity.token == now.identity.token &&
           was.placement.section == now.placement.section &&
           sameBytes(was.placement.placement, now.placement.placement) &&
           was.traits == now.traits && was.capabilities.keys() == now.capabilities.keys() &&
           was.render == now.render;
}

// Brings `entry` in line with what the item places; an unchanged entry is left as it is, so a
// poll that gave the same items copies none of their identifiers.
void placeInPlace(PlacedItem& entry, const SourceItem& item, const ItemPlacement& placement,
                  std::int64_t rank) {
    if (entry.id != item.id) {
        entry.id = item.id;
    }
    if (entry.placement.section != item.placement.section) {
        entry.placement.section = item.placement.section;
    }
    if (!sameBytes(entry.placement.placement, placement)) {
        entry.placement.placement = placement;
    }
    if (entry.section != item.placement.section) {
        entry.section = item.placement.section;
    }
    if (entry.identity.token != item.identity.token) {
        entry.identity = item.identity;
    }
    if (entry.capabilityKeys != item.capabilities.keys()) {
        entry.capabilityKeys = item.capabilities.keys();
    }
    entry.registrationRank = rank;
}

// Every registration's last items together, for sizing what is built of them.
template <class Registrations> std::size_t itemCount(const Registrations& registrations) {
    std::size_t count = 0;
    for (const auto& registration : registrations) {
        count += registration->lastItems.size();
    }
    return count;
}

// What the layout manager is handed for the registrations' last items, each with the pin for
// every monitor and Space in place of its own placement when there is one; built over `placed`
// in place, so the entries a poll left as they were copy none of their identifiers.
template <class Registrations>
void placeInto(const Registrations& registrations, const OverrideStore& overrides,
               bool leaveOutOrderReaders, std::vector<PlacedItem>& placed) {
    std::size_t count = 0;
    for (const auto& registration : registrations) {
        if (leaveOutOrderReaders && registration->source->readsOrder()) {
            continue;
        }
        const std::string sourceID = registration->source->id();
        for (const auto& item : registration->lastItems) {
            // Only pins for every monitor and Space take part in resolution.
            const auto pinned =
                overrides.placement(sourceID, item.identity, ContextKey::everywhere());
            const ItemPlacement& placement = pinned ? *pinned : item.placement.placement;
            if (count < placed.size()) {
                placeInPlace(placed[count], item, placement, registration->rank);
            } else {
                PlacedItem entry(item.id, Placement{item.placement.section, placement},
                                 item.placement.section, item.identity, capabilityKeysOf(item));
                entry.registrationRank = registration->rank;
                placed.push_back(std::move(entry));
            }
            ++count;
        }
    }
    placed.erase(placed.begin() + std::ptrdiff_t(count), placed.end());
}

// The poll generation of a kept placement that only lends its list to the next poll: no poll
// reaches it, so a finish never takes that list for its own.
constexpr std::uint64_t lentOnly = std::numeric_limits<std::uint64_t>::max();

} // namespace

// Both registries observe the host weakly: kept past the host, they register nothing.
class ResolutionHost::HostSourceRegistry final : public SourceRegistration {
public:
    explicit HostSourceRegistry(std::weak_ptr<ResolutionHost> host) : host_(std::move(host)) {}

    std::shared_ptr<platform::Disposable>
    registerSource(std::shared_ptr<ItemSource> source) override {
        platform::assertMainThread("SourceRegistry.register");
        if (auto host = host_.lock()) {
            return host->registerSource(std::move(source));
        }
        return std::make_shared<platform::NullDisposable>();
    }

    void signal(const std::string& sourceID) override {
        platform::assertMainThread("SourceRegistry.signal");
        if (auto host = host_.lock()) {
            host->signal(sourceID);
        }
    }

private:
    std::weak_ptr<ResolutionHost> host_;
};

class ResolutionHost::HostLayoutRegistry final : public LayoutRegistry {
public:
    std::shared_ptr<platform::Disposable>
    registerLayoutManager(std::shared_ptr<LayoutManager> manager) override {
        (void)manager;
        platform::assertMainThread("LayoutRegistry.register");
        throw ExtensionError::layoutManagerAlreadyRegistered();
    }
};

std::shared_ptr<ResolutionHost> ResolutionHost::create(std::shared_ptr<LayoutManager> layout,
                                                       SectionModel sections,
                                                       std::shared_ptr<CoalescingWindow> window) {
    platform::assertMainThread("ResolutionHost.init");
    if (!layout || !window) {
        throw std::invalid_argument("a resolution host needs a layout manager and a window");
    }
    std::shared_ptr<ResolutionHost> host(
        new ResolutionHost(std::move(layout), std::move(sections), std::move(window)));
    host->window_->host_ = host;
    return host;
}

ResolutionHost::ResolutionHost(std::shared_ptr<LayoutManager> layout, SectionModel sections,
                               std::shared_ptr<CoalescingWindow> window)
    : manager_(std::move(layout)), sectionModel_(std::move(sections)), window_(std::move(window)) {}

ResolutionHost::~ResolutionHost() = default;

SourceRegistration& ResolutionHost::sources() {
    return *sourceRegistry();
}

std::shared_ptr<SourceRegistration> ResolutionHost::sourceRegistry() {
    platform::assertMainThread("ResolutionHost.sources");
    if (!sourceRegistry_) {
        sourceRegistry_ = std::make_shared<HostSourceRegistry>(weak_from_this());
    }
    return sourceRegistry_;
}

std::shared_ptr<LayoutRegistry> ResolutionHost::layoutRegistry() {
    platform::assertMainThread("ResolutionHost.layoutRegistry");
    if (!layoutRegistrar_) {
        layoutRegistrar_ = std::make_shared<HostLayoutRegistry>();
    }
    return layoutRegistrar_;
}

void ResolutionHost::applySections(SectionModel sections) {
    platform::assertMainThread("ResolutionHost.applySections");
    sectionModel_ = std::move(sections);
}

std::shared_ptr<platform::Disposable>
ResolutionHost::registerSource(std::shared_ptr<ItemSource> source) {
    if (!source) {
        throw std::invalid_argument("cannot register a null item source");
    }
    const std::string id = source->id();
    for (const auto& registration : registrations_) {
        if (registration->source->id() == id) {
            throw ExtensionError::duplicateSourceID(id);
        }
    }
    auto registration = std::make_shared<Registration>();
    registration->source = std::move(source);
    registration->rank = nextRank_++;
    registrations_.push_back(std::move(registration));
    forgetSourceIndex();
    // Removal is by identifier, so a token disposed after its source was replaced by a new one
    // of the same identifier removes the new one.
    return platform::makeRegistryToken<ResolutionHost>(
        weak_from_this(), [id](ResolutionHost& host) {
            platform::assertMainThread("SourceDisposable.dispose");
            host.removeRegistrations(id);
        });
}

void ResolutionHost::removeRegistrations(const std::string& sourceID) {
    std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& registration) {
        return registration->source->id() == sourceID;
    });
    forgetSourceIndex();
}

void ResolutionHost::signal(const std::string& sourceID) {
    const bool registered =
        std::ranges::any_of(registrations_, [&](const std::shared_ptr<Registration>& r) {
            return r->source->id() == sourceID;
        });
    if (registered && pendingSignals_.insert(sourceID).second) {
        announcePendingWork();
    }
}

std::shared_ptr<platform::Disposable> ResolutionHost::onPendingWork(std::function<void()> handler) {
    platform::assertMainThread("ResolutionHost.onPendingWork");
    if (!handler) {
        throw std::invalid_argument("a pending-work handler cannot be empty");
    }
    const std::uint64_t key = pendingHandlers_->nextKey++;
    pendingHandlers_->byKey.emplace(key, std::move(handler));
    return platform::makeRegistryToken<PendingHandlers>(
        pendingHandlers_, [key](PendingHandlers& handlers) {
            platform::assertMainThread("ResolutionHost.pendingWorkDisposable");
            handlers.byKey.erase(key);
        });
}

void ResolutionHost::announcePendingWork() {
    // A copy: a handler that subscribes or unsubscribes leaves this announcement as it began.
    const auto handlers = pendingHandlers_->byKey;
    for (const auto& [key, handler] : handlers) {
        (void)key;
        handler();
    }
}

void ResolutionHost::invalidateDecoration(const std::string& decorationID) {
    platform::assertMainThread("ResolutionHost.invalidateDecoration");
    for (const auto& decoration : decorationRegistry_.ordered()) {
        if (decoration->id() == decorationID) {
            if (pendingDecorationRefresh_.insert(decorationID).second) {
                announcePendingWork();
            }
            return;
        }
    }
}

std::int64_t ResolutionHost::pollCount(const std::string& sourceID) const {
    platform::assertMainThread("ResolutionHost.pollCount");
    for (const auto& registration : registrations_) {
        if (registration->source->id() == sourceID) {
            return registration->pollCount;
        }
    }
    return 0;
}

std::unordered_map<std::string, const SourceItem*>
ResolutionHost::firstItems(bool leaveOutOrderReaders) const {
    std::unordered_map<std::string, const SourceItem*> items;
    items.reserve(itemCount(registrations_));
    for (const auto& registration : registrations_) {
        if (leaveOutOrderReaders && registration->source->readsOrder()) {
            continue;
        }
        for (const auto& item : registration->lastItems) {
            items.try_emplace(item.id, &item);
        }
    }
    return items;
}

std::unordered_map<std::string, SourceItem> ResolutionHost::resolvedItemsByID() const {
    platform::assertMainThread("ResolutionHost.resolvedItemsByID");
    // Built straight from the registrations, as firstItems() is: an index of them first would
    // hash and copy every identifier twice.
    std::unordered_map<std::string, SourceItem> items;
    items.reserve(itemCount(registrations_));
    for (const auto& registration : registrations_) {
        for (const auto& item : registration->lastItems) {
            items.try_emplace(item.id, item);
        }
    }
    return items;
}

std::optional<std::string> ResolutionHost::sourceID(const ItemIdentity& identity) const {
    if (const std::string* found = findSourceID(identity)) {
        return *found;
    }
    return std::nullopt;
}

void ResolutionHost::forgetSourceIndex() {
    sourceIndex_.reset();
    forgetFirstItemIndex();
    ++sourceGeneration_;
}

void ResolutionHost::forgetFirstItemIndex() {
    firstItemIndex_.reset();
    ++placementGeneration_;
    looksStale_ = true;
}

void ResolutionHost::keepPolled(Registration& registration, std::vector<SourceItem> items) {
    std::vector<SourceItem>& kept = registration.lastItems;
    if (kept.size() != items.size()) {
        forgetSourceIndex();
        kept = items;
    } else {
        bool identitiesStand = true;
        bool identifiersStand = true;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            SourceItem& was = kept[i];
            const SourceItem& now = items[i];
            // Byte for byte where an index keys on it: a respelled token or identifier builds
            // that index again.
            identitiesStand = identitiesStand && was.identity.token == now.identity.token;
            identifiersStand = identifiersStand && was.id == now.id;
            if (sameBytes(was, now)) {
                // Equality leaves the handlers out: the poll's own are the ones to call.
                was.capabilities = now.capabilities;
                continue;
            }
            if (!(was.placement.section == now.placement.section &&
                  sameBytes(was.placement.placement, now.placement.placement) &&
                  was.capabilities.keys() == now.capabilities.keys())) {
                ++placementGeneration_;
            }
            if (!(was.render == now.render)) {
                looksChanged_.push_back(now.id);
            }
            was = now;
        }
        if (!identitiesStand) {
            forgetSourceIndex();
        } else if (!identifiersStand) {
            forgetFirstItemIndex();
        }
    }
    registration.handedOver = std::move(items);
}

const ResolutionHost::FirstItemIndex& ResolutionHost::firstItemIndex() const {
    if (!firstItemIndex_) {
        FirstItemIndex index;
        auto positions = std::make_shared<std::unordered_map<std::string, std::size_t>>();
        positions->reserve(itemCount(registrations_));
        for (const auto& registration : registrations_) {
            for (const auto& item : registration->lastItems) {
                if (positions->try_emplace(item.id, index.items.size()).second) {
                    index.items.push_back(&item);
                } else {
                    index.unique = false;
                }
            }
        }
        index.positions = std::move(positions);
        firstItemIndex_ = std::move(index);
    }
    return *firstItemIndex_;
}

ResolutionHost::ResolvedItems ResolutionHost::takeResolvedItems() {
    platform::assertMainThread("ResolutionHost.takeResolvedItems");
    const FirstItemIndex& index = firstItemIndex();
    ResolvedItems resolved;
    resolved.positions = index.positions;
    resolved.polledCount = itemCount(registrations_);
    const bool allHandedOver =
        index.unique &&
        std::ranges::all_of(registrations_, [](const std::shared_ptr<Registration>& r) {
            return r->handedOver.has_value();
        });
    if (allHandedOver && registrations_.size() == 1) {
        resolved.items = std::move(*registrations_.front()->handedOver);
    } else if (allHandedOver) {
        resolved.items.reserve(index.items.size());
        for (const auto& registration : registrations_) {
            std::ranges::move(*registration->handedOver, std::back_inserter(resolved.items));
        }
    } else {
        resolved.items.reserve(index.items.size());
        for (const SourceItem* item : index.items) {
            resolved.items.push_back(*item);
        }
    }
    for (const auto& registration : registrations_) {
        registration->handedOver.reset();
    }
    return resolved;
}

const std::string* ResolutionHost::findSourceID(const ItemIdentity& identity) const {
    platform::assertMainThread("ResolutionHost.sourceID");
    // The render path asks once per item, so the answers are indexed once per change of the
    // registrations or their items rather than searched each time.
    if (!sourceIndex_) {
        sourceIndex_.emplace();
        for (const auto& registration : registrations_) {
            const std::string id = registration->source->id();
            for (const auto& item : registration->lastItems) {
                sourceIndex_->emplace(item.identity, id);
            }
        }
    }
    if (const auto found = sourceIndex_->find(identity); found != sourceIndex_->end()) {
        return &found->second;
    }
    return nullptr;
}

std::vector<std::shared_ptr<MembershipMutableSource>>
ResolutionHost::membershipMutableSources() const {
    platform::assertMainThread("ResolutionHost.membershipMutableSources");
    std::vector<std::shared_ptr<MembershipMutableSource>> result;
    for (const auto& registration : registrations_) {
        if (auto mutableSource =
                std::dynamic_pointer_cast<MembershipMutableSource>(registration->source)) {
            result.push_back(std::move(mutableSource));
        }
    }
    return result;
}

platform::Task<std::vector<ResolvedSlot>> ResolutionHost::resolve() {
    platform::assertMainThread("ResolutionHost.resolve");
    // The pass keeps its host alive until it ends: there is no cancellation.
    return runPass(shared_from_this());
}

platform::Task<std::vector<ResolvedSlot>>
ResolutionHost::runPass(std::shared_ptr<ResolutionHost> held) {
    // Held by a local, which goes when the body ends; a parameter would live as long as the task
    // object, which its caller may keep well past the pass.
    const std::shared_ptr<ResolutionHost> host = std::move(held);
    std::optional<std::set<std::string>> everySource;
    co_await pollSources(host, std::move(everySource));
    co_return host->finish();
}

platform::Task<void> ResolutionHost::poll(std::optional<std::set<std::string>> signals) {
    return pollSources(shared_from_this(), std::move(signals));
}

platform::Task<void> ResolutionHost::pollSources(std::shared_ptr<ResolutionHost> held,
                                                 std::optional<std::set<std::string>> signals) {
    // Held by a local for the reason runPass gives.
    const std::shared_ptr<ResolutionHost> host = std::move(held);
    const auto wanted = [&signals](const std::string& id) {
        return !signals || signals->contains(id);
    };
    // Each phase walks the list as it was when the phase began; a registration disposed
    // meanwhile is still polled, but later steps read only the current registrations.
    const Registrations first = host->registrations_;
    for (const auto& registration : first) {
        if (registration->source->readsOrder() || !wanted(registration->source->id())) {
            continue;
        }
        std::vector<OrderedItem> noOrder;
        auto items = co_await registration->source->items(std::move(noOrder));
        host->keepPolled(*registration, std::move(items));
        ++host->pollGeneration_;
        ++registration->pollCount;
    }
    // The items of the non-reading sources are laid out on every poll; the order made of them,
    // with the traits the decorations add, only when a source polled now reads it.
    std::vector<PlacedItem> placed;
    bool placedAsBuilt = false;
    if (host->provisionalPlacement_) {
        ProvisionalPlacement& kept = *host->provisionalPlacement_;
        placed = std::move(kept.items);
        // Built with the order-reading sources in or out, the list is the same without any.
        placedAsBuilt = kept.builtAtPlacements == host->placementGeneration_ &&
                        kept.builtAtStamp == host->overrideStore_.writeStamp() &&
                        kept.builtOver(host->registrations_) && host->noOrderReaders();
    }
    host->provisionalPlacement_.reset();
    if (!placedAsBuilt) {
        placeInto(host->registrations_, host->overrideStore_, true, placed);
    }
    const std::vector<ResolvedSlot> provisional =
        host->manager_->resolve(placed, host->sectionModel_);
    const Registrations second = host->registrations_;
    std::optional<std::vector<OrderedItem>> order;
    for (const auto& registration : second) {
        if (!registration->source->readsOrder() || !wanted(registration->source->id())) {
            continue;
        }
        if (!order) {
            order = host->provisionalOrder(provisional);
        }
        auto items = co_await registration->source->items(*order);
        host->keepPolled(*registration, std::move(items));
        ++host->pollGeneration_;
        ++registration->pollCount;
    }
    if (host->noOrderReaders()) {
        host->provisionalPlacement_ =
            ProvisionalPlacement{std::move(placed),
                                 host->registrations_,
                                 host->pollGeneration_,
                                 host->overrideStore_.writeStamp(),
                                 host->placementGeneration_,
                                 host->overrideStore_.writeStamp(),
                                 {host->registrations_.begin(), host->registrations_.end()}};
    }
}

bool ResolutionHost::ProvisionalPlacement::builtOver(const Registrations& registrations) const {
    return platform::sameObjects(builtFor, registrations);
}

bool ResolutionHost::noOrderReaders() const {
    return std::ranges::none_of(registrations_, [](const std::shared_ptr<Registration>& r) {
        return r->source->readsOrder();
    });
}

std::vector<PlacedItem> ResolutionHost::placedItems(bool leaveOutOrderReaders) const {
    std::vector<PlacedItem> placed;
    placeInto(registrations_, overrideStore_, leaveOutOrderReaders, placed);
    return placed;
}

std::vector<OrderedItem>
ResolutionHost::provisionalOrder(const std::vector<ResolvedSlot>& slots) const {
    std::unordered_map<std::string, std::string> sectionOfSlot;
    for (const auto& slot : slots) {
        sectionOfSlot.try_emplace(slot.id, slot.section);
    }

    // The first item of the non-reading sources for each identifier, with the traits the
    // decorations add to it.
    const auto decorations = decorationRegistry_.ordered();
    const auto firstItem = firstItems(true);
    std::unordered_map<std::string, TextSet> traits;
    // Walked in registration order, so decorations are asked item by item as the bar lists them.
    for (const auto& registration : registrations_) {
        for (const auto& item : registration->lastItems) {
            const auto first = firstItem.find(item.id);
            if (first == firstItem.end() || first->second != &item) {
                continue;
            }
            const auto known = sectionOfSlot.find(item.id);
            const ItemFacts facts{item.id, item.identity,
                                  known != sectionOfSlot.end() ? known->second
                                                               : item.placement.section,
                                  capabilityKeysOf(item), item.traits};
            TextSet all = item.traits;
            all.merge(DecorationApplication::injectedTraits(facts, decorations));
            traits.emplace(item.id, std::move(all));
        }
    }

    std::unordered_map<std::string, std::size_t> sectionRank;
    for (std::size_t i = 0; i < sectionModel_.sections.size(); ++i) {
        sectionRank.try_emplace(sectionModel_.sections[i].affinity, i);
    }
    const auto rankOf = [&](const ResolvedSlot& slot) {
        const auto found = sectionRank.find(slot.section);
        return found != sectionRank.end() ? found->second : sectionModel_.sections.size();
    };
    std::vector<ResolvedSlot> sorted = slots;
    std::ranges::stable_sort(sorted, [&](const ResolvedSlot& a, const ResolvedSlot& b) {
        return std::pair(rankOf(a), a.position) < std::pair(rankOf(b), b.position);
    });

    std::vector<OrderedItem> order;
    for (const auto& slot : sorted) {
        const auto item = firstItem.find(slot.id);
        if (item == firstItem.end()) {
            continue;
        }
        const auto itemTraits = traits.find(slot.id);
        order.push_back(OrderedItem{slot.id, item->second->identity, slot.section,
                                    itemTraits != traits.end() ? itemTraits->second : TextSet{}});
    }
    return order;
}

std::vector<ResolvedSlot> ResolutionHost::finish() {
    ++resolutionCount_;
    std::optional<ProvisionalPlacement> kept = std::exchange(provisionalPlacement_, std::nullopt);
    const bool asProvisional = kept && kept->registrations == registrations_ &&
                               kept->pollGeneration == pollGeneration_ &&
                               kept->placementStamp == overrideStore_.writeStamp();
    std::vector<PlacedItem> placed;
    if (kept) {
        placed = std::move(kept->items);
        if (!asProvisional) {
            placeInto(registrations_, overrideStore_, false, placed);
        }
    } else {
        placed = placedItems(false);
    }
    std::vector<ResolvedSlot> slots = manager_->resolve(placed, sectionModel_);
    // The list stays for the next poll to build over, never to be taken as that poll's own.
    provisionalPlacement_ = ProvisionalPlacement{std::move(placed),
                                                 {},
                                                 lentOnly,
                                                 0,
                                                 placementGeneration_,
                                                 overrideStore_.writeStamp(),
                                                 {registrations_.begin(), registrations_.end()}};
    const FirstItemIndex& index = firstItemIndex();
    const bool decorated = !decorationRegistry_.ordered().empty();
    if (!decorated && !looksStale_ && slots == lastSlots_) {
        // The same slots over the same identifiers: only the looks a poll changed can differ.
        for (const auto& id : looksChanged_) {
            const auto item = index.positions->find(id);
            const auto look = decoratedAttributesCache_.find(id);
            if (item != index.positions->end() && look != decoratedAttributesCache_.end()) {
                const RenderSpec& render = index.items[item->second]->render;
                if (!isBaseLook(look->second, render)) {
                    look->second = baseLook(render);
                }
            }
        }
    } else {
        if (decorated || !undecoratedLooksInPlace(decoratedAttributesCache_, *index.positions,
                                                  index.items, slots)) {
            decoratedAttributesCache_ = decoratedLooks(slots);
        }
        // Decorated looks are no base looks: the next finish without decorations redoes them.
        looksStale_ = decorated;
        lastSlots_ = slots;
    }
    looksChanged_.clear();
    return slots;
}

std::unordered_map<std::string, RenderAttributes>
ResolutionHost::decoratedLooks(const std::vector<ResolvedSlot>& slots) const {
    const FirstItemIndex& index = firstItemIndex();
    const auto decorations = decorationRegistry_.ordered();
    std::unordered_map<std::string, RenderAttributes> looks;
    looks.reserve(index.items.size());
    for (const auto& slot : slots) {
        const auto found = index.positions->find(slot.id);
        if (found == index.positions->end()) {
            continue;
        }
        const SourceItem& item = *index.items[found->second];
        looks.insert_or_assign(slot.id, decorated(item, slot.section, decorations));
    }
    return looks;
}

RenderAttributes
ResolutionHost::decorated(const SourceItem& item, const std::string& section,
                          const std::vector<std::shared_ptr<ItemDecoration>>& decorations) {
    if (decorations.empty()) {
        // Nothing to apply: the facts would be built for no one.
        return baseLook(item.render);
    }
    // Decorations see the item's own traits here, not those other decorations inject.
    const ItemFacts facts{item.id, item.identity, section, capabilityKeysOf(item), item.traits};
    return DecorationApplication::apply(baseLook(item.render), facts, decorations);
}

RenderAttributes ResolutionHost::decoratedLook(const SourceItem& item) const {
    return decorated(item, item.placement.section, decorationRegistry_.ordered());
}

std::pair<std::set<std::string>, std::set<std::string>> ResolutionHost::takePending() {
    return {std::exchange(pendingSignals_, {}), std::exchange(pendingDecorationRefresh_, {})};
}

} // namespace vorlane
