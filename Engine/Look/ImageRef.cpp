// Image references: their payload text, hashing by case then text, and the case-object form
// whose payload label differs per case.
#include "Engine/Look/ImageRef.h"

#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace vorlane {

namespace {

struct CaseForm {
    std::string_view name;
    std::string_view payloadLabel;
};

// In case order.
constexpr std::array<CaseForm, 4> kCases{{
    {"asset", "_0"},
    {"systemSymbol", "_0"},
    {"hostImage", "token"},
    {"file", "hash"},
}};

constexpr std::array<std::string_view, 4> kCaseNames{"asset", "systemSymbol", "hostImage", "file"};

} // namespace

const std::string& ImageRef::text() const {
    return visit([](const auto& c) -> const std::string& {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, HostImage>) {
            return c.token;
        } else if constexpr (std::is_same_v<C, File>) {
            return c.hash;
        } else {
            return c.name;
        }
    });
}

std::size_t ImageRef::hash() const {
    return platform::hashValues(case_.index(), text());
}

nlohmann::json toJson(const ImageRef& value) {
    const CaseForm& form = kCases.at(value.value().index());
    return platform::caseObject(form.name,
                                nlohmann::json{{std::string(form.payloadLabel), value.text()}});
}

void fromJson(const platform::JsonReader& reader, ImageRef& out) {
    const auto found = reader.readCase("ImageRef", std::span<const std::string_view>(kCaseNames));
    std::string text = found.payload.string(kCases.at(found.index).payloadLabel);
    switch (found.index) {
    case 0:
        out = ImageRef::asset(std::move(text));
        break;
    case 1:
        out = ImageRef::systemSymbol(std::move(text));
        break;
    case 2:
        out = ImageRef::hostImage(std::move(text));
        break;
    default:
        out = ImageRef::file(std::move(text));
        break;
    }
}

} // namespace vorlane
