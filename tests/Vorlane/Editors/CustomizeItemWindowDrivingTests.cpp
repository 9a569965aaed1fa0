#include "Probes/Seam/CustomizeItemWindowDriving.h"
#include "Vorlane/Editors/CustomizeItemWindow.h"

#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane {
namespace {

class CustomizeItemWindowDrivingTest : public test_support::GuiTestSuite {
protected:
    void TearDown() override {
        inspector.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    CustomizeItemInspectorController& open(const RenderOverrideDraft& draft = {}) {
        inspector = std::make_unique<CustomizeItemInspectorController>(
            draft, [this](const RenderOverrideDraft& sent) { commits.push_back(sent); },
            [this] { ++closes; }, worker);
        return *inspector;
    }

    platform::InlineWorker worker;
    std::unique_ptr<CustomizeItemInspectorController> inspector;
    std::vector<RenderOverrideDraft> commits;
    int closes = 0;
};

// Components a toolkit colour cannot hold exactly in its own precision.
const CodableColor fine{0.2, 0.4, 0.6, 1.0};

TEST_F(CustomizeItemWindowDrivingTest, AColourGivenByValueIsCommittedExactlyAsGiven) {
    auto& shown = open();
    auto& row = shown.tintRow();
    CustomizeItemWindowDriving::switchOnQuietly(row);
    EXPECT_TRUE(commits.empty()) << "switching the box on quietly sends nothing";
    EXPECT_TRUE(row.toggle().isChecked());
    EXPECT_TRUE(row.well().isEnabled());

    ASSERT_TRUE(row.chooseColor(fine));
    ASSERT_EQ(commits.size(), 1u);
    ASSERT_TRUE(commits.back().tint.has_value());
    EXPECT_EQ(*commits.back().tint, fine) << "no component passes through the toolkit's floats";
    EXPECT_EQ(shown.currentDraft().tint, fine);
}

TEST_F(CustomizeItemWindowDrivingTest, TheDialogsPickReplacesAColourGivenByValue) {
    auto& shown = open();
    auto& row = shown.tintRow();
    CustomizeItemWindowDriving::switchOnQuietly(row);
    ASSERT_TRUE(row.chooseColor(fine));
    row.wellChose(QColor::fromRgbF(0, 1, 0, 1));
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits.back().tint, (CodableColor{0, 1, 0, 1}));
}

TEST_F(CustomizeItemWindowDrivingTest, TheOpeningColourReadsBackExactly) {
    const RenderOverrideDraft draft{"", "", fine, std::nullopt, std::nullopt};
    auto& shown = open(draft);
    EXPECT_EQ(shown.currentDraft().tint, fine);
    shown.tintRow().toggle().click();
    shown.tintRow().toggle().click();
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits.front().tint, std::nullopt);
    EXPECT_EQ(commits.back().tint, fine) << "switched back on, the row keeps its own colour";
}

TEST_F(CustomizeItemWindowDrivingTest, AWellNobodyListensToRefusesAColourAndKeepsItsOwn) {
    ColorRow row(std::nullopt);
    std::unique_ptr<QWidget> owner(&row.view());
    row.toggle().setChecked(true);
    const auto before = row.color();
    EXPECT_FALSE(row.chooseColor(fine));
    EXPECT_EQ(row.color(), before);
}

TEST_F(CustomizeItemWindowDrivingTest, EnteringANameCommitsItAsTheFieldsEditingEnds) {
    auto& shown = open(RenderOverrideDraft{"folder", "", std::nullopt, std::nullopt, std::nullopt});
    CustomizeItemWindowDriving::enterName(shown, "Renamed Live");
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.back().label, "Renamed Live");
    EXPECT_EQ(commits.back().symbolName, "folder");
}

TEST_F(CustomizeItemWindowDrivingTest, ClosingTheWindowTellsTheOwnerOnceAndCommitsNothing) {
    auto& shown = open();
    shown.showWindow();
    shown.nameField().setText("Half typed");
    CustomizeItemWindowDriving::closeWindow(shown);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(shown.window().isVisible());
    EXPECT_TRUE(commits.empty());
}

} // namespace
} // namespace vorlane
