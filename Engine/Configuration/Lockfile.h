// The list of extensions a configuration was written with (identifier, version, origin and
// trust class), carried beside the configuration in every stored and shared file.
#pragma once

#include "Engine/Model/SemanticVersion.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// Where an extension came from.
class ExtensionSource {
public:
    struct Store {
        std::string storeID;
        bool operator==(const Store&) const = default;
    };
    struct Url {
        std::string address;
        bool operator==(const Url&) const = default;
    };
    struct Bundled {
        bool operator==(const Bundled&) const = default;
    };
    using Case = std::variant<Store, Url, Bundled>;

    // Bundled: the source of every extension the system records itself.
    ExtensionSource() : case_(Bundled{}) {}

    static ExtensionSource store(std::string storeID) {
        return ExtensionSource(Store{std::move(storeID)});
    }
    static ExtensionSource url(std::string address) {
        return ExtensionSource(Url{std::move(address)});
    }
    static ExtensionSource bundled() { return ExtensionSource(Bundled{}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case, and equal texts for store and url: a store and a url of one text differ.
    bool operator==(const ExtensionSource&) const = default;

private:
    explicit ExtensionSource(Case value) : case_(std::move(value)) {}

    Case case_;
};

// {"bundled":{}}, {"store":{"storeID":"…"}} or {"url":{"_0":"…"}}.
nlohmann::json toJson(const ExtensionSource& value);
// Exactly one of the three case members (others are ignored), holding an object.
void fromJson(const platform::JsonReader& reader, ExtensionSource& out);

struct LockfileEntry {
    std::string id;
    SemanticVersion version;
    ExtensionSource source;
    // The trust class as its letter; recorded and compared, not interpreted here.
    std::string trustClass;

    bool operator==(const LockfileEntry&) const = default;
};

// All four members are required and always written.
nlohmann::json toJson(const LockfileEntry& value);
void fromJson(const platform::JsonReader& reader, LockfileEntry& out);

struct Lockfile {
    // In the order written; duplicate identifiers are kept (the import refuses them).
    std::vector<LockfileEntry> extensions;

    bool operator==(const Lockfile&) const = default;

    // The identifiers of all entries, duplicates collapsed.
    std::unordered_set<std::string> ids() const;
};

// {"extensions":[…]}; the member is required (an empty array is fine) and always written.
nlohmann::json toJson(const Lockfile& value);
void fromJson(const platform::JsonReader& reader, Lockfile& out);

} // namespace vorlane
