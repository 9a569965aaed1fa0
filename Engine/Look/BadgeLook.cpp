// The one table of badge looks and their texts.
#include "Engine/Look/BadgeLook.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

const platform::RawTextTable<BadgeLook>& table() {
    static const platform::RawTextTable<BadgeLook> looks("BadgeLook",
                                                         {
                                                             {BadgeLook::value, "value"},
                                                             {BadgeLook::dot, "dot"},
                                                             {BadgeLook::picture, "picture"},
                                                         });
    return looks;
}

} // namespace

const std::string& toString(BadgeLook look) {
    return table().toString(look);
}

std::optional<BadgeLook> parseBadgeLook(std::string_view text) {
    return table().parse(text);
}

const std::vector<BadgeLook>& allBadgeLooks() {
    static const std::vector<BadgeLook> looks{BadgeLook::value, BadgeLook::dot, BadgeLook::picture};
    return looks;
}

void fromJson(const platform::JsonReader& reader, BadgeLook& out) {
    out = table().read(reader);
}

} // namespace vorlane
