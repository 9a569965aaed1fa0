// The JSON writers of the resolution records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"
#include "Engine/Resolution/CapabilityInvocation.h"
#include "Engine/Resolution/CapabilitySet.h"
#include "Engine/Resolution/ChildPlacement.h"
#include "Engine/Resolution/DropInfo.h"
#include "Engine/Resolution/DroppedItemRef.h"
#include "Engine/Resolution/InvocationBytes.h"
#include "Engine/Resolution/InvocationResult.h"
#include "Engine/Resolution/ItemLook.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/MembershipOverride.h"
#include "Engine/Resolution/NoArgs.h"
#include "Engine/Resolution/NoResult.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/OverrideEntry.h"
#include "Engine/Resolution/Placement.h"
#include "Engine/Resolution/RenderCases.h"
#include "Engine/Resolution/ResolvedSlot.h"
#include "Engine/Resolution/SectionModel.h"
#include "Engine/Resolution/ServiceInvocation.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Resolution/WireDecorationResult.h"
#include "Engine/Resolution/WireItemLook.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Json/EncodingError.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace vorlane {

namespace {

nlohmann::json urlArray(const std::vector<std::string>& urls, const char* key) {
    nlohmann::json array = nlohmann::json::array();
    for (std::size_t i = 0; i < urls.size(); ++i) {
        if (!isAbsoluteUrl(urls[i])) {
            throw platform::EncodingError::invalidValue(
                {platform::CodingPathComponent::key(key), platform::CodingPathComponent::index(i)},
                "Not an absolute URL: " + urls[i]);
        }
        array.push_back(urls[i]);
    }
    return array;
}

// In case order.
constexpr std::array<std::string_view, 4> kRenderSpecCases{"icon", "composed", "liveView", "box"};

template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };

template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

// In case order.
constexpr std::array<std::string_view, 3> kWireRenderSpecCases{"icon", "composed", "box"};

} // namespace

nlohmann::json toJson(const CapabilityInvocation& value) {
    nlohmann::json object{{"key", value.key},
                          {"argumentData", platform::base64Encode(value.argumentData)}};
    if (value.identity) {
        object["identity"] = toJson(*value.identity);
    }
    return object;
}

nlohmann::json toJson(const CapabilitySet& value) {
    return nlohmann::json{{"keys", textSetToJson(value.keys())}};
}

nlohmann::json toJson(const ChildPlacement& value) {
    return nlohmann::json{{"child", toJson(value.child)}, {"placement", toJson(value.placement)}};
}

nlohmann::json toJson(const DropInfo& value) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : value.items) {
        items.push_back(toJson(item));
    }
    return nlohmann::json{{"files", urlArray(value.files, "files")},
                          {"items", std::move(items)},
                          {"urls", urlArray(value.urls, "urls")}};
}

nlohmann::json toJson(const DroppedItemRef& value) {
    return nlohmann::json{{"sourceID", value.sourceID}, {"identity", toJson(value.identity)}};
}

nlohmann::json invocationResultJson(const std::vector<std::uint8_t>* valueBytes,
                                    const std::string* failureText) {
    if (valueBytes) {
        return platform::caseObject0("value", platform::base64Encode(*valueBytes));
    }
    if (failureText) {
        return platform::caseObject0("failure", *failureText);
    }
    return platform::emptyCase("absent");
}

nlohmann::json toJson(const RenderSpec& value) {
    return RenderCase::caseJson(value.get(), kRenderSpecCases);
}

void fromJson(const platform::JsonReader& reader, RenderSpec& out) {
    out = RenderSpec(
        RenderCase::readCaseJson<RenderSpec::Case>(reader, "RenderSpec", kRenderSpecCases));
}

// namespace

nlohmann::json toJson(const ItemPlacement& value) {
    return value.visit(Overloaded{
        [](const ItemPlacement::Index& c) {
            return nlohmann::json{{"index", c.position}};
        },
        [](const ItemPlacement::After& c) {
            return nlohmann::json{{"after", toJson(c.identity)}};
        },
        [](const ItemPlacement::Before& c) {
            return nlohmann::json{{"before", toJson(c.identity)}};
        },
        [](const ItemPlacement::Pinned& c) {
            return nlohmann::json{{"pinned", c.ordinal}};
        },
        [](const ItemPlacement::Start&) { return nlohmann::json("start"); },
        [](const ItemPlacement::End&) { return nlohmann::json("end"); },
    });
}

