// The keys under which the host publishes the services that item sources, the grouping chain and
// the composition producer look up.
#pragma once

#include <string_view>

namespace vorlane {

struct SourceServiceKeys final {
    SourceServiceKeys() = delete;

    // A WindowService.
    static constexpr std::string_view windows = "windows";
    // A SpaceService.
    static constexpr std::string_view spaces = "spaces";
    // An AppService.
    static constexpr std::string_view apps = "apps";
    // The bar's one ExistenceOracle.
    static constexpr std::string_view existenceOracle = "existence-oracle";
    // The bar's one UserGroupStore.
    static constexpr std::string_view userGroupStore = "user-group-store";
    // The document service, looked up by the document source extension.
    static constexpr std::string_view documentService = "document-service";
    // A membership reader of the membership store for the document source.
    static constexpr std::string_view documentMembership = "document-membership";
};

} // namespace vorlane
