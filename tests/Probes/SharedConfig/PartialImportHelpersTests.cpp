// The partial-load check's own computations: which values moved between two maps (a value held
// only on one side moved, even an empty one), the held-value lines and losses, the parts at even
// offsets and those binding a field, the identities of a bar state, the bags a file carries (a
// package those of the loose file it wraps), and the History folder listed by name.
#include "Probes/SharedConfig/PartialImportHelpers.h"

#include "Engine/Configuration/PresetPackage.h"
#include "Platform/Storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

// Runs the partial import helpers on small maps, part lists, bar states and configuration bytes,
// and checks order as well as content. These three constant fields recur in the value and part
// tests; they are declared out of sort order, so a helper that merely keeps the given order is
// told from one that sorts. The History listing is the one test that touches the disk, inside a
// temporary folder that HistoryRootFolder makes and removes.
const SettingsField iconSize{"app.vorlane.chrome", "icon-size"};
const SettingsField endPad{"app.vorlane.chrome", "end-pad"};
const SettingsField badge{"app.vorlane.badges", "corner"};

// The title is fixed and the third member left empty, because the tests tell parts apart by id and
// fields alone.
SharedConfigPart fieldPart(std::string id, std::vector<SettingsField> fields) {
    return SharedConfigPart{std::move(id), "Title", std::nullopt, std::move(fields)};
}

std::vector<std::uint8_t> textBytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Owns one temporary folder for the length of a test. If the folder could not be made, path() is
// empty and write would then resolve names against the working directory, so a test has to check
// path() first.
class HistoryRootFolder {
public:
    HistoryRootFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string that
        // ends in them. The pointer it returns leads into that string, and the path is therefore
        // copied out before the constructor ends.
        std::string pattern = (fs::temp_directory_path() / "partial-import-test-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        path_ = made ? fs::path(made) : fs::path();
    }
    ~HistoryRootFolder() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal instead of throwing, since an
        // exception leaving a destructor would end the program.
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // The name may include a subfolder, as in "History/a.json"; the test creates that
        // subfolder beforehand.
        const fs::path file = path_ / name;
        platform::writeFileAtomically(file, bytes);
        return file;
    }

private:
    fs::path path_;
};

TEST(PartialImportHelpers, AValueHeldOnOneSideOnlyMovedAndAnEqualOneDidNot) {
    struct Case {
        const char* name;
        SettingsValueTexts before;
        SettingsValueTexts after;
        std::vector<SettingsField> moved;
    };
    // The two rows with an empty text catch a lookup that returns "" for a missing field, which
    // would make absent and empty look equal. In the last row "app.vorlane.badges" sorts before
    // "app.vorlane.chrome", and within the latter "end-pad" before "icon-size", hence badge,
    // endPad, iconSize.
    const std::vector<Case> cases = {
        {"equal texts", {{iconSize, "44"}}, {{iconSize, "44"}}, {}},
        {"another text", {{iconSize, "44"}}, {{iconSize, "48"}}, {iconSize}},
        {"gone after", {{iconSize, "44"}}, {}, {iconSize}},
        {"empty text appears", {}, {{endPad, ""}}, {endPad}},
        {"empty against absent", {{endPad, ""}}, {}, {endPad}},
        {"neither holds it", {}, {}, {}},
        {"sorted by extension then key",
         {{iconSize, "1"}, {endPad, "1"}, {badge, "a"}},
         {{iconSize, "2"}, {endPad, "2"}, {badge, "b"}},
         {badge, endPad, iconSize}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(movedFields(testCase.before, testCase.after), testCase.moved);
        // Each field is also asked about singly, so movedFields and valueDiffers must agree. That
        // includes fields in neither map, such as badge in the first row, which must not count as
        // moved.
        for (const auto& field : {iconSize, endPad, badge}) {
            const bool listed = std::find(testCase.moved.begin(), testCase.moved.end(), field) !=
                                testCase.moved.end();
            EXPECT_EQ(valueDiffers(field, testCase.before, testCase.after), listed);
        }
    }
}

TEST(PartialImportHelpers, HeldValuesPrintEveryFieldAndListOnlyThoseThatMoved) {
    const SettingsValueTexts before = {{iconSize, "44"}, {endPad, "3"}};
    const SettingsValueTexts after = {{iconSize, "44"}, {endPad, "7"}};
    const SettingsValueTexts inFile = {{endPad, "7"}};
    const auto report = reportHeldValues("AC3", {iconSize, endPad, badge}, before, after, inFile);
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{"AC3 app.vorlane.badges/corner: before=<none> after=<none> "
                                        "whole-replacement-would-have-landed=<none>",
                                        "AC3 app.vorlane.chrome/end-pad: before=3 after=7 "
                                        "whole-replacement-would-have-landed=7",
                                        "AC3 app.vorlane.chrome/icon-size: before=44 after=44 "
                                        "whole-replacement-would-have-landed=<none>"}));
    EXPECT_EQ(report.lost, (std::vector<std::string>{"end-pad 3->7"}));
    // The list of fields decides which lines appear: with none asked for, the filled maps produce
    // nothing.
    EXPECT_TRUE(reportHeldValues("AC4", {}, before, after, inFile).lines.empty());
}

