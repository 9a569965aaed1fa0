// Held folders, their revealed contents, and folders taken from drops.
#include "Sources/Files/FolderSource.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/FolderEntrySort.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of a folder's presentation: "off" still lets the folder reveal its contents.
constexpr std::string_view folderOffKeepsExpandableFault = "folder-off-keeps-expandable";

// Shared by everything this source builds: held folders, revealed entries and the placeholder all
// ask for the end of the primary section.
Placement atEnd() {
    return Placement{std::string(primarySectionAffinity), ItemPlacement::end()};
}

// Takes both arguments by value, so the coroutine's frame owns the service and the path while the
// open is pending. The answer is dropped because the activate verb returns no value, so an open
// that answers false goes unreported here.
platform::Task<void> openIgnoringAnswer(std::shared_ptr<FolderService> folders, std::string path) {
    (void)co_await folders->open(std::move(path));
}

void vendOpen(CapabilitySet& capabilities, const std::shared_ptr<FolderService>& folders,
              const std::string& path) {
    // The handler captures copies, since it outlives the item builder that calls this, and passes
    // fresh copies on at each activation.
    capabilities.vend(CapabilityKeys::activate,
                      std::function<platform::Task<void>()>(
                          [folders, path] { return openIgnoringAnswer(folders, path); }));
}

// A free coroutine instead of a coroutine lambda: its own frame keeps the pointer and the path, so
// a reveal under way does not depend on the handler's captures still existing.
platform::Task<std::vector<SourceItem>> revealIn(std::weak_ptr<FolderSource> weakSource,
                                                 std::string path) {
    platform::assertMainThread("FolderSource.reveal");
    std::vector<SourceItem> items;
    // When the source is gone the result is a list with no items at all, unlike an empty folder,
    // for which reveal() gives one placeholder item.
    if (auto source = weakSource.lock()) {
        items = co_await source->reveal(std::move(path));
    }
    co_return items;
}

} // namespace

std::shared_ptr<FolderSource>
FolderSource::create(std::string id, std::shared_ptr<FolderService> folders,
                     std::shared_ptr<MembershipReader> membershipReader,
                     std::shared_ptr<ItemPreferenceStore> preferences, Settings settings,
                     std::shared_ptr<FileProbe> files) {
    // The constructor is private, so std::make_shared could not call it. Shared ownership from the
    // start is required: weak_from_this() and shared_from_this() are used later.
    return std::shared_ptr<FolderSource>(
        new FolderSource(std::move(id), std::move(folders), std::move(membershipReader),
                         std::move(preferences), std::move(settings), std::move(files)));
}

FolderSource::FolderSource(std::string id, std::shared_ptr<FolderService> folders,
                           std::shared_ptr<MembershipReader> membershipReader,
                           std::shared_ptr<ItemPreferenceStore> preferences, Settings settings,
                           std::shared_ptr<FileProbe> files)
    : id_(std::move(id)), folders_(std::move(folders)),
      membershipReader_(std::move(membershipReader)), preferences_(std::move(preferences)),
      settings_(std::move(settings)), files_(std::move(files)) {}

FolderExpansionChoice FolderSource::choice(const ItemIdentity& identity) const {
    // The default closures are asked on each call, so a changed default reaches folders without a
    // stored choice at the next listing or reveal.
    return FolderExpansionOverride::resolve(
        identity, id_, *preferences_, settings_.defaultSortKey(), settings_.defaultSortDirection(),
        settings_.defaultPresentation());
}

void FolderSource::vendReveal(CapabilitySet& capabilities, const std::string& path,
                              const FolderExpansionChoice& choice) {
    const bool off = choice.presentation == FolderPresentation::off &&
                     !platform::plantedFault(folderOffKeepsExpandableFault);
    // Leaving the capability out is how a reveal is refused; the item still keeps the open verb it
    // was given before.
    if (!settings_.isRevealOnHoverEnabled() || off) {
        return;
    }
    // A strong reference here would let any item still in circulation keep the whole source alive.
    capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable,
        [weakSource = weak_from_this(), path](NoArgs) { return revealIn(weakSource, path); });
}

