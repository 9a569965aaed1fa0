// Held web addresses: their items, opening them, and addresses taken from drops.
#include "Sources/Files/LinkSource.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/UnicodeText.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Files/FileUrl.h"

#include <utility>

namespace vorlane {

namespace {

// Planted: a held link shows only its host as title instead of the full address.
constexpr std::string_view titleHostOnlyFault = "link-title-host-only";

std::string hostOf(const std::string& address) {
    const auto start = address.find("://");
    const auto from = start == std::string::npos ? 0 : start + 3;
    return address.substr(from, address.find_first_of("/?#", from) - from);
}

// Checks the scheme again at this moment: the held identity came from stored state.
platform::Task<void> openLink(std::shared_ptr<LinkService> links, std::string url,
                              LinkSource::OpenReport onOpenFailed,
                              LinkSource::OpenReport onOpenSucceeded) {
    platform::assertMainThread("LinkSource.activate");
    // An address that fails here never reaches the service; every path that completes calls
    // exactly one of the two reports.
    if (!LinkSource::isEligibleWebAddress(url)) {
        onOpenFailed(url);
        co_return;
    }
    // The parameters are taken by value and so live in the coroutine's frame: the address and both
    // callbacks are still valid after this suspension, even if the item that started it is gone.
    const bool opened = co_await links->open(url);
    if (opened) {
        onOpenSucceeded(url);
    } else {
        onOpenFailed(url);
    }
}

} // namespace

std::shared_ptr<LinkSource> LinkSource::create(std::string id, std::shared_ptr<LinkService> links,
                                               std::shared_ptr<MembershipReader> membershipReader,
                                               std::function<bool()> isEnabled,
                                               OpenReport onOpenFailed,
                                               OpenReport onOpenSucceeded) {
    // The constructor is private, which std::make_shared could not call, hence the plain new.
    return std::shared_ptr<LinkSource>(
        new LinkSource(std::move(id), std::move(links), std::move(membershipReader),
                       std::move(isEnabled), std::move(onOpenFailed), std::move(onOpenSucceeded)));
}

LinkSource::LinkSource(std::string id, std::shared_ptr<LinkService> links,
                       std::shared_ptr<MembershipReader> membershipReader,
                       std::function<bool()> isEnabled, OpenReport onOpenFailed,
                       OpenReport onOpenSucceeded)
    : id_(std::move(id)), links_(std::move(links)), membershipReader_(std::move(membershipReader)),
      isEnabled_(std::move(isEnabled)), onOpenFailed_(std::move(onOpenFailed)),
      onOpenSucceeded_(std::move(onOpenSucceeded)) {}

platform::Task<std::vector<SourceItem>> LinkSource::items(std::vector<OrderedItem> order) {
    (void)order;
    platform::assertMainThread("LinkSource.items");
    std::vector<SourceItem> items;
    // Asked on each call, so a changed switch shows at the next listing; the callback must not be
    // empty, since calling an empty std::function throws.
    if (!isEnabled_()) {
        co_return items;
    }
    // The first list is empty because this source adds nothing of its own; the held identities are
    // the only input.
    for (const ItemIdentity& held : composedMembership({}, membershipReader_->current())) {
        const std::optional<std::string> address = url(held);
        if (!address) {
            continue;
        }
        CapabilitySet capabilities;
        // The closure captures copies and a shared reference to the service, not this, so an item
        // already handed out can be activated after the source is gone.
        capabilities.vend(CapabilityKeys::activate,
                          std::function<platform::Task<void>()>([links = links_, address = *address,
                                                                 failed = onOpenFailed_,
                                                                 succeeded = onOpenSucceeded_] {
                              // The lambda is no coroutine itself: it copies its captures into
                              // openLink's parameters and returns that task, which then needs
                              // nothing from the closure.
                              return openLink(links, address, failed, succeeded);
                          }));
        items.push_back(SourceItem{
            itemID(held),
            held,
            Placement{std::string(primarySectionAffinity), ItemPlacement::end()},
            RenderSpec::icon(ImageRef::systemSymbol(std::string(genericSymbol)),
                             platform::plantedFault(titleHostOnlyFault) ? hostOf(*address)
                                                                        : *address),
            std::move(capabilities),
            {}});
    }
    co_return items;
}

platform::Task<std::optional<ItemIdentity>> LinkSource::pinTarget(DropInfo drop) {
    platform::assertMainThread("LinkSource.pinTarget");
    std::optional<ItemIdentity> target;
    if (!isEnabled_()) {
        co_return target;
    }
    // Addresses come before files: the first eligible one ends the search, and no dropped file is
    // read.
    for (const std::string& address : drop.urls) {
        if (isEligibleWebAddress(address)) {
            target = identity(address);
            co_return target;
        }
    }
    for (const std::string& file : drop.files) {
        // The path and extension tests come before resolvedURL, so a file of another kind is never
        // opened here.
        const std::optional<std::string> path = FileUrl::path(file);
        if (!path || !isEligibleLinkFile(*path)) {
            continue;
        }
        const std::optional<std::string> stored = links_->resolvedURL(*path);
        // A stored address must pass the same web test as a dropped one; a link file that holds
        // something else is passed over and the next file is tried.
        if (stored && isEligibleWebAddress(*stored)) {
            target = identity(*stored);
            break;
        }
    }
    co_return target;
}

void LinkSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("LinkSource.register");
    // shared_from_this works only while a shared_ptr owns the object, which create() ensures.
    registration_.registerIn(registry, shared_from_this());
}

std::optional<std::string> LinkSource::url(const ItemIdentity& identity) {
    const std::string& token = identity.token;
    if (!token.starts_with(identityPrefix)) {
        return std::nullopt;
    }
    std::string rest = token.substr(identityPrefix.size());
    if (rest.empty() || !isAbsoluteUrl(rest)) {
        return std::nullopt;
    }
    return rest;
}

// The address goes in unchanged and unchecked, so two spellings of one address are two identities;
// pinTarget tests eligibility before calling this.
ItemIdentity LinkSource::identity(std::string_view url) {
    return ItemIdentity{std::string(identityPrefix) + std::string(url)};
}

std::string LinkSource::itemID(const ItemIdentity& identity) {
    return "item.link." + identity.token;
}

bool LinkSource::isEligibleWebAddress(std::string_view url) {
    if (!isAbsoluteUrl(url)) {
        return false;
    }
    const std::string scheme = platform::lowercased(url.substr(0, url.find(':')));
    return scheme == "http" || scheme == "https";
}

// Judges by the name alone; whether the file really holds an address shows only when pinTarget
// reads it.
bool LinkSource::isEligibleLinkFile(std::string_view path) {
    const std::string extension = FileUrl::lowercasedExtension(path);
    return extension == "webloc" || extension == "url";
}

} // namespace vorlane
