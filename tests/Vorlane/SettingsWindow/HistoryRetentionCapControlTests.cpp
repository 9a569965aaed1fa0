/*
 * Checks the row that shows and changes how many versions the history keeps: a number label beside
 * a spin box. Each test fills the read and write closures of a SettingsHostActions, builds the row
 * and finds both widgets by object name. The cap is read when the row is built, and a step of the
 * spin box sends the new value to the write closure, whose return value is what both widgets must
 * show. Values outside 1 to 500 are brought to the nearer end.
 */
#include "Vorlane/SettingsWindow/HistoryRetentionCapControl.h"

#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QLabel>
#include <QLayout>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

class HistoryRetentionCapControlTest : public vorlane::test_support::GuiTestSuite {
protected:
    // The row owns the label and the spin box as its child widgets, so the two plain pointers are
    // valid only while row lives. Both are null when no child has the expected object name, which
    // is why the tests assert them before use.
    struct Parts {
        std::unique_ptr<QWidget> row;
        QLabel* label = nullptr;
        QSpinBox* stepper = nullptr;
    };

    // Takes ownership of the row that the factory returns. No parent is given and nothing is
    // shown.
    static Parts make(const SettingsHostActions& actions) {
        Parts parts;
        parts.row.reset(makeHistoryRetentionCapControl(actions));
        parts.label = parts.row->findChild<QLabel*>("settings.history.retention.value");
        parts.stepper = parts.row->findChild<QSpinBox*>("settings.history.retention.stepper");
        return parts;
    }
};

// The cases cover both ends of the band, a step past each and a value far above: 0 and -3 give 1,
// 501 and 100,000 give 500.
TEST_F(HistoryRetentionCapControlTest, OneReadingShowsInTheLabelAndTheStepperWithinTheBand) {
    struct Case {
        std::int64_t read;
        int shown;
    };
    const std::vector<Case> cases{{100, 100}, {1, 1},     {500, 500},    {0, 1},
                                  {-3, 1},    {501, 500}, {100'000, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE("read " + std::to_string(c.read));
        int reads = 0;
        SettingsHostActions actions;
        actions.historyRetentionCapRead = [&reads, value = c.read] {
            // A cap that moves between two readings must not split the two views.
            return value + reads++;
        };
        const auto parts = make(actions);
        ASSERT_NE(parts.label, nullptr);
        ASSERT_NE(parts.stepper, nullptr);
        EXPECT_EQ(parts.stepper->value(), c.shown);
        EXPECT_EQ(parts.label->text().toStdString(), std::to_string(c.shown));
        EXPECT_EQ(parts.stepper->minimum(), 1);
        EXPECT_EQ(parts.stepper->maximum(), 500);
    }
}

// The cap starts at 30, so a step up asks for 31 and a step down for 29. When the write answers 25
// to a request for 31, both widgets must show 25; answers of 900 and 0 are shown as 500 and 1.
TEST_F(HistoryRetentionCapControlTest, AStepShowsTheCapTheWriteStoredNotTheOneAskedFor) {
    struct Case {
        const char* name;
        bool up;
        std::int64_t stored;
        std::int64_t asked;
        int shown;
    };
    const std::vector<Case> cases{
        {"kept as asked", true, 31, 31, 31},
        {"clamped lower by the history", true, 25, 31, 25},
        {"kept as asked going down", false, 29, 29, 29},
        {"stored above the band", true, 900, 31, 500},
        {"stored below the band", false, 0, 29, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> written;
        SettingsHostActions actions;
        // Reading gives 30 every time, so the number shown after a step can only come from what
        // the write returned.
        actions.historyRetentionCapRead = [] { return std::int64_t{30}; };
        actions.historyRetentionCapWrite = [&written, stored = c.stored](std::int64_t cap) {
            written.push_back(cap);
            return stored;
        };
        const auto parts = make(actions);
        ASSERT_NE(parts.stepper, nullptr);
        EXPECT_TRUE(written.empty()) << "building writes nothing";
        if (c.up) {
            parts.stepper->stepUp();
        } else {
            parts.stepper->stepDown();
        }
        // Setting the spin box to the stored value changes it again. If that change were written
        // as well, the log would hold a second entry, such as 25 after 31.
        EXPECT_EQ(written, std::vector<std::int64_t>{c.asked})
            << "showing the stored cap writes nothing";
        EXPECT_EQ(parts.stepper->value(), c.shown);
        EXPECT_EQ(parts.label->text().toStdString(), std::to_string(c.shown));
    }
}

// Inert actions still give a working control: it starts at 100 and each step is kept as asked. Two
// steps down from 101 pass 100 and end at 99.
TEST_F(HistoryRetentionCapControlTest, WithInertActionsItShowsTheDefaultCapAndFollowsTheStepper) {
    const auto parts = make(SettingsHostActions::inert());
    ASSERT_NE(parts.stepper, nullptr);
    EXPECT_EQ(parts.stepper->value(), 100);
    EXPECT_EQ(parts.label->text().toStdString(), "100");
    parts.stepper->stepUp();
    EXPECT_EQ(parts.stepper->value(), 101);
    EXPECT_EQ(parts.label->text().toStdString(), "101");
    parts.stepper->stepDown();
    parts.stepper->stepDown();
    EXPECT_EQ(parts.stepper->value(), 99);
    EXPECT_EQ(parts.label->text().toStdString(), "99");
}

TEST_F(HistoryRetentionCapControlTest, TheControlWritesThroughItsOwnCopyOfTheActions) {
    // Shared ownership keeps the log alive for both the test and each copy of the write closure,
    // wherever that copy lives.
    const auto written = std::make_shared<std::vector<std::int64_t>>();
    Parts parts;
    {
        SettingsHostActions actions;
        actions.historyRetentionCapRead = [] { return std::int64_t{7}; };
        actions.historyRetentionCapWrite = [written](std::int64_t cap) {
            written->push_back(cap);
            return cap;
        };
        parts = make(actions);
        // The record the control was given goes now; its closures must live on in the control.
        actions = SettingsHostActions{};
    }
    ASSERT_NE(parts.stepper, nullptr);
    parts.stepper->stepUp();
    EXPECT_EQ(*written, std::vector<std::int64_t>{8});
    EXPECT_EQ(parts.label->text().toStdString(), "8");
}

TEST_F(HistoryRetentionCapControlTest, TheNumberKeepsItsWidthBesideAVerticallyCentredStepper) {
    SettingsHostActions actions;
    actions.historyRetentionCapRead = [] { return std::int64_t{100}; };
    const auto parts = make(actions);
    ASSERT_NE(parts.label, nullptr);
    EXPECT_DOUBLE_EQ(parts.label->font().pointSizeF(), platform::Fonts::kSystemFontSize);
    // The row is made larger than it needs, so a label that stretched or a widget off centre would
    // show. Activating the layout places the children without showing the row.
    parts.row->resize(600, 80);
    parts.row->layout()->activate();
    const QRect label = parts.label->geometry();
    const QRect stepper = parts.stepper->geometry();
    EXPECT_EQ(label.width(), parts.label->sizeHint().width()) << "the number hugs its text";
    // QRect::right() is the last column inside the rectangle, so 1 is added to reach the edge: a
    // label at 0 with width 20 has right() 19, and the spin box must begin at 26.
    EXPECT_EQ(stepper.left() - (label.right() + 1), 6);
    // Centres are whole pixels, so an odd and an even height can differ by one and still be
    // centred.
    EXPECT_LE(std::abs(label.center().y() - stepper.center().y()), 1);
    EXPECT_LT(label.left(), stepper.left());
}

} // namespace
} // namespace vorlane