nlohmann::json toJson(const MembershipOverride& value) {
    nlohmann::json added = nlohmann::json::array();
    for (const auto& identity : value.added) {
        added.push_back(toJson(identity));
    }
    nlohmann::json removed = nlohmann::json::array();
    for (const auto& identity : sortedRemoved(value)) {
        removed.push_back(toJson(identity));
    }
    return nlohmann::json{{"added", std::move(added)}, {"removed", std::move(removed)}};
}

nlohmann::json toJson(const NoArgs&) {
    return nlohmann::json::object();
}

nlohmann::json toJson(const NoResult&) {
    return nlohmann::json::object();
}

nlohmann::json toJson(const OrderedItem& value) {
    return nlohmann::json{{"id", value.id},
                          {"identity", toJson(value.identity)},
                          {"section", value.section},
                          {"traits", textSetToJson(value.traits)}};
}

nlohmann::json toJson(const OverrideEntry& value) {
    return nlohmann::json{{"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"context", toJson(value.context)},
                          {"placement", toJson(value.placement)}};
}

nlohmann::json toJson(const Placement& value) {
    return nlohmann::json{{"section", value.section}, {"placement", toJson(value.placement)}};
}

namespace RenderCase {

nlohmann::json payloadJson(const Icon& value) {
    nlohmann::json payload = nlohmann::json::object();
    payload["_0"] = toJson(value.image);
    if (value.title) {
        payload["title"] = *value.title;
    }
    return payload;
}

} // namespace RenderCase

namespace RenderCase {

nlohmann::json payloadJson(const Composed& value) {
    return nlohmann::json{{"_0", encodeMember("_0", [&] { return toJson(value.attributes); })}};
}

} // namespace RenderCase

namespace RenderCase {

nlohmann::json payloadJson(const LiveView& value) {
    return nlohmann::json{
        {"factoryKey", value.factoryKey},
        {"fallback", encodeMember("fallback", [&] { return toJson(value.fallback); })}};
}

} // namespace RenderCase

namespace RenderCase {

nlohmann::json payloadJson(const Box& value) {
    return nlohmann::json{{"_0", encodeMember("_0", [&] { return toJson(value.box); })}};
}

} // namespace RenderCase

nlohmann::json toJson(const ResolvedSlot& value) {
    return nlohmann::json{
        {"id", value.id}, {"section", value.section}, {"position", value.position}};
}

nlohmann::json toJson(const SectionSpec& value) {
    return nlohmann::json{{"affinity", value.affinity}, {"justify", toJson(value.justify)}};
}

nlohmann::json toJson(const SectionModel& value) {
    nlohmann::json sections = nlohmann::json::array();
    for (const auto& sectionSpec : value.sections) {
        sections.push_back(toJson(sectionSpec));
    }
    return nlohmann::json{{"sections", std::move(sections)}, {"intake", value.intake}};
}

nlohmann::json toJson(const ServiceInvocation& value) {
    return nlohmann::json{{"serviceKey", value.serviceKey},
                          {"methodKey", value.methodKey},
                          {"argumentData", platform::base64Encode(value.argumentData)}};
}

nlohmann::json toJson(const SourceItem& value) {
    return nlohmann::json{{"id", value.id},
                          {"identity", toJson(value.identity)},
                          {"placement", toJson(value.placement)},
                          {"render", toJson(value.render)},
                          {"capabilities", toJson(value.capabilities)},
                          {"traits", textSetToJson(value.traits)}};
}

nlohmann::json toJson(const WireDecorationResult& value) {
    return nlohmann::json{
        {"attributes", encodeMember("attributes", [&] { return toJson(value.attributes); })},
        {"traits", textSetToJson(value.traits)}};
}

nlohmann::json toJson(const WireRenderSpec& value) {
    return RenderCase::caseJson(value.get(), kWireRenderSpecCases);
}

void fromJson(const platform::JsonReader& reader, WireRenderSpec& out) {
    out = WireRenderSpec(RenderCase::readCaseJson<WireRenderSpec::Case>(reader, "WireRenderSpec",
                                                                        kWireRenderSpecCases));
}

nlohmann::json toJson(const WireSourceItem& value) {
    return nlohmann::json{{"id", value.id},
                          {"identity", toJson(value.identity)},
                          {"placement", toJson(value.placement)},
                          {"capabilityKeys", textSetToJson(value.capabilityKeys)},
                          {"render", encodeMember("render", [&] { return toJson(value.render); })},
                          {"traits", textSetToJson(value.traits)}};
}

} // namespace vorlane
