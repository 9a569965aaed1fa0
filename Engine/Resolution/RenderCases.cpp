// Hashing and JSON payloads of the kinds of look.
#include "Engine/Resolution/RenderCases.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Numbers/Hash.h"

namespace vorlane::RenderCase {

void hashPayload(std::size_t& seed, const Icon& value) {
    platform::hashCombine(seed, value.image);
    platform::hashCombine(seed, value.title.has_value());
    if (value.title) {
        platform::hashCombine(seed, *value.title);
    }
}

void hashPayload(std::size_t& seed, const Composed& value) {
    platform::hashCombine(seed, value.attributes);
}

void hashPayload(std::size_t& seed, const LiveView& value) {
    platform::hashCombine(seed, value.factoryKey);
    platform::hashCombine(seed, value.fallback);
}

void hashPayload(std::size_t& seed, const Box& value) {
    platform::hashCombine(seed, value.box);
}

void readPayload(const platform::JsonReader& payload, Icon& out) {
    auto image = decodeMember<ImageRef>(payload, "_0");
    out = Icon{std::move(image), payload.optionalString("title")};
}

void readPayload(const platform::JsonReader& payload, Composed& out) {
    out = Composed{decodeMember<RenderAttributes>(payload, "_0")};
}

void readPayload(const platform::JsonReader& payload, LiveView& out) {
    std::string factoryKey = payload.string("factoryKey");
    out = LiveView{std::move(factoryKey), decodeMember<RenderAttributes>(payload, "fallback")};
}

void readPayload(const platform::JsonReader& payload, Box& out) {
    out = Box{decodeMember<FlexBox>(payload, "_0")};
}

} // namespace vorlane::RenderCase
