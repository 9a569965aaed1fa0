// The placement hint's JSON form: bare strings for the two ends, single-key objects for the
// cases with a payload.
#include "Engine/Resolution/ItemPlacement.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>

namespace vorlane {

namespace {

// Each name here needs its own branch in fromJson, whose last else takes whatever remains as
// "before".
constexpr std::array<std::string_view, 4> kPayloadCases{"index", "pinned", "after", "before"};

}

void fromJson(const platform::JsonReader& reader, ItemPlacement& out) {
    if (reader.json().is_string()) {
        const std::string text = reader.asString();
        if (text == "start") {
            out = ItemPlacement::start();
            return;
        }
        if (text == "end") {
            out = ItemPlacement::end();
            return;
        }
        throw reader.dataCorruptedError("unknown no-payload placement " + text);
    }

    reader.asObject();
    std::string_view found;
    int count = 0;
    // Counting every match, rather than stopping at the first, is what exposes an ambiguous
    // object: {"index": 3, "pinned": 1} gives 2 and is refused, while {"index": 3, "note": 1}
    // gives 1 and reads as index 3.
    for (const auto name : kPayloadCases) {
        if (reader.has(name)) {
            found = name;
            ++count;
        }
    }
    if (count != 1) {
        throw reader.dataCorruptedError("a payload placement is a single-key object");
    }
    if (found == "index") {
        out = ItemPlacement::index(reader.int64(found));
    } else if (found == "pinned") {
        out = ItemPlacement::pinned(reader.int64(found));
    } else if (found == "after") {
        out = ItemPlacement::after(decodeMember<ItemIdentity>(reader, found));
    } else {
        // Only "before" can arrive here: the count check has already ruled out an empty found.
        out = ItemPlacement::before(decodeMember<ItemIdentity>(reader, found));
    }
}

} // namespace vorlane
