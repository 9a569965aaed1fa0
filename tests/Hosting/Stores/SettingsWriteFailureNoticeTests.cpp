// The bar's own settings file in the status menu: while it cannot be written the rows say the
// change could not be saved, which file and why, and that the bar keeps it; opening the menu once
// the file can be written writes it, and the rows are gone.
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Storage/UserDefaults.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> settingsNoticeTitles(const StatusMenuNoticeFacts& facts) {
    std::vector<std::string> titles;
    for (const auto& notice : StatusMenuNoticeText::notices(facts)) {
        titles.push_back(notice.title);
    }
    return titles;
}

TEST(SettingsWriteFailureNotice, IsToldWhileTheFileCannotBeWrittenAndGoesOnceItIsWritten) {
    const test_support::ScratchFolder scratch("vorlane-settings-notice");
    const fs::path folder = scratch.path() / "Vorlane";
    platform::JsonFileUserDefaults settings(folder, "app.vorlane");
    settings.set("vorlane.update.preReleaseChannelEnabled", false);
    fs::rename(folder, scratch.path() / "moved");
    std::ofstream(folder) << "in the way";
    settings.set("vorlane.update.preReleaseChannelEnabled", true);

    StatusMenuNoticeFacts unwritable;
    addSettingsWriteFailure(unwritable, settings);
    EXPECT_EQ(
        settingsNoticeTitles(unwritable),
        (std::vector<std::string>{std::string(StoreWriteFailureNoticeText::storedConfiguration),
                                  (folder / "app.vorlane.json").string() +
                                      " could not be written: Not a directory.",
                                  std::string(StoreWriteFailureNoticeText::keptUntilWritten)}));

    fs::remove(folder);
    fs::rename(scratch.path() / "moved", folder);
    StatusMenuNoticeFacts written;
    addSettingsWriteFailure(written, settings);
    EXPECT_TRUE(settingsNoticeTitles(written).empty());
    EXPECT_EQ(platform::JsonFileUserDefaults(folder, "app.vorlane")
                  .boolean("vorlane.update.preReleaseChannelEnabled"),
              true);
}

// The row of the settings file comes beside the configuration's own: one line that the change
// could not be saved, then each file.
TEST(SettingsWriteFailureNotice, JoinsAFailedConfigurationWriteUnderOneLine) {
    const test_support::ScratchFolder scratch("vorlane-settings-notice-joined");
    const fs::path folder = scratch.path() / "Vorlane";
    platform::JsonFileUserDefaults settings(folder, "app.vorlane");
    std::ofstream(folder) << "in the way";
    settings.set("k", true);

    StatusMenuNoticeFacts facts;
    facts.writeFailures.insert(StoreWriteFailure::storedConfiguration);
    facts.writeProblems.push_back(StoreWriteProblem{"/config.vorlanepreset", "Permission denied"});
    addSettingsWriteFailure(facts, settings);
    EXPECT_EQ(
        settingsNoticeTitles(facts),
        (std::vector<std::string>{std::string(StoreWriteFailureNoticeText::storedConfiguration),
                                  "/config.vorlanepreset could not be written: Permission denied.",
                                  (folder / "app.vorlane.json").string() +
                                      " could not be written: Not a directory.",
                                  std::string(StoreWriteFailureNoticeText::keptUntilWritten)}));
}

} // namespace
} // namespace vorlane