SourceItem FolderSource::heldItem(const ItemIdentity& identity, const std::string& path) {
    const std::string name = FileUrl::lastPathComponent(path);
    // Asked at each listing, so a folder that comes back regains its normal look. A missing one
    // keeps its identity and its place in the list, but gets neither verbs nor the preferences
    // trait.
    if (!folders_->exists(path)) {
        return SourceItem{itemID(identity),
                          identity,
                          atEnd(),
                          RenderSpec::icon(ImageRef::systemSymbol(std::string(missingSymbol)),
                                           name + " (missing)"),
                          CapabilitySet(),
                          TextSet{std::string(expansionLeafTrait)}};
    }
    CapabilitySet capabilities(FileItemVerbs::all());
    vendOpen(capabilities, folders_, path);
    vendReveal(capabilities, path, choice(identity));
    return SourceItem{itemID(identity),
                      identity,
                      atEnd(),
                      RenderSpec::icon(ImageRef::hostImage(imageToken(path)), name),
                      std::move(capabilities),
                      TextSet{std::string(expansionLeafTrait), std::string(preferenceMenuTrait)}};
}

// Builds the item of one listed entry, as a folder or as a document. The layout trait comes from
// the folder being revealed, not from the entry's own choice.
SourceItem FolderSource::entryItem(const FolderEntryDescriptor& entry,
                                   const std::string& layoutTrait) {
    const std::string name = FileUrl::lastPathComponent(entry.path);
    CapabilitySet capabilities(FileItemVerbs::all());
    vendOpen(capabilities, folders_, entry.path);
    if (entry.isDirectory) {
        // The identity has the same form as that of a held folder, so a sub-folder has one set of
        // stored choices whether it is held itself or met inside another folder.
        const ItemIdentity folder = identity(entry.path);
        vendReveal(capabilities, entry.path, choice(folder));
        return SourceItem{itemID(folder),
                          folder,
                          atEnd(),
                          RenderSpec::icon(ImageRef::hostImage(imageToken(entry.path)), name),
                          std::move(capabilities),
                          TextSet{std::string(expansionLeafTrait), std::string(preferenceMenuTrait),
                                  layoutTrait}};
    }
    // Identity, item ID and image token come from DocumentSource, so a file listed here carries
    // the same ones that source's functions give for its path. It gets no reveal and no
    // preferences trait.
    const ItemIdentity document = DocumentSource::identity(entry.path);
    return SourceItem{
        DocumentSource::itemID(document),
        document,
        atEnd(),
        RenderSpec::icon(ImageRef::hostImage(DocumentSource::imageToken(entry.path)), name),
        std::move(capabilities),
        TextSet{std::string(expansionLeafTrait), layoutTrait}};
}

platform::Task<std::vector<SourceItem>> FolderSource::items(std::vector<OrderedItem> order) {
    (void)order;
    platform::assertMainThread("FolderSource.items");
    std::vector<SourceItem> items;
    if (!settings_.isEnabled()) {
        co_return items;
    }
    for (const ItemIdentity& held : composedMembership({}, membershipReader_->current())) {
        // Identities that path() refuses, such as those with another prefix, are passed over.
        if (const std::optional<std::string> folder = path(held)) {
            items.push_back(heldItem(held, *folder));
        }
    }
    co_return items;
}

