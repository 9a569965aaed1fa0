// The keys under which the well-known host services are published.
#pragma once

#include <string_view>

namespace vorlane {

struct HostServiceKeys final {
    HostServiceKeys() = delete;

    static constexpr std::string_view bar = "bar";
    static constexpr std::string_view pointer = "pointer";
    // Taken by extensions as a SettingsReader.
    static constexpr std::string_view settings = "settings";
    // Taken by extensions as a MembershipReader.
    static constexpr std::string_view membership = "membership";
    // The bar-material realizers; each extension gets a proxy gated on "materialRealizer".
    static constexpr std::string_view materials = "materials";
    // The window-preview realizers; each extension gets a proxy gated on "previewRealizer".
    static constexpr std::string_view previews = "previews";
    static constexpr std::string_view compaction = "compaction";
    // The item preference store's key lives beside the store (ItemPreferenceStore::serviceKey).
};

} // namespace vorlane
