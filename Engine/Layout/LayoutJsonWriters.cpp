// The JSON writers of the layout records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"
#include "Engine/Layout/CompactionPipeline.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/FlexPadding.h"
#include "Engine/Layout/Leaf.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <cstddef>

namespace vorlane {

nlohmann::json toJson(const CompactionPipelineEntry& value) {
    return nlohmann::json{{"strategyID", value.strategyID}, {"enabled", value.enabled}};
}

nlohmann::json toJson(const CompactionPipeline& value) {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : value.entries) {
        entries.push_back(toJson(entry));
    }
    return nlohmann::json{{"entries", std::move(entries)}};
}

nlohmann::json toJson(const FlexContent& value) {
    if (const auto* box = value.as<FlexBox>()) {
        return encodeMember("box", [&] {
            return platform::caseObject0("box", encodeMember("_0", [&] { return toJson(*box); }));
        });
    }
    return encodeMember("leaf", [&] {
        return platform::caseObject0("leaf",
                                     encodeMember("_0", [&] { return toJson(*value.as<Leaf>()); }));
    });
}

nlohmann::json toJson(const FlexChild& value) {
    nlohmann::json object = nlohmann::json::object();
    object["grow"] = platform::finiteMember(value.grow, "grow");
    object["content"] = encodeMember("content", [&] { return toJson(value.content); });
    return object;
}

nlohmann::json toJson(const FlexBox& value) {
    nlohmann::json object = nlohmann::json::object();
    object["direction"] = toJson(value.direction);
    object["gap"] = platform::finiteMember(value.gap, "gap");
    object["padding"] = encodeMember("padding", [&] { return toJson(value.padding); });
    object["align"] = toJson(value.align);
    object["justify"] = toJson(value.justify);
    object["children"] = encodeMember("children", [&] {
        nlohmann::json children = nlohmann::json::array();
        for (std::size_t index = 0; index < value.children.size(); ++index) {
            children.push_back(encodeNested(platform::CodingPathComponent::index(index),
                                            [&] { return toJson(value.children[index]); }));
        }
        return children;
    });
    return object;
}

nlohmann::json toJson(const FlexPadding& value) {
    return nlohmann::json{
        {"leadingMain", platform::finiteMember(value.leadingMain, "leadingMain")},
        {"trailingMain", platform::finiteMember(value.trailingMain, "trailingMain")},
        {"leadingCross", platform::finiteMember(value.leadingCross, "leadingCross")},
        {"trailingCross", platform::finiteMember(value.trailingCross, "trailingCross")}};
}

nlohmann::json toJson(const Leaf& value) {
    if (const auto* image = value.as<Leaf::Image>()) {
        return encodeMember("image", [&] {
            nlohmann::json payload = nlohmann::json::object();
            payload["_0"] = toJson(image->image);
            if (image->size) {
                payload["size"] = platform::finiteDouble(
                    *image->size, {platform::CodingPathComponent::key("size")});
            }
            return platform::caseObject("image", std::move(payload));
        });
    }
    if (const auto* label = value.as<Leaf::Label>()) {
        return platform::caseObject0("label", label->text);
    }
    const auto& live = *value.as<Leaf::LiveView>();
    return encodeMember("liveView", [&] {
        nlohmann::json payload = nlohmann::json::object();
        payload["factoryKey"] = live.factoryKey;
        payload["fallback"] = encodeMember("fallback", [&] { return toJson(live.fallback); });
        return platform::caseObject("liveView", std::move(payload));
    });
}

} // namespace vorlane
