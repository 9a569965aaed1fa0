// Group flavours and their texts.
#include "Sources/Grouping/GroupFlavour.h"

#include "Platform/Json/RawTextTable.h"

#include <nlohmann/json.hpp>

namespace vorlane {

namespace {

const platform::RawTextTable<GroupFlavour>& table() {
    static const platform::RawTextTable<GroupFlavour> instance(
        "GroupFlavour", {{GroupFlavour::singleIcon, "singleIcon"},
                         {GroupFlavour::overlap, "overlap"},
                         {GroupFlavour::memberStrip, "memberStrip"}});
    return instance;
}

} // namespace

const std::string& toString(GroupFlavour value) {
    return table().toString(value);
}

std::optional<GroupFlavour> parseGroupFlavour(std::string_view text) {
    return table().parse(text);
}

const std::vector<GroupFlavour>& allGroupFlavours() {
    static const std::vector<GroupFlavour> cases{GroupFlavour::singleIcon, GroupFlavour::overlap,
                                                 GroupFlavour::memberStrip};
    return cases;
}

nlohmann::json toJson(GroupFlavour value) {
    return table().toJson(value);
}

void fromJson(const platform::JsonReader& reader, GroupFlavour& out) {
    out = table().read(reader);
}

} // namespace vorlane
