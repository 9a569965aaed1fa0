// The item source of web addresses held on the bar: an address dragged from a browser, or read
// from a dropped saved link file, becomes an item until the user drags it off; activating it
// opens the address in the default browser and reports the outcome to the host.
#pragma once

#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Files/LinkService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only. Made through create() because registering hands the registry a shared
// reference to it.
class LinkSource final : public MembershipMutableSource,
                         public std::enable_shared_from_this<LinkSource> {
public:
    using OpenReport = std::function<void(const std::string& url)>;

    static constexpr std::string_view identityPrefix = "link:";
    static constexpr std::string_view genericSymbol = "link";

    static std::shared_ptr<LinkSource> create(std::string id, std::shared_ptr<LinkService> links,
                                              std::shared_ptr<MembershipReader> membershipReader,
                                              std::function<bool()> isEnabled,
                                              OpenReport onOpenFailed, OpenReport onOpenSucceeded);
    // Disposes the registration it holds.
    ~LinkSource() override = default;
    LinkSource(const LinkSource&) = delete;
    LinkSource& operator=(const LinkSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return false; }
    bool pinsAtDropPosition() const override { return true; }
    // Nothing while switched off; otherwise one item per held "link:" identity whose address is
    // an absolute URL, in the order held. Activating one opens its address only when it is a web
    // address at that moment: held state can be edited by hand, and an address of any other
    // scheme (a file, a script) is reported as failed without being opened.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;
    // Nothing while switched off; otherwise the first dropped web address, else the web address
    // of the first dropped saved link file that holds one. Bar items are never looked at.
    platform::Task<std::optional<ItemIdentity>> pinTarget(DropInfo drop) override;

    // As DocumentSource::registerIn.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }

    // The address after "link:" when it is an absolute URL.
    static std::optional<std::string> url(const ItemIdentity& identity);
    static ItemIdentity identity(std::string_view url);
    static std::string itemID(const ItemIdentity& identity);
    // An absolute URL whose scheme is "http" or "https" in any letter case.
    static bool isEligibleWebAddress(std::string_view url);
    // A path whose extension is "webloc" or "url" in any letter case.
    static bool isEligibleLinkFile(std::string_view path);

private:
    LinkSource(std::string id, std::shared_ptr<LinkService> links,
               std::shared_ptr<MembershipReader> membershipReader, std::function<bool()> isEnabled,
               OpenReport onOpenFailed, OpenReport onOpenSucceeded);

    std::string id_;
    std::shared_ptr<LinkService> links_;
    std::shared_ptr<MembershipReader> membershipReader_;
    std::function<bool()> isEnabled_;
    OpenReport onOpenFailed_;
    OpenReport onOpenSucceeded_;
    SourceRegistrationSlot registration_;
};

} // namespace vorlane
