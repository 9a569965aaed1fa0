// The host's own identity as the extension system sees it: the code-signing team whose valid
// signature marks an image as the host's, and the identifier namespace of its own extensions.
#pragma once

#include <string_view>

namespace vorlane {

struct Identity final {
    Identity() = delete;

    // Thirteen upper-case ASCII letters; the same value wherever the host team is compared.
    static constexpr std::string_view hostTeamID = "VORLANEHOSTQA";

    // Built-in extensions and every command identifier live under this name and ".".
    static constexpr std::string_view hostNamespace = "app.vorlane";
};

} // namespace vorlane
