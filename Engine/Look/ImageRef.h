// A reference to an image: a named resource, a system symbol, a host-supplied image or an image
// file known by its content hash. Payload texts are kept exactly as given.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class ImageRef {
public:
    struct Asset {
        std::string name;
        bool operator==(const Asset&) const = default;
    };
    struct SystemSymbol {
        std::string name;
        bool operator==(const SystemSymbol&) const = default;
    };
    struct HostImage {
        std::string token;
        bool operator==(const HostImage&) const = default;
    };
    struct File {
        std::string hash;
        bool operator==(const File&) const = default;
    };

    // The cases in declaration order; the index is what hashing feeds in first.
    using Case = std::variant<Asset, SystemSymbol, HostImage, File>;

    ImageRef() : case_(Asset{}) {}

    static ImageRef asset(std::string name) { return ImageRef(Asset{std::move(name)}); }
    static ImageRef systemSymbol(std::string name) {
        return ImageRef(SystemSymbol{std::move(name)});
    }
    static ImageRef hostImage(std::string token) { return ImageRef(HostImage{std::move(token)}); }
    static ImageRef file(std::string hash) { return ImageRef(File{std::move(hash)}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // The payload text of whichever case this is.
    const std::string& text() const;

    // Same case and equal text.
    bool operator==(const ImageRef&) const = default;
    std::size_t hash() const;

private:
    explicit ImageRef(Case value) : case_(std::move(value)) {}

    Case case_;
};

// {"asset":{"_0":..}}, {"systemSymbol":{"_0":..}}, {"hostImage":{"token":..}},
// {"file":{"hash":..}}. Reading needs exactly one case member (others do not count), else
// typeMismatch on ImageRef "Invalid number of keys found, expected one.".
nlohmann::json toJson(const ImageRef& value);
void fromJson(const platform::JsonReader& reader, ImageRef& out);

} // namespace vorlane

template <> struct std::hash<vorlane::ImageRef> {
    std::size_t operator()(const vorlane::ImageRef& value) const { return value.hash(); }
};
