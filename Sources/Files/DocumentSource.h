// The item source of documents held on the bar: a dropped file that is neither an application,
// a folder nor a saved link becomes an item of its own until the user drags it off; activating
// it opens the file. Which documents are held is the user's membership of this source.
#pragma once

#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Files/DocumentService.h"
#include "Sources/Files/FileProbe.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only. Made through create() because registering hands the registry a shared
// reference to it.
class DocumentSource final : public MembershipMutableSource,
                             public std::enable_shared_from_this<DocumentSource> {
public:
    static constexpr std::string_view identityPrefix = "document:";
    static constexpr std::string_view imageTokenPrefix = "document-icon:";
    static constexpr std::string_view missingSymbol = "questionmark.document";

    static std::shared_ptr<DocumentSource>
    create(std::string id, std::shared_ptr<DocumentService> documents,
           std::shared_ptr<MembershipReader> membershipReader, std::function<bool()> isEnabled,
           std::shared_ptr<FileProbe> files);
    // Disposes the registration it holds.
    ~DocumentSource() override = default;
    DocumentSource(const DocumentSource&) = delete;
    DocumentSource& operator=(const DocumentSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return false; }
    bool pinsAtDropPosition() const override { return true; }
    // Nothing while switched off; otherwise one item per held "document:" identity with a path,
    // in the order held, present or missing as the service answers on this pass.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;
    // Nothing while switched off; otherwise the identity of the first dropped file that is a
    // document. Dropped addresses and bar items are not looked at.
    platform::Task<std::optional<ItemIdentity>> pinTarget(DropInfo drop) override;

    // Registers with the registry (its error propagates, the token stays as it was), then
    // stores the new token and disposes the one it replaces.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }

    // The text after "document:" when it is not empty.
    static std::optional<std::string> path(const ItemIdentity& identity);
    static ItemIdentity identity(std::string_view path);
    static std::string itemID(const ItemIdentity& identity);
    static std::string imageToken(std::string_view path);
    // Not an application or other identified bundle, not a saved link ("webloc", "url" in any
    // letter case) and not a folder; a path whose folder flag cannot be read counts as a
    // document.
    static bool isEligibleDocument(const std::string& path, const FileProbe& files);

private:
    DocumentSource(std::string id, std::shared_ptr<DocumentService> documents,
                   std::shared_ptr<MembershipReader> membershipReader,
                   std::function<bool()> isEnabled, std::shared_ptr<FileProbe> files);

    std::string id_;
    std::shared_ptr<DocumentService> documents_;
    std::shared_ptr<MembershipReader> membershipReader_;
    std::function<bool()> isEnabled_;
    std::shared_ptr<FileProbe> files_;
    SourceRegistrationSlot registration_;
};

// The planted fault of the missing look: a held document whose file is gone keeps the file
// verbs of a present one.
inline constexpr std::string_view missingDocumentKeepsVerbsFault =
    "missing-document-keeps-its-verbs";

} // namespace vorlane
