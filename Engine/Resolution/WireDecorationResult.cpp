// Decoration results of the runner: equality and the JSON form.
#include "Engine/Resolution/WireDecorationResult.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

bool WireDecorationResult::operator==(const WireDecorationResult& other) const {
    return attributes == other.attributes && textSetsEqual(traits, other.traits);
}

void fromJson(const platform::JsonReader& reader, WireDecorationResult& out) {
    WireDecorationResult result{decodeMember<RenderAttributes>(reader, "attributes"),
                                readTextSet(reader.member("traits"))};
    out = std::move(result);
}

} // namespace vorlane
