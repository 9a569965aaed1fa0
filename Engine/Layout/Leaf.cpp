// Flex leaves: hashing by case then payload, and their case-object JSON form.
#include "Engine/Layout/Leaf.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Numbers/Hash.h"

#include <array>
#include <span>
#include <string_view>

namespace vorlane {

namespace {

// In case order.
constexpr std::array<std::string_view, 3> kCaseNames{"image", "label", "liveView"};

} // namespace

std::size_t Leaf::hash() const {
    std::size_t seed = 0;
    platform::hashCombine(seed, case_.index());
    if (const auto* image = as<Image>()) {
        platform::hashCombine(seed, image->image);
        if (image->size) {
            platform::hashCombine(seed, 1);
            // -0.0 == 0.0, so both must hash alike; std::hash<double> tells them apart.
            platform::hashCombine(seed, *image->size);
        } else {
            platform::hashCombine(seed, 0);
        }
    } else if (const auto* label = as<Label>()) {
        platform::hashCombine(seed, label->text);
    } else if (const auto* live = as<LiveView>()) {
        platform::hashCombine(seed, live->factoryKey);
        platform::hashCombine(seed, live->fallback);
    }
    return seed;
}

void fromJson(const platform::JsonReader& reader, Leaf& out) {
    const auto found = reader.readCase("Leaf", std::span<const std::string_view>(kCaseNames));
    switch (found.index) {
    case 0: {
        auto image = decodeMember<ImageRef>(found.payload, "_0");
        out = Leaf::image(std::move(image), found.payload.optionalNumber("size"));
        break;
    }
    case 1:
        out = Leaf::label(found.payload.string("_0"));
        break;
    default: {
        std::string factoryKey = found.payload.string("factoryKey");
        out = Leaf::liveView(std::move(factoryKey),
                             decodeMember<RenderAttributes>(found.payload, "fallback"));
        break;
    }
    }
}

} // namespace vorlane
