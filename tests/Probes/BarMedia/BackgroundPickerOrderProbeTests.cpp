// The Background picker order probe: leg b's reading of the last option, the rows of a
// destination in order, and whole runs on the inert bar over the program's makers, with the
// option-list image written and refused.
#include "Probes/BarMedia/BackgroundPickerOrderProbe.h"

#include "Engine/Configuration/SettingsRow.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::launchOf;
using test_support::RecordedOutput;

TEST(BackgroundPickerOrder, NoneMustBeTheLastOption) {
    struct Case {
        const char* name;
        std::vector<PickerOption> options;
        bool noneIsLast;
        std::string detail;
    };
    const Case cases[] = {
        {"None last",
         {{"Default (Adaptive)", "default"}, {"Solid Color", "solid"}, {"None", "no-surface"}},
         true,
         "order=default,solid,no-surface"},
        {"without None the media option ends it",
         {{"Default (Adaptive)", "default"}, {"Your Own Media", "media"}},
         false,
         "order=default,media"},
        {"None before the forms",
         {{"None", "no-surface"}, {"Solid Color", "solid"}},
         false,
         "order=no-surface,solid"},
        {"a label None over another value", {{"None", "none"}}, false, "order=none"},
        {"no option at all", {}, false, "order="},
    };
    for (const auto& one : cases) {
        const auto reading = readPickerOrder(one.options);
        EXPECT_EQ(reading.noneIsLast, one.noneIsLast) << one.name;
        EXPECT_EQ(reading.detail, one.detail) << one.name;
    }
}

TEST(BackgroundPickerOrder, ADestinationsRowsComeSectionBySectionInOrder) {
    const auto toggle = [](const std::string& key) {
        return SettingsRow::toggle(SettingsToggle{
            key, {}, std::nullopt, false, std::nullopt, SettingsBinding{key, std::nullopt}});
    };
    const ProbeDestinationOutline destination{"Page",
                                              {SettingsSection{"One", {toggle("a"), toggle("b")}},
                                               SettingsSection{"Empty", {}},
                                               SettingsSection{"Two", {toggle("c")}}}};
    std::vector<std::string> keys;
    for (const auto& row : flattenedRows(destination)) {
        keys.push_back(row.rowKey());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
}

class BackgroundPickerOrderRun : public test_support::ProbeKitSuite {
protected:
    std::vector<std::string> run(std::map<std::string, std::string> environment) {
        runBackgroundPickerOrder(recorded.output(), launchOf(std::move(environment)), stage());
        executor.runUntilIdle();
        return recorded.lines();
    }
    RecordedOutput recorded;
};

TEST_F(BackgroundPickerOrderRun, TheRealPickerEndsWithNoneAndTheVerdictSpellsItsLabelsOut) {
    const auto lines = run({{"VORLANE_PROBE_BACKGROUND_PICKER_ORDER", ""}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    ASSERT_EQ(lines.size(), 3u) << recorded.out.str();
    EXPECT_TRUE(lines[0].starts_with(
        "PROBE PRECONDITION leg-a-the-background-picker-row-was-found: held ("));
    EXPECT_TRUE(lines[1].starts_with("PROBE leg-b-none-is-the-last-option: OK (order=default,"))
        << lines[1];
    EXPECT_TRUE(lines[1].ends_with(",solid,media,no-surface)")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("PROBE BACKGROUND-PICKER-ORDER: OK (the real Background "
                                     "picker, read off the production settings page: Default "
                                     "(Adaptive) -> "))
        << lines[2];
    EXPECT_TRUE(lines[2].ends_with(" -> Solid Color -> Your Own Media -> None)")) << lines[2];
}

TEST_F(BackgroundPickerOrderRun, TheOptionListImageIsLegCAndAMissingFolderFailsIt) {
    const auto folder = scratch.path() / "order";
    std::filesystem::create_directory(folder);
    auto lines = run({{"VORLANE_PROBE_BACKGROUND_PICKER_ORDER", "1"},
                      {"VORLANE_PROBE_BACKGROUND_PICKER_ORDER_DIR", folder.string()}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << recorded.out.str();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "PROBE leg-c-the-option-list-image-was-written: OK (" + folder.string() + ")"),
        lines.end());
    std::ifstream image(folder / "background-picker-order.png", std::ios::binary);
    std::string signature(8, '\0');
    image.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));

    RecordedOutput again;
    const auto absent = scratch.path() / "absent";
    runBackgroundPickerOrder(
        again.output(),
        launchOf({{"VORLANE_PROBE_BACKGROUND_PICKER_ORDER", ""},
                  {"VORLANE_PROBE_BACKGROUND_PICKER_ORDER_DIR", absent.string()}}),
        stage());
    executor.runUntilIdle();
    lines = again.lines();
    ASSERT_EQ(again.exits, std::vector<int>{1}) << again.out.str();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "PROBE leg-c-the-option-list-image-was-written: FAIL (" + absent.string() + ")"),
        lines.end());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("IMAGE WRITE FAILED: ");
    }));
    EXPECT_EQ(lines[lines.size() - 2],
              "PROBE BACKGROUND-PICKER-ORDER FAILURES: leg-c-the-option-list-image-was-written");
    EXPECT_TRUE(lines.back().starts_with("PROBE BACKGROUND-PICKER-ORDER: FAIL ("));
}

} // namespace
} // namespace vorlane::probes