TEST(PartialImportHelpers, PartsAreTakenAtEvenOffsetsAndByTheFieldsTheyBind) {
    const std::vector<SharedConfigPart> five = {
        fieldPart("a", {iconSize}), fieldPart("b", {endPad}), fieldPart("c", {}),
        fieldPart("d", {badge}), fieldPart("e", {endPad, iconSize})};
    std::vector<std::string> ids;
    // Offsets count from zero, so of a to e the parts at 0, 2 and 4 are taken, and of two parts
    // just the first.
    for (const auto& even : evenOffsetParts(five)) {
        ids.push_back(even.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(evenOffsetParts({five[0], five[1]}).size(), 1U);
    EXPECT_TRUE(evenOffsetParts({}).empty());

    EXPECT_FALSE(bindsAnyField(five[2], {iconSize, endPad, badge}));
    // Both "b" and "e" bind endPad, and the earlier one in the list wins. An empty list of fields
    // matches no part at all.
    EXPECT_EQ(firstPartBindingAny(five, {endPad})->id, "b");
    EXPECT_FALSE(firstPartBindingAny(five, {}));
    EXPECT_EQ(partsBindingAny(five, {iconSize}).size(), 2U);

    // Every part needs its id among the declared ones, so an empty list of parts passes even
    // against no ids. Extra ids such as "x" do no harm.
    EXPECT_TRUE(allDeclared({}, {}));
    EXPECT_FALSE(allDeclared({five[0]}, {}));
    EXPECT_TRUE(allDeclared({five[0], five[2]}, {"a", "c", "x"}));
    EXPECT_FALSE(allDeclared({five[0], five[1]}, {"a"}));
}

TEST(PartialImportHelpers, EveryIdentityOfABarStateIsGatheredOnce) {
    UserGroupRecord group;
    group.identityToken = "group:usergroup:g";
    group.memberIdentities = {ItemIdentity{"m1"}, ItemIdentity{"pinned"}};
    PresetOverride pin;
    pin.identity = ItemIdentity{"pinned"};
    PresetRenderOverride look;
    look.identity = ItemIdentity{"looked"};
    MembershipOverrideRecord membership;
    membership.added = {ItemIdentity{"added"}};
    // "m1" is already a group member and "pinned" is both a member and a pin, which gives the
    // gathering two duplicates to drop.
    membership.removed = {ItemIdentity{"removed"}, ItemIdentity{"m1"}};
    const auto state = BarState::make({group}, {pin}, {membership}, {look}, {});
    // A repeated identity keeps its first place. "looked" comes before "added" although make takes
    // the membership records ahead of the looks, so the order is that of the gathering and not of
    // the arguments.
    EXPECT_EQ(identityTokensOf(state),
              (std::vector<std::string>{"group:usergroup:g", "m1", "pinned", "looked", "added",
                                        "removed"}));
    EXPECT_TRUE(identityTokensOf(BarState::empty()).empty());
}

// Holds what must be passed over next to what must be found: a settings entry without an id, a
// strategy given as plain text, and an identity-like text outside "config". The four remaining ids
// are the expected owners.
const std::string looseConfiguration =
    R"({"config":{"extensionSettings":[{"id":"app.vorlane.badges"},{"settings":{}}],)"
    R"("sources":[{"id":"app.vorlane.windows"}],"layoutManager":{"id":"app.vorlane.layout.flex"},)"
    R"("chromeStrategy":{"id":"app.vorlane.chrome"},"expansionStrategy":"flat"},)"
    R"("formatVersion":7,"note":"group:app:kappa"})";

TEST(PartialImportHelpers, APackageCarriesTheBagsOfTheLooseFileItWraps) {
    const std::set<std::string> owners = {"app.vorlane.badges", "app.vorlane.windows",
                                          "app.vorlane.layout.flex", "app.vorlane.chrome"};
    EXPECT_EQ(carriedBagOwners(textBytes(looseConfiguration)), owners);
    EXPECT_EQ(carriedBagOwners(PresetPackage::write(textBytes(looseConfiguration))), owners);
    // Input of the wrong shape, or a package that cannot be read, gives an empty set and not an
    // exception.
    EXPECT_TRUE(carriedBagOwners(textBytes("[1,2]")).empty());
    EXPECT_TRUE(carriedBagOwners(textBytes(R"({"config":[]})")).empty());
    const std::vector<std::uint8_t> brokenPackage = {'P', 'K', 3, 4, 0, 0, 0xff, 0xfe};
    EXPECT_TRUE(carriedBagOwners(brokenPackage).empty());
}

TEST(PartialImportHelpers, TheHistoryFolderIsListedByNameAndAMissingOneIsEmpty) {
    const HistoryRootFolder folder;
    // This must stop the test, because with an empty path the folder and files below would land in
    // the working directory.
    ASSERT_FALSE(folder.path().empty());
    EXPECT_TRUE(historyFolderContents(folder.path()).empty());
    fs::create_directory(folder.path() / "History");
    // "b" is written before "a" so that the listing has to sort: directory iteration itself
    // promises no order.
    folder.write("History/b.vorlanepreset", textBytes("{}"));
    folder.write("History/a.json", textBytes("{}"));
    const auto listed = historyFolderContents(folder.path());
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0].filename(), "a.json");
    EXPECT_EQ(listed[1].filename(), "b.vorlanepreset");
}

} // namespace
} // namespace vorlane::probes
