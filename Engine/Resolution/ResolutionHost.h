// The owner of the bar's item sources and its one layout manager: it polls the sources, gives the
// order-reading ones a freshly computed bar order, applies placement pins and keeps each item's
// decorated look.
#pragma once

#include "Engine/Commands/MenuContributionUnionRegistry.h"
#include "Engine/Contributions/DecorationUnionRegistry.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/LayoutManager.h"
#include "Engine/Resolution/LayoutRegistry.h"
#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/OverrideStore.h"
#include "Engine/Resolution/ResolutionHosting.h"
#include "Engine/Resolution/SectionModel.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

class CoalescingWindow;

// One per bar, main thread only, no locks. Made through create() because the window, the source
// tokens and the two registries it hands out observe it weakly: they never keep it alive, and
// they do nothing once it is gone.
class ResolutionHost final : public ResolutionHosting,
                             public std::enable_shared_from_this<ResolutionHost> {
public:
    // Takes the layout manager for the host's whole life and becomes the window's host. Starts no
    // pass.
    static std::shared_ptr<ResolutionHost> create(std::shared_ptr<LayoutManager> layout,
                                                  SectionModel sections,
                                                  std::shared_ptr<CoalescingWindow> window);

    ResolutionHost(const ResolutionHost&) = delete;
    ResolutionHost& operator=(const ResolutionHost&) = delete;
    ~ResolutionHost() override;

    LayoutManager& activeLayoutManager() const { return *manager_; }
    const SectionModel& sectionModel() const { return sectionModel_; }
    CoalescingWindow& window() const { return *window_; }
    // Made on first use; the same object afterwards. Registering through it fails with
    // ExtensionError::duplicateSourceID when a registered source has the same identifier.
    SourceRegistration& sources() override;
    std::shared_ptr<SourceRegistration> sourceRegistry();
    // Refuses every layout manager: the host's is fixed when it is built.
    std::shared_ptr<LayoutRegistry> layoutRegistry();
    DecorationUnionRegistry& decorations() override { return decorationRegistry_; }
    MenuContributionUnionRegistry& menus() override { return menuRegistry_; }
    OverrideStore& overrides() { return overrideStore_; }
    std::int64_t resolutionCount() const { return resolutionCount_; }

    // The next pass uses these sections; starts no pass.
    void applySections(SectionModel sections);

    // Completed polls of the source with this identifier since it registered; 0 when none has it.
    std::int64_t pollCount(const std::string& sourceID) const;
    // Every item of the last polls by identifier; the earliest registered source, and within it
    // its first item, wins.
    std::unordered_map<std::string, SourceItem> resolvedItemsByID() const;
    // The items resolvedItemsByID() holds, as a list in registration order (within a source in
    // its order), with each identifier's place in it. The index is kept while the identifiers
    // stand, so a caller may hold it past later polls; it answers for this list only.
    struct ResolvedItems {
        std::vector<SourceItem> items;
        std::shared_ptr<const std::unordered_map<std::string, std::size_t>> positions;
        // Every item the last polls gave, those an earlier source's identifier hides included.
        std::size_t polledCount = 0;
    };
    // The last polls' items as resolvedItemsByID() gives them: a poll's own list is handed over
    // once, moved rather than copied; asked again before the next poll, they are copied.
    ResolvedItems takeResolvedItems();
    // Each resolved item's look after decorations, as of the last finished pass.
    const std::unordered_map<std::string, RenderAttributes>& decoratedAttributesByID() const {
        return decoratedAttributesCache_;
    }
    // The look after decorations of an item no slot stands for (a member shown inside its
    // group), as a pass decorates each resolved item, in the section its placement asks for.
    RenderAttributes decoratedLook(const SourceItem& item) const;
    // The slots of the last finished pass or window flush, as the layout manager gave them; what
    // a flush laid out reaches the bar through here, since the flush itself answers nothing.
    const std::vector<ResolvedSlot>& lastSlots() const { return lastSlots_; }
    // The identifier of the earliest registered source whose last poll gave an item with this
    // identity.
    std::optional<std::string> sourceID(const ItemIdentity& identity) const;
    // Moves on whenever a registration came, went or polled other identities: while it holds,
    // every identity has the source it had, so a reader may keep the answers it was given.
    std::uint64_t sourceGeneration() const { return sourceGeneration_; }
    // The same identifier in place, or null: valid until the registrations or their items next
    // change, so for a caller that only reads it before then.
    const std::string* findSourceID(const ItemIdentity& identity) const;
    // The registered sources whose membership the user edits, in registration order.
    std::vector<std::shared_ptr<MembershipMutableSource>> membershipMutableSources() const;

    // Notes that the registered decoration with this identifier changed; ignored for an
    // identifier no registered decoration has. Only a window close acts on it.
    void invalidateDecoration(const std::string& decorationID) override;

    // A whole pass: polls every source (those that do not read the order first, each group in
    // registration order, one at a time), lays the items out and refreshes the decorated looks.
    // Returns the layout manager's slots as it gave them. Other work, a second pass included, may
    // run while a poll is awaited; every step reads the registrations current at that moment.
    platform::Task<std::vector<ResolvedSlot>> resolve();

    // Calls `handler` each time a source signal or a decoration refresh is newly parked for the
    // window, until the token is disposed. Parked work waits for a window close; whoever drives
    // refreshes subscribes here so that none waits for a refresh that nothing asks for. Handlers
    // run synchronously inside the signal, on the main thread, and must not resolve there.
    std::shared_ptr<platform::Disposable> onPendingWork(std::function<void()> handler);

    // The pending signals and decoration refreshes a window close takes.
    const std::set<std::string>& pendingSignals() const { return pendingSignals_; }
    const std::set<std::string>& pendingDecorationRefresh() const {
        return pendingDecorationRefresh_;
    }

private:
    friend class CoalescingWindow;
    class HostSourceRegistry;
    class HostLayoutRegistry;

    struct Registration {
        std::shared_ptr<ItemSource> source;
        std::int64_t rank = 0;
        // Brought in line with each poll in place, so what points into it stays valid while the
        // poll gave as many items.
        std::vector<SourceItem> lastItems;
        // The list the last poll handed over, equal to lastItems, until someone takes it.
        std::optional<std::vector<SourceItem>> handedOver;
        std::int64_t pollCount = 0;
    };
    using Registrations = std::vector<std::shared_ptr<Registration>>;

    ResolutionHost(std::shared_ptr<LayoutManager> layout, SectionModel sections,
                   std::shared_ptr<CoalescingWindow> window);

    std::shared_ptr<platform::Disposable> registerSource(std::shared_ptr<ItemSource> source);
    void signal(const std::string& sourceID);
    void removeRegistrations(const std::string& sourceID);

    // Polls the sources, or only those whose identifiers are in `signals` when there is a set.
    platform::Task<void> poll(std::optional<std::set<std::string>> signals);
    // The bodies of resolve() and poll(): each holds its host, so a pass or a poll already
    // running keeps the host alive until it ends.
    static platform::Task<std::vector<ResolvedSlot>> runPass(std::shared_ptr<ResolutionHost> host);
    static platform::Task<void> pollSources(std::shared_ptr<ResolutionHost> host,
                                            std::optional<std::set<std::string>> signals);
    // The first item of each identifier in the sources' last polls, earliest registration first;
    // order-reading sources are left out when asked. Points into the registrations.
    std::unordered_map<std::string, const SourceItem*> firstItems(bool leaveOutOrderReaders) const;
    // Takes a poll's items into the registration: only the items that changed are copied.
    void keepPolled(Registration& registration, std::vector<SourceItem> items);
    // The first item of each identifier of every source, in registration order, and each one's
    // place among them; kept until an identifier or a registration changes.
    struct FirstItemIndex {
        std::vector<const SourceItem*> items;
        std::shared_ptr<const std::unordered_map<std::string, std::size_t>> positions;
        // No identifier appears twice among the registrations' items.
        bool unique = true;
    };
    const FirstItemIndex& firstItemIndex() const;
    // The bar order of the slots the non-reading sources' items were laid out in.
    std::vector<OrderedItem> provisionalOrder(const std::vector<ResolvedSlot>& slots) const;
    std::vector<PlacedItem> placedItems(bool leaveOutOrderReaders) const;
    bool noOrderReaders() const;
    // Lays out every item, refreshes the decorated looks and counts the pass.
    std::vector<ResolvedSlot> finish();
    std::unordered_map<std::string, RenderAttributes>
    decoratedLooks(const std::vector<ResolvedSlot>& slots) const;
    static RenderAttributes
    decorated(const SourceItem& item, const std::string& section,
              const std::vector<std::shared_ptr<ItemDecoration>>& decorations);
    // Empties both pending sets and answers what they held.
    std::pair<std::set<std::string>, std::set<std::string>> takePending();

    std::shared_ptr<LayoutManager> manager_;
    SectionModel sectionModel_;
    std::shared_ptr<CoalescingWindow> window_;
    Registrations registrations_;
    std::int64_t nextRank_ = 0;
    std::set<std::string> pendingSignals_;
    std::set<std::string> pendingDecorationRefresh_;
    DecorationUnionRegistry decorationRegistry_;
    MenuContributionUnionRegistry menuRegistry_;
    std::unordered_map<std::string, RenderAttributes> decoratedAttributesCache_;
    std::vector<ResolvedSlot> lastSlots_;
    // What the provisional layout of a pass was given, kept for that pass's finish: with no
    // order-reading source the finish lays out the same items, so it takes them while the
    // registrations, their polls and the placements are as they were.
    struct ProvisionalPlacement {
        std::vector<PlacedItem> items;
        Registrations registrations;
        std::uint64_t pollGeneration = 0;
        std::uint64_t placementStamp = 0;
        // What `items` were last built over: while the registrations, what their items place and
        // the pins stand, building them again would change nothing.
        std::uint64_t builtAtPlacements = 0;
        std::uint64_t builtAtStamp = 0;
        // Not owned: the list outlives the pass, and a source taken off the bar must go then.
        std::vector<std::weak_ptr<Registration>> builtFor;
        bool builtOver(const Registrations& registrations) const;
    };
    std::optional<ProvisionalPlacement> provisionalPlacement_;
    // Counts the polls that replaced a registration's items.
    std::uint64_t pollGeneration_ = 0;
    // sourceID()'s answers, built on first use after the registrations or their items changed.
    mutable std::optional<std::unordered_map<ItemIdentity, std::string>> sourceIndex_;
    // Counts the changes that dropped those answers.
    std::uint64_t sourceGeneration_ = 0;
    void forgetSourceIndex();
    mutable std::optional<FirstItemIndex> firstItemIndex_;
    void forgetFirstItemIndex();
    // Moves on whenever what the layout manager is handed could change: a registration, or an
    // item's identifier, identity, placement or capability keys.
    std::uint64_t placementGeneration_ = 1;
    // The identifiers whose look a poll changed since the last finish; the whole table of looks
    // is brought in line instead when the identifiers or decorations changed meanwhile.
    std::vector<std::string> looksChanged_;
    bool looksStale_ = true;
    OverrideStore overrideStore_;
    std::int64_t resolutionCount_ = 0;
    struct PendingHandlers {
        std::map<std::uint64_t, std::function<void()>> byKey;
        std::uint64_t nextKey = 0;
    };
    void announcePendingWork();

    std::shared_ptr<PendingHandlers> pendingHandlers_ = std::make_shared<PendingHandlers>();
    std::shared_ptr<HostSourceRegistry> sourceRegistry_;
    std::shared_ptr<HostLayoutRegistry> layoutRegistrar_;
};

} // namespace vorlane
