// JSON forms of the bar's section layout.
#include "Engine/Resolution/SectionModel.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const SectionSpec& value) {
    return nlohmann::json{{"affinity", value.affinity}, {"justify", toJson(value.justify)}};
}

void fromJson(const platform::JsonReader& reader, SectionSpec& out) {
    SectionSpec sectionSpec;
    sectionSpec.affinity = reader.string("affinity");
    sectionSpec.justify = decodeMember<MainAlign>(reader, "justify");
    out = std::move(sectionSpec);
}

nlohmann::json toJson(const SectionModel& value) {
    nlohmann::json sections = nlohmann::json::array();
    for (const auto& sectionSpec : value.sections) {
        sections.push_back(toJson(sectionSpec));
    }
    return nlohmann::json{{"sections", std::move(sections)}, {"intake", value.intake}};
}

void fromJson(const platform::JsonReader& reader, SectionModel& out) {
    SectionModel model;
    model.sections = decodeArray<SectionSpec>(reader.member("sections"));
    model.intake = reader.string("intake");
    out = std::move(model);
}

} // namespace vorlane
