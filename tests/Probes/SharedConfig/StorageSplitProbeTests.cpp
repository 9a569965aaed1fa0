// The storage split probe's count of the arrangement entries a stored configuration still
// carries, as older builds wrote them, loose and packaged, and its words for a group.
#include "Probes/SharedConfig/StorageSplitProbe.h"

#include "Engine/Configuration/PresetPackage.h"
#include "Probes/Kit/ProbeBytes.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(StorageSplitProbe, TheEntryCountAddsTheThreeArrangementListsUnderConfig) {
    const struct {
        std::string text;
        std::size_t count;
    } cases[] = {
        {R"({"config":{"overrides":[{},{}],"membershipOverrides":[{}],"renderOverrides":[{},{},{}]}})",
         6},
        {R"({"config":{"overrides":[{}]}})", 1},
        // A member that is not a list counts nothing; neither do lists outside "config".
        {R"({"config":{"overrides":{"a":1},"renderOverrides":"x"},"overrides":[{},{}]})", 0},
        {R"({"config":{}})", 0},
        {R"({"config":[]})", 0},
        {R"([{"config":{"overrides":[{}]}}])", 0},
        {"not json", 0},
        {"", 0},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(identityBearingEntryCount(makeUTF8Data(entry.text)), entry.count) << entry.text;
        EXPECT_EQ(identityBearingEntryCount(PresetPackage::write(makeUTF8Data(entry.text))),
                  entry.count)
            << "packaged " << entry.text;
    }
}

TEST(StorageSplitProbe, AGroupIsDescribedByItsNameAndItsMembersInOrder) {
    UserGroupRecord group;
    group.name = "New Group";
    group.memberIdentities = {ItemIdentity{"window:probe-b"}, ItemIdentity{"window:probe-a"}};
    EXPECT_EQ(groupDescription(group), R"(New Group ["window:probe-b", "window:probe-a"])");
    group.memberIdentities.clear();
    EXPECT_EQ(groupDescription(group), "New Group []");
}

} // namespace
} // namespace vorlane::probes
