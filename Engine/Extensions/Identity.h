// The host's own identity as the extension system sees it: the code-signing team whose valid
// signature marks an image as the host's, the identifier namespace of its own extensions, and the
// main program's bundle identifier.
#pragma once

#include <string_view>

namespace vorlane {

struct Identity final {
    Identity() = delete;

    // Thirteen upper-case ASCII letters; the same value wherever the host team is compared.
    static constexpr std::string_view hostTeamID = "VORLANEHOSTQA";

    // Built-in extensions, verbs and every other host-owned identifier live under this name and
    // ".".
    static constexpr std::string_view extensionNamespace = "app.vorlane";
    // The same namespace, under the name the command registry and the built-in identifiers use.
    static constexpr std::string_view hostNamespace = extensionNamespace;

    // The main program's bundle identifier, for where the running program reports none of its
    // own.
    static constexpr std::string_view bundleID = "app.vorlane.app";
};

} // namespace vorlane
