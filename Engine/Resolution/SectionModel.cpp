// JSON forms of the bar's section layout.
#include "Engine/Resolution/SectionModel.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, SectionSpec& out) {
    SectionSpec sectionSpec;
    sectionSpec.affinity = reader.string("affinity");
    sectionSpec.justify = decodeMember<MainAlign>(reader, "justify");
    out = std::move(sectionSpec);
}

void fromJson(const platform::JsonReader& reader, SectionModel& out) {
    SectionModel model;
    model.sections = decodeArray<SectionSpec>(reader.member("sections"));
    model.intake = reader.string("intake");
    out = std::move(model);
}

} // namespace vorlane
