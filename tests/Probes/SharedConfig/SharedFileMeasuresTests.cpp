// The shared-file measures over files made here: a token is found in a package's configuration
// entry though its compressed bytes never show it, bytes that are not text hide nothing, the walk
// tells the state file from every other, and two shared files disagree exactly on the choices
// they hold differently.
#include "Probes/SharedConfig/SharedFileMeasures.h"

#include "Engine/Configuration/PresetPackage.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeBytes.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

// A configuration text long and repetitive enough that its package does not hold the token in
// plain sight.
std::string configText(const std::string& token) {
    std::string padding(4096, ' ');
    // The token is pasted into the JSON unescaped, so it must hold no quote or backslash; either
    // would change or break the text the measures parse.
    return R"({"meta":{"name":"Shared"},"config":{"pin":")" + token + R"(","pad":")" + padding +
           R"("}})";
}

// The text need not be JSON: the cases on a file's own words also pack "not json" and expect the
// same answer as for the loose bytes.
std::vector<std::uint8_t> packaged(const std::string& text) {
    return PresetPackage::write(makeUTF8Data(text));
}

// Searches the raw bytes and unpacks nothing, which is what lets it prove that a package hides its
// token. Keep the text ASCII: where char is signed, a byte above 0x7f turns negative and would not
// equal its unsigned twin.
bool bytesHold(const std::vector<std::uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(SharedFileMeasures, ATokenOnlyInsideAPackageIsFound) {
    const std::string token = "group:app:app.vorlane.fixture.browser";
    const auto package = packaged(configText(token));
    // The measure would find nothing if it searched the archive as it is.
    ASSERT_FALSE(bytesHold(package, token));
    // The second token stands nowhere in the text, so an answer that merely echoed the list would
    // fail here.
    EXPECT_EQ(tokensFoundInFile({token, "window:probe-a"}, package), std::vector{token});
    // The same text unpacked must give the same answer, so a caller need not know which form a
    // file has.
    EXPECT_EQ(tokensFoundInFile({token}, makeUTF8Data(configText(token))), std::vector{token});
}

TEST(SharedFileMeasures, TokensComeBackInListOrderEachOnceAndOnlyFromText) {
    // The text names b first while the first case lists a first. The expected {a, b} therefore
    // shows that the order comes from the list, and the second case, with b listed twice, that a
    // repeat in the list is dropped too.
    const std::vector<std::uint8_t> twice = makeUTF8Data("window:b window:a window:b window:a");
    // The token stands here whole and readable. Only the 0xff added next, a byte that UTF-8 does
    // not use, makes the file count as no text, and one such byte is enough to give up the whole
    // file.
    std::vector<std::uint8_t> notText = makeUTF8Data("window:a ");
    notText.push_back(0xff);
    // A package that cannot be unpacked is read as the bytes it is, which are no text.
    std::vector<std::uint8_t> brokenPackage = makeUTF8Data("pbze");
    // 0xc3 opens a two-byte UTF-8 character, and the "w" that follows cannot continue it. Without
    // this byte the fallback to the raw bytes would be plain text and the token would be found.
    brokenPackage.push_back(0xc3);
    appendUTF8Data(brokenPackage, "window:a");
    const struct {
        std::vector<std::string> tokens;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> found;
    } cases[] = {
        {{"window:a", "window:b", "window:c"}, twice, {"window:a", "window:b"}},
        {{"window:b", "window:a", "window:b"}, twice, {"window:b", "window:a"}},
        {{}, twice, {}},
        {{"window:a"}, notText, {}},
        {{"window:a"}, brokenPackage, {}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(tokensFoundInFile(entry.tokens, entry.bytes), entry.found)
            << std::string(entry.bytes.begin(), entry.bytes.end());
    }
}

TEST(SharedFileMeasures, TheWalkTellsTheStateFileFromEveryOtherFile) {
    const ::vorlane::test_support::ScratchFolder root("shared-file-walk");
    const std::string token = "group:usergroup:walk";
    // The state file holds the token on purpose: it has to set stateCarries and still stay out of
    // the offenders.
    const std::string state = R"({"groups":[")" + token + R"("]})";
    platform::writeFileAtomically(root.path() / "state.json", std::string_view(state));
    platform::writeFileAtomically(root.path() / "config.vorlanepreset",
                                  std::string_view("{\"config\":{}}"));
    // The dot in the folder's name matters: a walk that skipped hidden folders would miss the
    // snapshot and report no offender.
    fs::create_directories(root.path() / "History" / ".hidden");
    // The token goes in packed, so the snapshot becomes an offender only if the walk reads files
    // through the package and not as raw bytes.
    const auto snapshot = packaged(configText(token));
    platform::writeFileAtomically(root.path() / "History" / ".hidden" / "v1.vorlanepreset",
                                  snapshot);
    // Folders are not files walked: this one must add nothing to the three names expected below.
    fs::create_directories(root.path() / "empty-folder");

    // The state file is told apart by the path given here. Offenders and walked files come back as
    // bare file names, without their folders.
    const auto withTokens = walkScratchStore(root.path(), root.path() / "state.json", {token});
    EXPECT_TRUE(withTokens.stateCarries);
    EXPECT_EQ(withTokens.offenders, std::vector<std::string>{"v1.vorlanepreset"});
    // Sorted in a copy because directory iteration promises no order; comparing the list as it
    // comes could fail on another file system.
    auto walked = withTokens.walked;
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked,
              (std::vector<std::string>{"config.vorlanepreset", "state.json", "v1.vorlanepreset"}));

    // With no tokens nothing can match, yet the files are still walked. The count of 3 tells
    // "searched and found nothing" from "looked at nothing".
    const auto noTokens = walkScratchStore(root.path(), root.path() / "state.json", {});
    EXPECT_FALSE(noTokens.stateCarries);
    EXPECT_TRUE(noTokens.offenders.empty());
    EXPECT_EQ(noTokens.walked.size(), 3U);

    // The state file named here exists and holds the token, but the walk starts at a folder that
    // does not. stateCarries stays false because it reports only what the walk itself met, and a
    // missing root ends in an empty result, not an exception.
    const auto missing =
        walkScratchStore(root.path() / "gone", root.path() / "state.json", {token});
    EXPECT_FALSE(missing.stateCarries);
    EXPECT_TRUE(missing.walked.empty());
}

TEST(SharedFileMeasures, AFilesOwnWordsComeFromItsMetaObject) {
    const struct {
        std::string text;
        // No value means the file has no usable name. The name must be a string; a description
        // that is missing or not a string only becomes empty, so 7 gives {"Desk", ""} while a name
        // of 3 gives nothing.
        std::optional<SharedFileWords> words;
    } cases[] = {
        {R"({"meta":{"name":"Desk","description":"Wide"}})", SharedFileWords{"Desk", "Wide"}},
        {R"({"meta":{"name":"Desk"}})", SharedFileWords{"Desk", ""}},
        {R"({"meta":{"name":"Desk","description":7}})", SharedFileWords{"Desk", ""}},
        {R"({"meta":{"description":"Wide"}})", std::nullopt},
        {R"({"meta":{"name":3}})", std::nullopt},
        {R"({"meta":"Desk"})", std::nullopt},
        {R"(["meta"])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(fileOwnWords(makeUTF8Data(entry.text)), entry.words) << entry.text;
        EXPECT_EQ(fileOwnWords(packaged(entry.text)), entry.words) << "packaged " << entry.text;
    }
}

TEST(SharedFileMeasures, BehaviourChoicesDifferOnlyWhereTheirValuesDo) {
    const struct {
        std::string first;
        std::string second;
        // Expected in key order, not file order: the last case writes m before k in its first text
        // and still expects {"k", "m"}. List values compare element by element, so [1,2] against
        // [2,1] counts as a difference.
        std::vector<std::string> differing;
    } cases[] = {
        {R"({"config":{"a":1,"b":{"x":[1,2]},"c":"s"}})",
         R"({"config":{"a":2,"b":{"x":[1,2]},"c":"s"}})",
         {"a"}},
        // A key on one side only differs; a null on one side and no key on the other does not.
        {R"({"config":{"z":true,"n":null}})", R"({"config":{}})", {"z"}},
        {R"({"config":{"b":{"x":[1,2]}}})", R"({"config":{"b":{"x":[2,1]}}})", {"b"}},
        {R"({"meta":{}})", R"({"config":"no object"})", {}},
        {R"({"config":{"m":1,"k":1}})", R"({"config":{"k":2,"m":2}})", {"k", "m"}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(differingBehaviourChoices(makeUTF8Data(entry.first), makeUTF8Data(entry.second)),
                  entry.differing)
            << entry.first << " / " << entry.second;
        // Only the first side is packed, so a packed file can be compared with a loose one and the
        // wrapping itself never counts as a difference.
        EXPECT_EQ(differingBehaviourChoices(packaged(entry.first), makeUTF8Data(entry.second)),
                  entry.differing)
            << "packaged " << entry.first;
    }
    // A missing key equals null but not zero: 0 is a value somebody chose, so it differs from
    // having no key.
    EXPECT_TRUE(choiceDiffers("k", nlohmann::json::object(), {{"k", 0}}));
    EXPECT_FALSE(choiceDiffers("k", {{"k", nullptr}}, nlohmann::json::object()));
    EXPECT_EQ(configObject(makeUTF8Data("{\"config\":{\"k\":1}}")), nlohmann::json({{"k", 1}}));
    // A file whose top level is no object gives an empty object. nlohmann's null does not equal
    // {}, so returning null would fail here.
    EXPECT_EQ(configObject(makeUTF8Data("[]")), nlohmann::json::object());
}

TEST(SharedFileMeasures, IdentityTokensAreEveryDistinctIdentityTheStateNames) {
    UserGroupRecord group;
    group.identityToken = "group:usergroup:1";
    group.memberIdentities = {ItemIdentity{"window:probe-a"}, ItemIdentity{"window:probe-b"}};
    PresetOverride pin;
    // The same identity is added by the membership record below, so it reaches the result from two
    // sources and must appear once.
    pin.identity = ItemIdentity{"group:app:app.vorlane.fixture.browser"};
    MembershipOverrideRecord membership;
    membership.added = {ItemIdentity{"group:app:app.vorlane.fixture.browser"}};
    // Identities taken out of a group are named by the state as well, so they count like the added
    // ones.
    membership.removed = {ItemIdentity{"window:gone"}};
    PresetRenderOverride look;
    look.identity = ItemIdentity{"window:looked"};

    // Sorting leaves the order of identityTokens open but keeps repeats, so an identity returned
    // twice would still fail the comparison.
    const auto sorted = [](std::vector<std::string> tokens) {
        std::sort(tokens.begin(), tokens.end());
        return tokens;
    };
    EXPECT_EQ(sorted(identityTokens({group}, {pin}, {membership}, {look})),
              (std::vector<std::string>{"group:app:app.vorlane.fixture.browser",
                                        "group:usergroup:1", "window:gone", "window:looked",
                                        "window:probe-a", "window:probe-b"}));
    // The last argument, when false, leaves out the group's members: window:probe-a and
    // window:probe-b go, while the group's own token and the identities of the other three records
    // stay.
    EXPECT_EQ(sorted(identityTokens({group}, {pin}, {membership}, {look}, false)),
              (std::vector<std::string>{"group:app:app.vorlane.fixture.browser",
                                        "group:usergroup:1", "window:gone", "window:looked"}));
    EXPECT_TRUE(identityTokens({}, {}, {}, {}).empty());
}

} // namespace
} // namespace vorlane::probes
