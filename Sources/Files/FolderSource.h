// The item source of folders held on the bar: a dropped folder becomes an item until the user
// drags it off; resting on it reveals its sorted, bounded contents on the bar (sub-folders reveal
// theirs the same way), and activating a folder or an entry opens it.
#pragma once

#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Files/FileProbe.h"
#include "Sources/Files/FolderPresentation.h"
#include "Sources/Files/FolderService.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only. Made through create(): registering hands the registry a shared reference
// to it, and its reveal handlers hold it weakly.
class FolderSource final : public MembershipMutableSource,
                           public std::enable_shared_from_this<FolderSource> {
public:
    static constexpr std::string_view identityPrefix = "folder:";
    static constexpr std::string_view imageTokenPrefix = "folder-icon:";
    static constexpr std::string_view emptyPlaceholderIdentityPrefix = "folder-empty:";
    static constexpr std::string_view missingSymbol = "questionmark.folder";
    static constexpr std::string_view preferenceMenuTrait = "folder:preferences";
    static constexpr std::string_view expansionLeafTrait = "expansion:leaf";
    // The most entries one reveal reads of a folder. Sorting and the entry bound act on these
    // only: in a larger folder the entries shown are the first in sorted order among the first
    // this many the file system hands out, not necessarily among all of them.
    static constexpr std::size_t listingBound = 1000;

    // The closures are asked anew at every listing and reveal.
    struct Settings {
        std::function<bool()> isEnabled;
        std::function<bool()> isRevealOnHoverEnabled;
        std::function<std::int64_t()> boundedCount;
        std::function<FolderSortKey()> defaultSortKey;
        std::function<FolderSortDirection()> defaultSortDirection;
        std::function<FolderPresentation()> defaultPresentation;
    };

    static std::shared_ptr<FolderSource> create(std::string id,
                                                std::shared_ptr<FolderService> folders,
                                                std::shared_ptr<MembershipReader> membershipReader,
                                                std::shared_ptr<ItemPreferenceStore> preferences,
                                                Settings settings,
                                                std::shared_ptr<FileProbe> files);
    // Disposes the registration it holds.
    ~FolderSource() override = default;
    FolderSource(const FolderSource&) = delete;
    FolderSource& operator=(const FolderSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return false; }
    bool pinsAtDropPosition() const override { return true; }
    // Nothing while switched off; otherwise one item per held "folder:" identity with a path,
    // in the order held: present folders with their verbs, reveal and menu trait, missing ones
    // with the missing look and nothing to do.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;
    // Nothing while switched off; otherwise the identity of the first dropped file that is a
    // folder and no application.
    platform::Task<std::optional<ItemIdentity>> pinTarget(DropInfo drop) override;

    // The revealed contents of the folder at the path: at most boundedCount() entry items in
    // sorted order, or the "Empty" placeholder when none is kept.
    platform::Task<std::vector<SourceItem>> reveal(std::string path);

    // Registers with the registry (its error propagates, the token stays as it was), then
    // stores the new token and disposes the one it replaces.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }

    static ItemIdentity identity(std::string_view path);
    // The text after "folder:" when it is not empty.
    static std::optional<std::string> path(const ItemIdentity& identity);
    static std::string itemID(const ItemIdentity& identity);
    static std::string imageToken(std::string_view path);
    // A folder that is no application or other identified bundle; unreadable counts as none.
    static bool isEligibleFolder(const std::string& path, const FileProbe& files);

private:
    FolderSource(std::string id, std::shared_ptr<FolderService> folders,
                 std::shared_ptr<MembershipReader> membershipReader,
                 std::shared_ptr<ItemPreferenceStore> preferences, Settings settings,
                 std::shared_ptr<FileProbe> files);

    FolderExpansionChoice choice(const ItemIdentity& identity) const;
    // "expandable" revealing the path, when reveal on hover is on and the choice shows contents.
    void vendReveal(CapabilitySet& capabilities, const std::string& path,
                    const FolderExpansionChoice& choice);
    SourceItem heldItem(const ItemIdentity& identity, const std::string& path);
    SourceItem entryItem(const FolderEntryDescriptor& entry, const std::string& layoutTrait);

    std::string id_;
    std::shared_ptr<FolderService> folders_;
    std::shared_ptr<MembershipReader> membershipReader_;
    std::shared_ptr<ItemPreferenceStore> preferences_;
    Settings settings_;
    std::shared_ptr<FileProbe> files_;
    SourceRegistrationSlot registration_;
};

} // namespace vorlane
