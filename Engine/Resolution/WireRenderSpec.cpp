// Wire render specifications: hashing by case then payload, and their case-object JSON form.
#include "Engine/Resolution/WireRenderSpec.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

#include <array>
#include <span>
#include <string_view>
#include <type_traits>

namespace vorlane {

namespace {

// In case order.
constexpr std::array<std::string_view, 3> kCaseNames{"icon", "composed", "box"};

} // namespace

std::size_t WireRenderSpec::hash() const {
    std::size_t seed = 0;
    platform::hashCombine(seed, case_.index());
    visit([&seed](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, Icon>) {
            platform::hashCombine(seed, c.image);
            platform::hashCombine(seed, c.title.has_value());
            if (c.title) {
                platform::hashCombine(seed, *c.title);
            }
        } else if constexpr (std::is_same_v<C, Composed>) {
            platform::hashCombine(seed, c.attributes);
        } else {
            platform::hashCombine(seed, c.box);
        }
    });
    return seed;
}

nlohmann::json toJson(const WireRenderSpec& value) {
    const std::string_view name = kCaseNames.at(value.get().index());
    return encodeMember(std::string(name), [&] {
        nlohmann::json payload = nlohmann::json::object();
        value.visit([&payload](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, WireRenderSpec::Icon>) {
                payload["_0"] = toJson(c.image);
                if (c.title) {
                    payload["title"] = *c.title;
                }
            } else if constexpr (std::is_same_v<C, WireRenderSpec::Composed>) {
                payload["_0"] = encodeMember("_0", [&] { return toJson(c.attributes); });
            } else {
                payload["_0"] = encodeMember("_0", [&] { return toJson(c.box); });
            }
        });
        return platform::caseObject(name, std::move(payload));
    });
}

void fromJson(const platform::JsonReader& reader, WireRenderSpec& out) {
    const auto found =
        reader.readCase("WireRenderSpec", std::span<const std::string_view>(kCaseNames));
    const auto& payload = found.payload;
    switch (found.index) {
    case 0: {
        auto image = decodeMember<ImageRef>(payload, "_0");
        out = WireRenderSpec::icon(std::move(image), payload.optionalString("title"));
        break;
    }
    case 1:
        out = WireRenderSpec::composed(decodeMember<RenderAttributes>(payload, "_0"));
        break;
    default:
        out = WireRenderSpec::box(decodeMember<FlexBox>(payload, "_0"));
        break;
    }
}

} // namespace vorlane
