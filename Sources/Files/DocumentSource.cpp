// Held documents: their items, present or missing, and documents taken from drops.
#include "Sources/Files/DocumentSource.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/LinkSource.h"

#include <utility>

namespace vorlane {

namespace {

// The planted fault of a source that leaves a held document out while its file is missing.
constexpr std::string_view documentSourceDropsMissingFault = "document-source-drops-missing-file";

platform::Task<void> openIgnoringAnswer(std::shared_ptr<DocumentService> documents,
                                        std::string path) {
    (void)co_await documents->open(std::move(path));
}

SourceItem documentItem(const std::shared_ptr<DocumentService>& documents,
                        const ItemIdentity& identity, const std::string& path) {
    const std::string name = FileUrl::lastPathComponent(path);
    const bool present = documents->exists(path);
    CapabilitySet capabilities;
    RenderSpec render = RenderSpec::icon(
        ImageRef::systemSymbol(std::string(DocumentSource::missingSymbol)), name + " (missing)");
    if (present) {
        capabilities = CapabilitySet(FileItemVerbs::all());
        capabilities.vend(CapabilityKeys::activate,
                          std::function<platform::Task<void>()>(
                              [documents, path] { return openIgnoringAnswer(documents, path); }));
        render = RenderSpec::icon(ImageRef::hostImage(DocumentSource::imageToken(path)), name);
    } else if (platform::plantedFault(missingDocumentKeepsVerbsFault)) {
        // The planted fault: a held document whose file is gone still offers the file verbs.
        capabilities = CapabilitySet(FileItemVerbs::all());
    }
    return SourceItem{DocumentSource::itemID(identity),
                      identity,
                      Placement{std::string(primarySectionAffinity), ItemPlacement::end()},
                      std::move(render),
                      std::move(capabilities),
                      {}};
}

} // namespace

std::shared_ptr<DocumentSource>
DocumentSource::create(std::string id, std::shared_ptr<DocumentService> documents,
                       std::shared_ptr<MembershipReader> membershipReader,
                       std::function<bool()> isEnabled, std::shared_ptr<FileProbe> files) {
    return std::shared_ptr<DocumentSource>(
        new DocumentSource(std::move(id), std::move(documents), std::move(membershipReader),
                           std::move(isEnabled), std::move(files)));
}

DocumentSource::DocumentSource(std::string id, std::shared_ptr<DocumentService> documents,
                               std::shared_ptr<MembershipReader> membershipReader,
                               std::function<bool()> isEnabled, std::shared_ptr<FileProbe> files)
    : id_(std::move(id)), documents_(std::move(documents)),
      membershipReader_(std::move(membershipReader)), isEnabled_(std::move(isEnabled)),
      files_(std::move(files)) {}

platform::Task<std::vector<SourceItem>> DocumentSource::items(std::vector<OrderedItem> order) {
    (void)order;
    platform::assertMainThread("DocumentSource.items");
    std::vector<SourceItem> items;
    if (isEnabled_()) {
        for (const ItemIdentity& identity : composedMembership({}, membershipReader_->current())) {
            if (const std::optional<std::string> held = path(identity)) {
                if (platform::plantedFault(documentSourceDropsMissingFault) &&
                    !documents_->exists(*held)) {
                    continue;
                }
                items.push_back(documentItem(documents_, identity, *held));
            }
        }
    }
    co_return items;
}

platform::Task<std::optional<ItemIdentity>> DocumentSource::pinTarget(DropInfo drop) {
    platform::assertMainThread("DocumentSource.pinTarget");
    std::optional<ItemIdentity> target;
    if (isEnabled_()) {
        for (const std::string& url : drop.files) {
            const std::optional<std::string> dropped = FileUrl::path(url);
            if (dropped && isEligibleDocument(*dropped, *files_)) {
                target = identity(*dropped);
                break;
            }
        }
    }
    co_return target;
}

void DocumentSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("DocumentSource.register");
    registration_.registerIn(registry, shared_from_this());
}

std::optional<std::string> DocumentSource::path(const ItemIdentity& identity) {
    const std::string& token = identity.token;
    if (!token.starts_with(identityPrefix) || token.size() == identityPrefix.size()) {
        return std::nullopt;
    }
    return token.substr(identityPrefix.size());
}

ItemIdentity DocumentSource::identity(std::string_view path) {
    return ItemIdentity{std::string(identityPrefix) + std::string(path)};
}

std::string DocumentSource::itemID(const ItemIdentity& identity) {
    return "item.document." + identity.token;
}

std::string DocumentSource::imageToken(std::string_view path) {
    return std::string(imageTokenPrefix) + std::string(path);
}

bool DocumentSource::isEligibleDocument(const std::string& path, const FileProbe& files) {
    const std::optional<std::string> application = files.applicationIdentifier(path);
    if (application && !application->empty()) {
        return false;
    }
    // A saved link belongs to the link source.
    if (LinkSource::isEligibleLinkFile(path)) {
        return false;
    }
    const std::optional<bool> directory = files.isDirectory(path);
    return !directory || !*directory;
}

} // namespace vorlane
