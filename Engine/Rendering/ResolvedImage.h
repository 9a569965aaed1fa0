// An image in the form an item view draws: a named image asset, a system symbol, or pixels the
// host keeps under a handle.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

// Names pixels that the host keeps.
struct ResolvedImageHandle {
    std::string id;

    bool operator==(const ResolvedImageHandle&) const = default;
    std::size_t hash() const { return std::hash<std::string>{}(id); }
};

class ResolvedImage {
public:
    struct Asset {
        std::string name;
        bool operator==(const Asset&) const = default;
    };
    struct SystemSymbol {
        std::string name;
        bool operator==(const SystemSymbol&) const = default;
    };
    struct HostPixels {
        ResolvedImageHandle handle;
        bool operator==(const HostPixels&) const = default;
    };

    // The cases in declaration order; the index is what hashing feeds in first.
    using Case = std::variant<Asset, SystemSymbol, HostPixels>;

    static ResolvedImage asset(std::string name) { return ResolvedImage(Asset{std::move(name)}); }
    static ResolvedImage systemSymbol(std::string name) {
        return ResolvedImage(SystemSymbol{std::move(name)});
    }
    static ResolvedImage hostPixels(ResolvedImageHandle handle) {
        return ResolvedImage(HostPixels{std::move(handle)});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    // Same case and equal payload.
    bool operator==(const ResolvedImage&) const = default;
    // The case index, then the payload text (a handle's id).
    std::size_t hash() const;

private:
    explicit ResolvedImage(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane

template <> struct std::hash<vorlane::ResolvedImageHandle> {
    std::size_t operator()(const vorlane::ResolvedImageHandle& value) const { return value.hash(); }
};

template <> struct std::hash<vorlane::ResolvedImage> {
    std::size_t operator()(const vorlane::ResolvedImage& value) const { return value.hash(); }
};
