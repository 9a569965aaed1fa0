// The page's own writes landing are told from changes made elsewhere, which leave the page behind
// when they differ from what it shows.
#include "Vorlane/SettingsWindow/ShownSettingValues.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

constexpr const char* shownOwner = "app.vorlane.chrome";

// One step of a case: what a control read or wrote, or what the store was seen to hold; `behind`
// is what the record says once the step is taken.
struct ShownStep {
    enum class Kind { read, write, stored, storedAll } kind;
    std::string key;
    std::optional<std::string> value;
    bool behind;
};

ShownStep readStep(std::string key, std::optional<std::string> value, bool behind = false) {
    return {ShownStep::Kind::read, std::move(key), std::move(value), behind};
}
ShownStep writeStep(std::string key, std::string value, bool behind = false) {
    return {ShownStep::Kind::write, std::move(key), std::move(value), behind};
}
ShownStep storedStep(std::string key, std::optional<std::string> value, bool behind) {
    return {ShownStep::Kind::stored, std::move(key), std::move(value), behind};
}
// The whole bag now reads `key` as `value` (every other key as it was stored last).
ShownStep storedAllStep(std::string key, std::optional<std::string> value, bool behind) {
    return {ShownStep::Kind::storedAll, std::move(key), std::move(value), behind};
}

TEST(ShownSettingValues, OwnWritesLandingAreToldFromChangesMadeElsewhere) {
    struct Case {
        std::string name;
        std::vector<ShownStep> steps;
    };
    const std::vector<Case> cases{
        {"a shown setting changed elsewhere",
         {readStep("edge", "bottom"), storedStep("edge", "left", true)}},
        {"the same value stored again",
         {readStep("edge", "bottom"), storedStep("edge", "bottom", false)}},
        {"a shown value removed", {readStep("edge", "bottom"), storedStep("edge", {}, true)}},
        {"a setting the page does not show",
         {readStep("edge", "bottom"), storedStep("size", "56", false)}},
        {"the page's own write landing",
         {readStep("size", "44"), writeStep("size", "56"), storedStep("size", "56", false)}},
        {"a dragged slider's writes landing one after the other",
         {readStep("size", "44"), writeStep("size", "50"), writeStep("size", "53"),
          writeStep("size", "56"), storedStep("size", "50", false), storedStep("size", "53", false),
          storedStep("size", "56", false)}},
        {"an undo once the write landed",
         {readStep("size", "44"), writeStep("size", "56"), storedStep("size", "56", false),
          storedStep("size", "44", true)}},
        {"a change elsewhere before the page's write lands",
         {readStep("size", "44"), writeStep("size", "56"), storedStep("size", "40", true)}},
        {"a toggle switched on and off again, both landing",
         {readStep("shadow", "false"), writeStep("shadow", "true"), writeStep("shadow", "false"),
          storedStep("shadow", "true", false), storedStep("shadow", "false", false)}},
        {"a read while the page's write is on the way answers the store's older value",
         {readStep("size", "44"), writeStep("size", "56"), readStep("size", "44"),
          storedStep("size", "56", false)}},
        {"a whole bag seeded with another value",
         {readStep("edge", "bottom"), storedAllStep("edge", "left", true)}},
        {"a whole bag seeded with the values shown",
         {readStep("edge", "bottom"), storedAllStep("edge", "bottom", false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownSettingValues values;
        std::map<std::string, std::optional<std::string>> bag;
        const ShownSettingValues::Reader read = [&](const std::string& owner,
                                                    const std::string& key) {
            EXPECT_EQ(owner, shownOwner);
            const auto found = bag.find(key);
            return found == bag.end() ? std::nullopt : found->second;
        };
        for (std::size_t index = 0; index < c.steps.size(); ++index) {
            const auto& step = c.steps[index];
            SCOPED_TRACE("step " + std::to_string(index));
            switch (step.kind) {
            case ShownStep::Kind::read:
                values.noteRead(shownOwner, step.key, step.value);
                if (!bag.contains(step.key)) {
                    bag[step.key] = step.value;
                }
                break;
            case ShownStep::Kind::write:
                values.noteWrite(shownOwner, step.key, *step.value);
                break;
            case ShownStep::Kind::stored:
                bag[step.key] = step.value;
                values.noteStored(shownOwner, step.key, step.value);
                break;
            case ShownStep::Kind::storedAll:
                bag[step.key] = step.value;
                values.noteStoredAll(shownOwner, read);
                break;
            }
            EXPECT_EQ(values.isBehind(), step.behind);
        }
    }
}

TEST(ShownSettingValues, AnotherOwnersSettingOfTheSameKeyIsNotShown) {
    ShownSettingValues values;
    values.noteRead(shownOwner, "size", "44");
    values.noteStored("app.vorlane.hovertower", "size", "56");
    values.noteStoredAll("app.vorlane.hovertower",
                         [](const std::string&, const std::string&) { return "56"; });
    EXPECT_FALSE(values.isBehind());
    EXPECT_TRUE(values.shows(shownOwner, "size"));
    EXPECT_FALSE(values.shows("app.vorlane.hovertower", "size"));
}

} // namespace
} // namespace vorlane
