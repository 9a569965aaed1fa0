// Whether a lockfile lists every extension a configuration depends on, and if not, the first
// one it lacks.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/Lockfile.h"

#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class ConfigIntegrity {
public:
    struct MissingID {
        std::string id;
        bool operator==(const MissingID&) const = default;
    };
    struct Ok {
        bool operator==(const Ok&) const = default;
    };
    using Case = std::variant<MissingID, Ok>;

    static ConfigIntegrity missingID(std::string id) {
        return ConfigIntegrity(MissingID{std::move(id)});
    }
    static ConfigIntegrity ok() { return ConfigIntegrity(Ok{}); }

    // Walks the snapshot's referenced identifiers in order (strategies before sources) and
    // answers the first that the lockfile does not list; identifiers compare as exact texts.
    // Versions, sources and trust classes play no part, and neither do extension settings.
    static ConfigIntegrity check(const ConfigSnapshot& snapshot, const Lockfile& lockfile);

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    bool operator==(const ConfigIntegrity&) const = default;

private:
    explicit ConfigIntegrity(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane
