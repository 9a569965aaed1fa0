// The readings the history step checks take of the header's Apply and Cancel and of the History
// list, over fake actions: the pair read by its own hidden flags and clicked only where a user
// could click it; and the list's Apply committing the version previewed now, also when a step
// elsewhere moved the preview after the list's own choice.
#include "Probes/Support/HistoryStepReadings.h"

#include "Hosting/History/HistoryPage.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

class HistoryStepReadingsTest : public test_support::GuiTestSuite {
protected:
    void TearDown() override {
        view_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    SettingsStepActions headerActions() {
        SettingsStepActions actions = SettingsStepActions::inert();
        actions.historyStatusRead = [this] { return history_; };
        actions.applyHistoryStep = [this] { calls_.push_back("apply"); };
        actions.cancelHistoryStep = [this] { calls_.push_back("cancel"); };
        return actions;
    }

    HistoryListView& makeList() {
        HistoryListView::Controls controls;
        controls.entries = [this] { return entries_; };
        controls.runningBuild = [] { return std::optional<std::string>(); };
        controls.shareableParts = [] { return std::vector<SharedConfigPart>{}; };
        controls.preview = [this](const std::string& id) {
            calls_.push_back("preview " + id);
            current_ = id;
            return true;
        };
        controls.commit = [this](const std::string& id) {
            calls_.push_back("commit " + id);
            current_.reset();
            return true;
        };
        controls.revert = [this] { current_.reset(); };
        controls.currentPreviewID = [this] { return current_; };
        auto& list = HistoryListView::make(std::move(controls));
        view_.reset(&list.view());
        return list;
    }

    static HistoryEntry entryAt(const std::string& id, double unixSeconds) {
        HistoryEntry entry;
        entry.id = id;
        entry.filename = id + ".vorlanepreset";
        entry.timestamp = StoredDate::fromUnixSeconds(unixSeconds);
        entry.diffSummary = {"dock"};
        return entry;
    }

    HistoryStepPresentation history_ = HistoryStepPresentation::unavailable();
    std::vector<HistoryEntry> entries_;
    std::optional<std::string> current_;
    std::vector<std::string> calls_;
    std::unique_ptr<QWidget> view_;
};

TEST_F(HistoryStepReadingsTest, ThePairReadsHiddenAtRestAndTakesNoClickUntilAPreviewShowsIt) {
    SettingsStepHeaderControls header(headerActions());
    auto pair = HistoryStepReadings::commitPair(header);
    EXPECT_TRUE(pair.applyHidden);
    EXPECT_TRUE(pair.cancelHidden);
    EXPECT_FALSE(HistoryStepReadings::clickHeaderApply(header));
    EXPECT_FALSE(HistoryStepReadings::clickHeaderCancel(header));
    EXPECT_TRUE(calls_.empty());

    // Never shown in a window: the flags, not the window, say the pair is there.
    history_.isActive = true;
    header.applyPresentation();
    pair = HistoryStepReadings::commitPair(header);
    EXPECT_FALSE(pair.applyHidden);
    EXPECT_FALSE(pair.cancelHidden);
    EXPECT_TRUE(HistoryStepReadings::clickHeaderApply(header));
    EXPECT_TRUE(HistoryStepReadings::clickHeaderCancel(header));
    EXPECT_EQ(calls_, (std::vector<std::string>{"apply", "cancel"}));
}

TEST_F(HistoryStepReadingsTest, TheListsApplyCommitsWhatIsPreviewedNowNotTheRowItChose) {
    const double start = 1'740'787'200.0;
    entries_ = {entryAt("OLDER", start), entryAt("NEWER", start + 600)};
    auto& list = makeList();
    HistoryStepReadings::fitListAtOrigin(list);
    list.previewRow(1);
    EXPECT_EQ(HistoryStepReadings::listApplyTitle(list),
              "Apply " + HistoryPageProjection::timestampText(entries_[1].timestamp));

    // The header stepped the shared preview back to the older version.
    current_ = "OLDER";
    list.reloadRows();
    EXPECT_TRUE(list.isRowMarked(0));
    EXPECT_FALSE(list.isRowMarked(1));
    EXPECT_EQ(HistoryStepReadings::listApplyTitle(list),
              "Apply " + HistoryPageProjection::timestampText(entries_[0].timestamp));
    EXPECT_TRUE(HistoryStepReadings::clickListApply(list));
    EXPECT_EQ(calls_, (std::vector<std::string>{"preview NEWER", "commit OLDER"}));
    const auto picture = HistoryStepReadings::listImagePNG(list);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->size(), 8U);
}

} // namespace
} // namespace vorlane
