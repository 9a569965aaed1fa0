// A property list's top-level string: the asked key only, the last of a repeated key, nothing for
// a value of another kind, a nested key, another shape or a passed limit.
#include "Platform/Text/PropertyList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>";
}

struct Case {
    const char* name;
    std::string xml;
    std::optional<std::string> expected;
};

TEST(PropertyList, ReadsTheAskedKeyOfTheTopLevelDictionaryOnly) {
    const std::vector<Case> cases = {
        {"the key among others",
         plist("<dict><key>Title</key><string>Home</string><key>Name</key><string>Desk</string>"
               "<key>Count</key><integer>3</integer></dict>"),
         "Desk"},
        {"the last of a repeated key",
         plist("<dict><key>Name</key><string>first</string><key>Name</key><string>last</string>"
               "</dict>"),
         "last"},
        {"a value of another kind", plist("<dict><key>Name</key><integer>7</integer></dict>"),
         std::nullopt},
        {"the key only inside a nested dictionary",
         plist("<dict><key>Inner</key><dict><key>Name</key><string>deep</string></dict></dict>"),
         std::nullopt},
        {"a top level that is no dictionary", plist("<array><string>Name</string></array>"),
         std::nullopt},
        {"an element after the dictionary",
         plist("<dict><key>Name</key><string>Desk</string></dict><dict/>"), std::nullopt},
        {"text that is no XML", "Name=Desk", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(propertyListTopLevelString(c.xml, "Name"), c.expected) << c.name;
    }
}

TEST(PropertyList, RefusesADocumentDeeperOrLargerThanItsLimits) {
    const std::string nested =
        plist("<dict><key>Name</key><string>Desk</string><key>A</key><array><array><array>"
              "</array></array></array></dict>");
    EXPECT_EQ(propertyListTopLevelString(nested, "Name", {.maxDepth = 4, .maxObjects = 100}),
              "Desk");
    EXPECT_EQ(propertyListTopLevelString(nested, "Name", {.maxDepth = 3, .maxObjects = 100}),
              std::nullopt);
    EXPECT_EQ(propertyListTopLevelString(nested, "Name", {.maxDepth = 16, .maxObjects = 4}),
              std::nullopt);
}

} // namespace
} // namespace vorlane::platform
