// What a damaged JSON document still gives: the values read whole before the damage, a record
// cut in half left out, a number the input ends in left out, and where the damage was met.
#include "Platform/Json/JsonSalvage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

TEST(JsonSalvage, KeepsWhatWasReadWholeAndSaysWhereTheDamageWas) {
    const struct {
        const char* input;
        std::optional<const char*> kept;
        std::optional<JsonCutPath> cut;
    } rows[] = {
        {R"({"a":[1,2],"b":"x"})", R"({"a":[1,2],"b":"x"})", std::nullopt},
        {R"({"a":1}trailing)", R"({"a":1})", std::nullopt},
        {R"({"list":[{"k":1},{"k":)", R"({"list":[{"k":1}]})", JsonCutPath{"list"}},
        {R"({"list":[{"k":1},{"k":2}],"next":{"x":)", R"({"list":[{"k":1},{"k":2}],"next":{}})",
         JsonCutPath{"next"}},
        {R"({"c":{"x":true,"y":{"z":"w")", R"({"c":{"x":true,"y":{"z":"w"}}})",
         JsonCutPath{"c", "y"}},
        // "72" cut to "7": the number may have lost digits, so it is not kept.
        {R"({"a":1,"size":7)", R"({"a":1})", JsonCutPath{}},
        {R"({"list":[1,2,3)", R"({"list":[1,2]})", JsonCutPath{"list"}},
        // Followed by a space, the number was read whole.
        {R"({"a":12 )", R"({"a":12})", JsonCutPath{}},
        // Damage inside: what follows it is gone.
        {R"({"a":1,"b":#,"c":2})", R"({"a":1})", JsonCutPath{}},
        {R"({"a":"cut in the mid)", R"({})", JsonCutPath{}},
        {R"([{"k":1},{"k":[1,)", R"([{"k":1}])", JsonCutPath{}},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        const std::string text = row.input;
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        std::optional<JsonCutPath> cut = JsonCutPath{"unset"};
        const auto kept = salvageJsonPrefix(bytes, &cut);
        if (!row.kept) {
            EXPECT_FALSE(kept);
            continue;
        }
        ASSERT_TRUE(kept);
        EXPECT_EQ(*kept, nlohmann::json::parse(*row.kept));
        EXPECT_EQ(cut, row.cut);
    }
}

} // namespace
} // namespace vorlane::platform
