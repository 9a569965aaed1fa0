// Refusals and warnings of configuration readers: the case order, equality by case and
// payload, and picking the dropped-chrome-value warnings out of a list.
#include "Engine/Configuration/PresetRefusal.h"
#include "Engine/Configuration/PresetWarning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

// Checks that PresetRefusal and PresetWarning compare by case and payload, that a thrown refusal
// can be recovered with its payload, and that droppedChromeValueWarnings filters a mixed list.
// oneOfEachCase supplies one refusal per alternative, and the first test holds that list against
// the variant by index, by name and by pairwise equality. The two versions are shared by all the
// version payloads and differ from each other, so a swap of pinned and obtained shows up as a
// failure.
const SemanticVersion v120{1, 2, 0};
const SemanticVersion v131{1, 3, 1};

// One refusal of every case, in the order the cases are declared, with the case's name.
std::vector<std::pair<std::string, PresetRefusal>> oneOfEachCase() {
    // Position matters: the order test takes each entry's place in this list as its expected
    // variant index. A new case goes in at its declared position, with the name that its what()
    // text carries after the "PresetRefusal." prefix.
    return {
        {"unknownFormatVersion", PresetRefusal::unknownFormatVersion(8)},
        {"malformedShape", PresetRefusal::malformedShape("x")},
        {"missingLockfileID", PresetRefusal::missingLockfileID("x")},
        {"nonBundledSource", PresetRefusal::nonBundledSource("x")},
        {"majorVersionMismatch", PresetRefusal::majorVersionMismatch("x", v120, v131)},
        {"unresolvableExtension", PresetRefusal::unresolvableExtension("x")},
        {"duplicateLockfileID", PresetRefusal::duplicateLockfileID("x")},
        {"malformedPackage", PresetRefusal::malformedPackage("x")},
        {"irregularPackageEntry", PresetRefusal::irregularPackageEntry("x")},
        {"packageTooLarge", PresetRefusal::packageTooLarge(5'000'000)},
        {"looseObjectTooLarge", PresetRefusal::looseObjectTooLarge(5'000'000)},
        {"packageExpandsTooFar", PresetRefusal::packageExpandsTooFar(5'000'000)},
        {"packageEntryExpandsTooFar", PresetRefusal::packageEntryExpandsTooFar("x")},
        {"packageCarriesTooManyEntries", PresetRefusal::packageCarriesTooManyEntries(65)},
        {"unrecognizedFileKind", PresetRefusal::unrecognizedFileKind()},
        {"packageCarriesNoConfiguration", PresetRefusal::packageCarriesNoConfiguration()},
    };
}

TEST(PresetRefusal, CasesKeepTheirOrderAndDifferFromEachOther) {
    const auto cases = oneOfEachCase();
    // Fails when the variant has more or fewer alternatives than the list above, and stops there,
    // because the index checks below would then say little.
    ASSERT_EQ(cases.size(), std::variant_size_v<PresetRefusal::Case>);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [name, refusal] = cases[i];
        // Together with the size check this proves that each alternative occurs exactly once. The
        // rfind below starts at position 0, so it can match only at the front of the text and acts
        // as a prefix test.
        EXPECT_EQ(refusal.value().index(), i) << name;
        // The log text names the case, so a log line can be traced to it.
        EXPECT_EQ(std::string(refusal.what()).rfind("PresetRefusal." + name, 0), 0u)
            << refusal.what();
        // Compares all 16 by 16 ordered pairs, each refusal with itself included. Many entries
        // share the payload "x" or 5'000'000, so the case alone has to tell them apart.
        for (std::size_t j = 0; j < cases.size(); ++j) {
            EXPECT_EQ(refusal == cases[j].second, i == j) << name << " vs " << cases[j].first;
        }
    }
}

