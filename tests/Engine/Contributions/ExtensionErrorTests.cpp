// Extension errors: equality by case and payload, and the contribution kinds they carry.
#include "Engine/Contributions/ContributionKind.h"
#include "Engine/Contributions/ExtensionError.h"

#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::DecodingError;
using platform::JsonReader;

// One error of every case, all with the same text where the case has text.
std::vector<ExtensionError> everyCase(const std::string& payload) {
    // The order here matters: the equality test compares each position with the case's index and
    // singles out positions 4 and 8. A case inserted in the middle shifts the positions after it,
    // so the expected size of 9 and those two numbers have to move with it.
    return {
        ExtensionError::duplicateSourceID(payload),
        ExtensionError::duplicateCommandID(payload),
        ExtensionError::commandIDPrefixViolation(payload),
        ExtensionError::decorationIDPrefixViolation(payload),
        ExtensionError::undeclaredContribution(ContributionKind::menu),
        ExtensionError::duplicateServiceKey(payload),
        ExtensionError::duplicateBadgeKind(payload),
        ExtensionError::badgeKindOwnerViolation(payload),
        ExtensionError::layoutManagerAlreadyRegistered(),
    };
}

TEST(ExtensionError, EqualOnlyForTheSameCaseAndPayload) {
    // Two lists are built separately, so the comparisons below are between distinct objects and
    // depend on content, not on identity.
    const auto a = everyCase("app.vorlane.x");
    const auto b = everyCase("app.vorlane.x");
    ASSERT_EQ(a.size(), 9u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].value().index(), i) << "cases keep their declaration order";
        // Compares all 81 pairs. The text cases share one string, so duplicateSourceID and
        // duplicateCommandID, for instance, can differ only by case, and must still be unequal.
        for (std::size_t j = 0; j < b.size(); ++j) {
            EXPECT_EQ(a[i] == b[j], i == j) << a[i].what() << " vs " << b[j].what();
        }
    }
    // Same case, other payload.
    const auto c = everyCase("app.vorlane.y");
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Position 4 is built with ContributionKind::menu whatever the text, and position 8 takes
        // no argument, so changing x to y leaves both equal. The other seven must differ.
        const bool payloadless = i == 4 || i == 8; // the kind is the same; no payload
        EXPECT_EQ(a[i] == c[i], payloadless) << a[i].what();
    }
    // The lists above use only the menu kind, so this is where two errors of the same case with
    // different kinds are told apart.
    EXPECT_NE(ExtensionError::undeclaredContribution(ContributionKind::menu),
              ExtensionError::undeclaredContribution(ContributionKind::command));
}

TEST(ExtensionError, CarriesItsPayloadWhenThrownAndCaught) {
    try {
        // Thrown by value and caught as std::exception, which works only while ExtensionError
        // derives publicly from it. The dynamic_cast then recovers the full type from the base
        // reference.
        throw ExtensionError::duplicateBadgeKind("com.example.unread");
    } catch (const std::exception& thrown) {
        const auto* error = dynamic_cast<const ExtensionError*>(&thrown);
        ASSERT_NE(error, nullptr);
        const auto* payload = error->as<ExtensionError::DuplicateBadgeKind>();
        // ASSERT leaves the test on null, so the payload is dereferenced below only when the case
        // matched.
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->badgeKind, "com.example.unread");
        // Asking for a case the error does not hold yields null instead of throwing, so callers
        // can probe case by case.
        EXPECT_EQ(error->as<ExtensionError::BadgeKindOwnerViolation>(), nullptr);
        EXPECT_STREQ(thrown.what(), "ExtensionError.duplicateBadgeKind(com.example.unread)");
    }
    const auto kind = ExtensionError::undeclaredContribution(ContributionKind::hostService);
    EXPECT_EQ(kind.as<ExtensionError::UndeclaredContribution>()->kind,
              ContributionKind::hostService);
    EXPECT_TRUE(ExtensionError::layoutManagerAlreadyRegistered()
                    .is<ExtensionError::LayoutManagerAlreadyRegistered>());
}

TEST(ContributionKind, RawTextIsTheCaseNameAndMatchesExactly) {
    // Nothing here counts the rows, so a kind added to the enum is covered once it gets a row.
    const struct {
        ContributionKind kind;
        const char* text;
    } rows[] = {
        {ContributionKind::itemSource, "itemSource"},
        {ContributionKind::layoutManager, "layoutManager"},
        {ContributionKind::command, "command"},
        {ContributionKind::inputBinding, "inputBinding"},
        {ContributionKind::barSurfaceBinding, "barSurfaceBinding"},
        {ContributionKind::gestureBinding, "gestureBinding"},
        {ContributionKind::viewFactory, "viewFactory"},
        {ContributionKind::itemDecoration, "itemDecoration"},
        {ContributionKind::menu, "menu"},
        {ContributionKind::expansionStrategy, "expansionStrategy"},
        {ContributionKind::chromeStrategy, "chromeStrategy"},
        {ContributionKind::materialRealizer, "materialRealizer"},
        {ContributionKind::previewRealizer, "previewRealizer"},
        {ContributionKind::settingsPane, "settingsPane"},
        {ContributionKind::badgeKind, "badgeKind"},
        {ContributionKind::hostService, "hostService"},
    };
    for (const auto& row : rows) {
        // Checks both directions and the JSON form, which is a bare string and not a case object
        // like the one MenuSection uses.
        EXPECT_EQ(toString(row.kind), row.text);
        EXPECT_EQ(parseContributionKind(row.text), row.kind);
        EXPECT_EQ(toJson(row.kind), nlohmann::json(row.text));
    }
    // Near misses of itemSource: changed capitals, an inner space, a trailing space, and empty
    // text. Each gives nullopt, so parsing neither folds case nor trims.
    for (const char* other : {"ItemSource", "itemsource", "item Source", "", "itemSource "}) {
        EXPECT_EQ(parseContributionKind(other), std::nullopt) << other;
    }
}

TEST(ContributionKind, ReadingAnUnknownTextIsDataCorruption) {
    // The bad text sits at the second place of an array so that the error has a position to
    // report: zero-based index 1 becomes the path "[1]".
    const auto document = JsonReader::parse(R"(["itemSource","ItemSource"])");
    const auto elements = JsonReader(document).asArray();
    ContributionKind kind{};
    fromJson(elements[0], kind);
    EXPECT_EQ(kind, ContributionKind::itemSource);
    try {
        fromJson(elements[1], kind);
        // Reached only if fromJson returns normally. An exception of another type would pass the
        // handler below and fail the test as uncaught.
        ADD_FAILURE() << "case-changed raw text was accepted";
    } catch (const DecodingError& error) {
        // The element is a string, as expected, but names no known kind; hence dataCorrupted and
        // not typeMismatch.
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_EQ(error.codingPathText(), "[1]");
    }
}

} // namespace
} // namespace vorlane