platform::Task<std::vector<SourceItem>> FolderSource::reveal(std::string folderPath) {
    platform::assertMainThread("FolderSource.reveal");
    // Kept alive across the listing: the reveal finishes with the state it started with.
    const std::shared_ptr<FolderSource> self = shared_from_this();
    // Taken before the listing is awaited, so sort and layout belong to one choice even if the
    // preferences change meanwhile.
    const FolderExpansionChoice chosen = choice(identity(folderPath));
    // A reveal can still arrive with the presentation off, for instance from a handler vended
    // before the change; it then gets the list layout.
    const std::string layoutTrait =
        std::string(expansionLayoutTraitPrefix) +
        (chosen.presentation == FolderPresentation::grid ? "grid" : "list");
    std::vector<FolderEntryDescriptor> listing =
        co_await folders_->entries(folderPath, listingBound);
    // Enforces the bound here as well, whatever the service returns: 1200 entries would be cut to
    // 1000 before sorting.
    if (listing.size() > listingBound) {
        listing.resize(listingBound);
    }
    // Sorting has to come before the cut to the wanted count. With c, a, b read and a count of 2,
    // ascending names give a, b; cutting first would give a, c.
    listing = FolderEntrySort::sorted(std::move(listing), chosen.sortKey, chosen.sortDirection);
    // Raised to zero before the unsigned comparison, where -1 would turn into a huge number and
    // cut nothing. The setting is asked after the listing, so a change made during the wait
    // already counts.
    const std::int64_t wanted = std::max<std::int64_t>(settings_.boundedCount(), 0);
    // Only ever shortens: 40 entries with a count of 15 leave 15, while 10 stay 10. An
    // unconditional resize would pad the list with blank entries.
    if (static_cast<std::uint64_t>(wanted) < listing.size()) {
        listing.resize(static_cast<std::size_t>(wanted));
    }
    std::vector<SourceItem> items;
    // Reached for an empty or unreadable folder and also for a count of zero. The placeholder's
    // identity begins with "folder-empty:", which path() does not accept, so it cannot be taken
    // for a folder.
    if (listing.empty()) {
        items.push_back(
            SourceItem{"item.folder.empty." + folderPath,
                       ItemIdentity{std::string(emptyPlaceholderIdentityPrefix) + folderPath},
                       atEnd(), RenderSpec::icon(ImageRef::systemSymbol("minus"), "Empty"),
                       CapabilitySet(), TextSet{layoutTrait}});
        co_return items;
    }
    items.reserve(listing.size());
    for (const FolderEntryDescriptor& entry : listing) {
        items.push_back(entryItem(entry, layoutTrait));
    }
    co_return items;
}

platform::Task<std::optional<ItemIdentity>> FolderSource::pinTarget(DropInfo drop) {
    platform::assertMainThread("FolderSource.pinTarget");
    std::optional<ItemIdentity> target;
    if (settings_.isEnabled()) {
        for (const std::string& url : drop.files) {
            // URLs that yield no path are skipped, not treated as the end of the search. A drop of
            // a text file, folder A and folder B gives A.
            const std::optional<std::string> dropped = FileUrl::path(url);
            if (dropped && isEligibleFolder(*dropped, *files_)) {
                target = identity(*dropped);
                break;
            }
        }
    }
    co_return target;
}

void FolderSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("FolderSource.register");
    // shared_from_this() throws unless a shared pointer owns the object, which create()
    // guarantees.
    registration_.registerIn(registry, shared_from_this());
}

ItemIdentity FolderSource::identity(std::string_view path) {
    // The path is used as given, without normalising: "/a/b" and "/a/b/" are two identities with
    // separate preferences.
    return ItemIdentity{std::string(identityPrefix) + std::string(path)};
}

std::optional<std::string> FolderSource::path(const ItemIdentity& identity) {
    const std::string& token = identity.token;
    // The bare prefix "folder:" names no path and is refused; "folder:/tmp/x" gives "/tmp/x".
    if (!token.starts_with(identityPrefix) || token.size() == identityPrefix.size()) {
        return std::nullopt;
    }
    return token.substr(identityPrefix.size());
}

std::string FolderSource::itemID(const ItemIdentity& identity) {
    // The token keeps its own prefix, so "folder:/tmp/x" becomes "item.folder.folder:/tmp/x".
    return "item.folder." + identity.token;
}

std::string FolderSource::imageToken(std::string_view path) {
    return std::string(imageTokenPrefix) + std::string(path);
}

bool FolderSource::isEligibleFolder(const std::string& path, const FileProbe& files) {
    // A directory can also be an application bundle, so the identifier is checked first. A missing
    // or empty identifier lets the directory test decide.
    const std::optional<std::string> application = files.applicationIdentifier(path);
    if (application && !application->empty()) {
        return false;
    }
    return files.isDirectory(path).value_or(false);
}

} // namespace vorlane