// Each unequal row differs in one respect only, either the case or a single payload member. The
// majorVersionMismatch rows change the extension, the pinned version and the obtained version in
// turn, so a member left out of the comparison makes its own row fail.
TEST(PresetRefusal, EqualityComparesEveryPayloadMember) {
    const struct {
        PresetRefusal a;
        PresetRefusal b;
        bool equal;
    } rows[] = {
        {PresetRefusal::unknownFormatVersion(0), PresetRefusal::unknownFormatVersion(0), true},
        {PresetRefusal::unknownFormatVersion(0), PresetRefusal::unknownFormatVersion(-1), false},
        {PresetRefusal::malformedShape("a"), PresetRefusal::malformedShape("b"), false},
        {PresetRefusal::missingLockfileID("a"), PresetRefusal::nonBundledSource("a"), false},
        {PresetRefusal::majorVersionMismatch("x", v120, v131),
         PresetRefusal::majorVersionMismatch("x", v120, v131), true},
        {PresetRefusal::majorVersionMismatch("x", v120, v131),
         PresetRefusal::majorVersionMismatch("y", v120, v131), false},
        {PresetRefusal::majorVersionMismatch("x", v120, v131),
         PresetRefusal::majorVersionMismatch("x", v131, v131), false},
        {PresetRefusal::majorVersionMismatch("x", v120, v131),
         PresetRefusal::majorVersionMismatch("x", v120, v120), false},
        {PresetRefusal::packageTooLarge(5'000'000), PresetRefusal::looseObjectTooLarge(5'000'000),
         false},
        {PresetRefusal::packageTooLarge(5'000'000), PresetRefusal::packageTooLarge(5'000'001),
         false},
        {PresetRefusal::packageCarriesTooManyEntries(65),
         PresetRefusal::packageCarriesTooManyEntries(65), true},
        {PresetRefusal::irregularPackageEntry("config.json"),
         PresetRefusal::irregularPackageEntry("Config.json"), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.a == row.b, row.equal) << row.a.what() << " vs " << row.b.what();
    }
}

TEST(PresetRefusal, IsThrownAndCaughtAsItself) {
    // Catching by the base class and casting back shows that a refusal can travel through general
    // exception handlers and still give up its payload. The catch is by reference, since a copy of
    // the base would lose the derived part.
    try {
        throw PresetRefusal::majorVersionMismatch("app.x", v120, v131);
    } catch (const std::exception& error) {
        const auto* refusal = dynamic_cast<const PresetRefusal*>(&error);
        // Fatal, because the next line goes through this pointer.
        ASSERT_NE(refusal, nullptr);
        const auto* payload = refusal->as<PresetRefusal::MajorVersionMismatch>();
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->extensionID, "app.x");
        EXPECT_EQ(payload->pinned, v120);
        EXPECT_EQ(payload->obtained, v131);
    }
}

TEST(PresetWarning, EqualityComparesCaseAndPayload) {
    // The unequal checks below each change one thing: the last version from 1.3.1 to 1.3.2, the
    // first from 1.2.0 to 1.2.1, the extension, and then the case. The final check keeps the case
    // and varies only the dropped value.
    const auto drift = PresetWarning::extensionVersionDrift("x", v120, v131);
    EXPECT_EQ(drift, PresetWarning::extensionVersionDrift("x", v120, v131));
    EXPECT_NE(drift, PresetWarning::extensionVersionDrift("x", v120, SemanticVersion{1, 3, 2}));
    EXPECT_NE(drift, PresetWarning::extensionVersionDrift("x", SemanticVersion{1, 2, 1}, v131));
    EXPECT_NE(drift, PresetWarning::extensionVersionDrift("y", v120, v131));
    EXPECT_NE(drift, PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness));
    EXPECT_NE(PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness),
              PresetWarning::droppedChromeValue(DroppedChromeValue::itemCornerRoundness));
}

TEST(PresetWarning, DroppedChromeValueWarningsKeepTheirOrder) {
    const auto corner = PresetWarning::droppedChromeValue(DroppedChromeValue::cornerRoundness);
    const auto item = PresetWarning::droppedChromeValue(DroppedChromeValue::itemCornerRoundness);
    const auto drift = PresetWarning::extensionVersionDrift("x", v120, v131);
    // The filter keeps relative order and repeats: drift, corner, drift, item, item gives corner,
    // item, item. One row has item before corner and the other the reverse, so a filter that
    // sorted its result would fail one of them, and one that removed duplicates would fail the
    // last.
    const struct {
        std::vector<PresetWarning> list;
        std::vector<PresetWarning> expected;
    } rows[] = {
        {{}, {}},
        {{drift}, {}},
        {{item, drift, corner}, {item, corner}},
        {{drift, corner, drift, item, item}, {corner, item, item}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(droppedChromeValueWarnings(row.list), row.expected);
    }
}

} // namespace
} // namespace vorlane
