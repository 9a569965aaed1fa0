// The extensions this build provides, all at one version: the palette a stored or shared
// configuration's lockfile is checked against, and whether a whole lockfile can be provided.
#pragma once

#include "Engine/Configuration/Lockfile.h"
#include "Engine/Configuration/VersionPalette.h"
#include "Engine/Model/SemanticVersion.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class BundledPalette final : public VersionPalette {
public:
    static constexpr SemanticVersion bundledVersion{1, 0, 0};

    // The identifiers of the built-in extensions, built once.
    static const std::set<std::string>& bundledIDs();

    // bundledVersion for a built-in identifier (compared exactly, letter case included);
    // nothing for any other.
    std::optional<SemanticVersion> obtainedVersion(const std::string& extensionID) const override;
};

// Whether every extension of a lockfile can be provided, or the first that cannot.
class LockfileResolution {
public:
    struct Resolved {
        bool operator==(const Resolved&) const = default;
    };
    struct Unresolvable {
        std::string extensionID;
        bool operator==(const Unresolvable&) const = default;
    };
    using Case = std::variant<Resolved, Unresolvable>;

    static LockfileResolution resolved() { return LockfileResolution(Resolved{}); }
    static LockfileResolution unresolvable(std::string extensionID) {
        return LockfileResolution(Unresolvable{std::move(extensionID)});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const LockfileResolution&) const = default;

private:
    explicit LockfileResolution(Case value) : case_(std::move(value)) {}
    Case case_;
};

// Walks the entries in order: the first whose source is not bundled, or whose identifier is not
// built in, is the unresolvable one. Pinned versions and trust classes play no part (drift is the
// importer's question). An empty lockfile is resolved.
LockfileResolution resolveLockfile(const Lockfile& lockfile, const BundledPalette& palette);

} // namespace vorlane
