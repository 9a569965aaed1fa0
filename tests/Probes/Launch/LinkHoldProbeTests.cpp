// The link hold probe's judgements: its saved link file reads back as its address through the
// bar's own reader; the stores are searched for the probe's own two identities, as written or
// with "/" escaped, and an unreadable configuration is never judged clean; the pin must be of the
// pinned kind inside the gap it was dropped into.
#include "Probes/Launch/LinkHoldProbe.h"

#include "Hosting/Files/LiveLinkService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

const std::string bare = "link:" + std::string(linkHoldBareAddress);
const std::string saved = "link:" + std::string(linkHoldSavedAddress);

std::string escaped(std::string text) {
    for (std::size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 2)) {
        text.replace(at, 1, "\\/");
    }
    return text;
}

TEST(LinkHoldSavedFile, ReadsBackAsItsAddress) {
    const std::string text = savedLinkFileText(linkHoldSavedAddress);
    EXPECT_EQ(linkAddressFromBytes(text), std::string(linkHoldSavedAddress));
    const std::string withQuery = savedLinkFileText(std::string(linkHoldBareAddress) + "&x=<1>");
    EXPECT_EQ(linkAddressFromBytes(withQuery), std::string(linkHoldBareAddress) + "&x=<1>");
}

TEST(LinkHoldStoredLinks, JudgesEachStoreByTheProbesOwnIdentities) {
    const std::vector<std::string> own = {bare, saved};
    const std::string both = "{\"added\":[\"" + bare + "\",\"" + saved + "\"]}";
    const std::string bothEscaped = escaped(both);
    const std::string someoneElse = "{\"added\":[\"link:https://other.example.net/\"]}";
    const std::string clean = "{\"sources\":[]}";
    struct Case {
        const char* name;
        std::optional<std::string> state;
        std::optional<std::string> config;
        bool stateHolds;
        std::optional<bool> configHolds;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"both held, clean configuration", both, clean, true, false, true},
        {"held with escaped slashes", bothEscaped, clean, true, false, true},
        {"another link only", someoneElse, clean, false, false, false},
        {"one of the two only", "{\"added\":[\"" + bare + "\"]}", clean, false, false, false},
        {"configuration carries one", both, "{\"x\":\"" + escaped(saved) + "\"}", true, true,
         false},
        {"configuration names another link", both, someoneElse, true, false, true},
        {"configuration unreadable", both, std::nullopt, true, std::nullopt, false},
        {"state unreadable", std::nullopt, clean, false, false, false},
    };
    for (const auto& each : cases) {
        const auto reading = readStoredLinks(each.state, each.config, own);
        EXPECT_EQ(reading.stateHolds, each.stateHolds) << each.name;
        EXPECT_EQ(reading.configHolds, each.configHolds) << each.name;
        EXPECT_EQ(reading.passes(), each.passes) << each.name;
    }
    EXPECT_EQ(readStoredLinks(both, std::nullopt, own).detail(), "config.vorlanepreset unreadable");
    EXPECT_EQ(readStoredLinks(both, clean, own).detail(),
              "state.json contains \"link:\"=true, config.vorlanepreset contains it=false");
    EXPECT_FALSE(readStoredLinks(both, clean, {}).passes());
}

TEST(LinkHoldOrdinal, PassesOnlyAPinInsideTheGap) {
    struct Case {
        std::optional<ItemPlacement> placement;
        std::int64_t a;
        std::int64_t b;
        bool passes;
        std::string words;
    };
    const std::vector<Case> cases = {
        {ItemPlacement::pinned(1), 0, 1, true, "pinned(1)"},
        {ItemPlacement::pinned(0), 0, 1, false, "pinned(0)"},
        {ItemPlacement::pinned(2), 0, 1, false, "pinned(2)"},
        {ItemPlacement::pinned(3), 2, 3, true, "pinned(3)"},
        {ItemPlacement::index(1), 0, 1, false, "index(1)"},
        {ItemPlacement::after(ItemIdentity{"probe.drag.a"}), 0, 1, false, "after(probe.drag.a)"},
        {ItemPlacement::end(), 0, 1, false, "end"},
        {std::nullopt, 0, 1, false, "none"},
        {ItemPlacement::pinned(0), -1, 0, false, "pinned(0)"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(pinnedInGap(each.placement, each.a, each.b), each.passes) << each.words;
        EXPECT_EQ(placementWords(each.placement), each.words);
    }
}

TEST(LinkHoldStoredLinks, FindsAnIdentityRawOrEscapedButNotAPrefixOfIt) {
    EXPECT_TRUE(storedTextHoldsIdentity("x" + bare + "y", bare));
    EXPECT_TRUE(storedTextHoldsIdentity(escaped(bare), bare));
    EXPECT_FALSE(storedTextHoldsIdentity("link:https://reports.example.com/", bare));
    EXPECT_FALSE(storedTextHoldsIdentity("anything", ""));
}

} // namespace
} // namespace vorlane::probes
