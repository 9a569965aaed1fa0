// The one table of the keys under which the host publishes its services to extensions, and the
// order in which the bar's catalogue lists them. Every publisher and every lookup names a key
// from here.
#pragma once

#include <array>
#include <string_view>

namespace vorlane {

struct HostServiceKeys final {
    HostServiceKeys() = delete;

    // A WindowService.
    static constexpr std::string_view windows = "windows";
    // A SpaceService.
    static constexpr std::string_view spaces = "spaces";
    // An AppService.
    static constexpr std::string_view apps = "apps";
    // The bar-material realizers; each extension gets a proxy gated on "materialRealizer".
    static constexpr std::string_view materials = "materials";
    // The window-preview realizers; each extension gets a proxy gated on "previewRealizer".
    static constexpr std::string_view previews = "previews";
    // A WindowCloser.
    static constexpr std::string_view windowCloser = "window-closer";
    // A TrashService.
    static constexpr std::string_view trashService = "trash-service";
    // The document service, looked up by the document source extension.
    static constexpr std::string_view documentService = "document-service";
    // A FolderService.
    static constexpr std::string_view folderService = "folder-service";
    // A LinkService.
    static constexpr std::string_view linkService = "link-service";
    // A VolumeService.
    static constexpr std::string_view volumeService = "volume-service";
    // A VolumeEjecter.
    static constexpr std::string_view volumeEjecter = "volume-ejecter";
    // A NotificationBadgeService.
    static constexpr std::string_view notificationBadges = "notification-badges";
    // A BrowserProfileService.
    static constexpr std::string_view browserProfiles = "browser-profiles";
    // A LaunchingService.
    static constexpr std::string_view launching = "launching";
    // An UnresponsivenessService.
    static constexpr std::string_view unresponsiveness = "unresponsiveness";
    // Taken by extensions as a MembershipReader: the launcher source's membership.
    static constexpr std::string_view membership = "membership";
    // Membership readers of the document, folder and link sources.
    static constexpr std::string_view documentMembership = "document-membership";
    static constexpr std::string_view folderMembership = "folder-membership";
    static constexpr std::string_view linkMembership = "link-membership";
    // The ItemPreferenceStore.
    static constexpr std::string_view itemPreferences = "item-preferences";
    // The bar's one ExistenceOracle.
    static constexpr std::string_view existenceOracle = "existence-oracle";
    // The bar's one UserGroupStore.
    static constexpr std::string_view userGroupStore = "user-group-store";
    static constexpr std::string_view bar = "bar";

    // Published by extensions of their own, not by the bar's catalogue.
    static constexpr std::string_view compaction = "compaction";
    // A StatusItemService.
    static constexpr std::string_view statusItems = "status-items";
    // Not published on this platform; an extension that asks finds none.
    static constexpr std::string_view pointer = "pointer";
    // Taken by extensions as a SettingsReader.
    static constexpr std::string_view settings = "settings";

    // Every key the bar's catalogue publishes, in the catalogue's order.
    static constexpr std::array<std::string_view, 24> catalogue{windows,
                                                                spaces,
                                                                apps,
                                                                materials,
                                                                previews,
                                                                windowCloser,
                                                                trashService,
                                                                documentService,
                                                                folderService,
                                                                linkService,
                                                                volumeService,
                                                                volumeEjecter,
                                                                notificationBadges,
                                                                browserProfiles,
                                                                launching,
                                                                unresponsiveness,
                                                                membership,
                                                                documentMembership,
                                                                folderMembership,
                                                                linkMembership,
                                                                itemPreferences,
                                                                existenceOracle,
                                                                userGroupStore,
                                                                bar};
};

} // namespace vorlane
