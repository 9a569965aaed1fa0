#include "Vorlane/SettingsWindow/MediaChooserRow.h"

#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

class MediaChooserRowTest : public test_support::GuiTestSuite {
protected:
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    std::unique_ptr<QWidget> make() {
        return std::unique_ptr<QWidget>(
            SettingsCustomViewFactory::makeView("chooseMedia", actions, host));
    }
    static QLabel* summary(QWidget& row) {
        return row.findChild<QLabel*>(QStringLiteral("settings.media.summary"));
    }
    static QPushButton* button(QWidget& row) {
        return row.findChild<QPushButton*>(QStringLiteral("settings.media.choose"));
    }

    std::shared_ptr<ScriptedWindowSettings> settings = std::make_shared<ScriptedWindowSettings>();
    SettingsHostActions actions = [this] {
        SettingsHostActions made;
        made.ports.settings = settings;
        return made;
    }();
    std::shared_ptr<InertSettingsGeneralHost> host = std::make_shared<InertSettingsGeneralHost>();
};

TEST_F(MediaChooserRowTest, TheSummaryLineSaysWhatTheBarWears) {
    struct Case {
        BarMediaSummary summary;
        std::string text;
    };
    const std::vector<Case> cases{
        {BarMediaSummary::drawing(1920, 1080), "Your media, 1920 by 1080 pixels."},
        {BarMediaSummary::drawing(12000, 1000), "Your media, 12000 by 1000 pixels."},
        {BarMediaSummary::nothingChosen(), "No media chosen yet."},
        {BarMediaSummary::drawingDocument(), "Your page, drawn at the bar's own size."},
        {BarMediaSummary::drawingShader(), "Your shader, drawn at the bar's own size."},
        {BarMediaSummary::unreadable(), "Your media could not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.summary.text(), c.text);
        settings->summary = [&c] { return c.summary; };
        const auto row = make();
        ASSERT_NE(row, nullptr);
        ASSERT_NE(summary(*row), nullptr);
        EXPECT_EQ(summary(*row)->text().toStdString(), c.text);
        ASSERT_NE(button(*row), nullptr);
        EXPECT_EQ(button(*row)->text().toStdString(), "Choose\u2026");
    }
}

TEST_F(MediaChooserRowTest, APickThatEndsLaterShowsItsSummaryOnlyWhileTheRowExists) {
    settings->summary = [] { return BarMediaSummary::nothingChosen(); };
    std::vector<std::function<void(BarMediaSummary)>> pending;
    settings->choose = [&pending](std::function<void(BarMediaSummary)> done,
                                  std::function<void(double)> /*progress*/) {
        pending.push_back(std::move(done));
    };
    auto row = make();
    button(*row)->click();
    ASSERT_EQ(pending.size(), 1u) << "the button asks for a pick";
    EXPECT_EQ(summary(*row)->text().toStdString(), "No media chosen yet.")
        << "nothing changes before the pick ends";
    pending.front()(BarMediaSummary::drawing(640, 480));
    EXPECT_EQ(summary(*row)->text().toStdString(), "Your media, 640 by 480 pixels.");

    button(*row)->click();
    ASSERT_EQ(pending.size(), 2u);
    row.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The row is gone: the late answer touches nothing.
    pending.back()(BarMediaSummary::unreadable());
}

TEST_F(MediaChooserRowTest, WithoutAPickTheButtonDoesNothingAndTheLineSaysNothingIsChosen) {
    const auto row = make();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(summary(*row)->text().toStdString(), "No media chosen yet.");
    button(*row)->click();
    EXPECT_EQ(summary(*row)->text().toStdString(), "No media chosen yet.");
}

// A summary longer than two lines is shown whole: the line grows to every line it wraps to, at the
// width it wraps at (the shader notice was cut to its first words).
TEST_F(MediaChooserRowTest, ALongSummaryIsShownWholeOnAsManyLinesAsItWrapsTo) {
    settings->summary = [] { return BarMediaSummary::nothingChosen(); };
    const auto row = make();
    auto* line = summary(*row);
    row->adjustSize();
    const int height = line->height();
    EXPECT_LE(line->maximumWidth(), 260);
    const QFontMetricsF metrics(line->font());
    EXPECT_GE(height, static_cast<int>(metrics.lineSpacing() * 2)) << "room for two lines";
    EXPECT_LT(height, static_cast<int>(metrics.lineSpacing() * 3)) << "and no more";

    std::vector<std::function<void(BarMediaSummary)>> pending;
    settings->choose = [&pending](std::function<void(BarMediaSummary)> done,
                                  std::function<void(double)> /*progress*/) {
        pending.push_back(std::move(done));
    };
    const auto picked = make();
    button(*picked)->click();
    ASSERT_EQ(pending.size(), 1u);
    pending.back()(BarMediaSummary::shadersUnavailable());
    picked->adjustSize();
    auto* notice = summary(*picked);
    EXPECT_EQ(notice->width(), 260);
    EXPECT_GT(notice->heightForWidth(260), height) << "the notice takes more than two lines";
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()))
        << "the notice is cut: " << notice->text().toStdString();
}

TEST_F(MediaChooserRowTest, TheHeightIsMeasuredForTheNarrowWidthAtBuildAndKeptThroughLaterPicks) {
    std::vector<std::function<void(BarMediaSummary)>> pending;
    settings->choose = [&pending](std::function<void(BarMediaSummary)> done,
                                  std::function<void(double)> /*progress*/) {
        pending.push_back(std::move(done));
    };
    struct Case {
        BarMediaSummary built;
        BarMediaSummary picked;
    };
    const std::vector<Case> cases{
        {BarMediaSummary::nothingChosen(), BarMediaSummary::drawing(123456, 654321)},
        {BarMediaSummary::drawing(1920, 1080), BarMediaSummary::unreadable()},
        {BarMediaSummary::drawingDocument(), BarMediaSummary::nothingChosen()},
        {BarMediaSummary::unreadable(), BarMediaSummary::drawingDocument()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.built.text());
        settings->summary = [&c] { return c.built; };
        const auto row = make();
        auto* line = summary(*row);
        row->adjustSize();
        const QFontMetricsF metrics(line->font());
        // Every summary is wider than the measuring width, so it measures as the full two lines.
        EXPECT_EQ(line->height(), static_cast<int>(std::ceil(metrics.lineSpacing() * 2)));
        const int built = line->height();

        button(*row)->click();
        ASSERT_FALSE(pending.empty());
        pending.back()(c.picked);
        row->adjustSize();
        EXPECT_EQ(summary(*row)->text().toStdString(), c.picked.text())
            << "the pick's answer reached the line through the row's weak hold on it";
        EXPECT_EQ(line->height(), built);
    }
}

TEST_F(MediaChooserRowTest, TheBuildHeightCountsTheLinesATextWrapsToAtTenPointsUpToTwo) {
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const int oneLine = static_cast<int>(std::ceil(metrics.lineSpacing()));
    const int twoLines = static_cast<int>(std::ceil(metrics.lineSpacing() * 2));
    ASSERT_LT(oneLine, twoLines);
    struct Case {
        std::string text;
        int height;
    };
    const std::vector<Case> cases{
        // A single word cannot wrap, however wide it is.
        {"Media", oneLine},
        {"", oneLine},
        {"a b", twoLines},
        {"No media chosen yet.", twoLines},
        {std::string(400, 'x') + " and more words after it, many of them", twoLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MediaChooserRow::buildHeight(c.text, font), c.height);
    }
}

TEST_F(MediaChooserRowTest, AConversionShowsHowFarItGotWithACancelUntilThePickEnds) {
    settings->summary = [] { return BarMediaSummary::nothingChosen(); };
    std::function<void(BarMediaSummary)> done;
    std::function<void(double)> progress;
    settings->choose = [&](std::function<void(BarMediaSummary)> d, std::function<void(double)> p) {
        done = std::move(d);
        progress = std::move(p);
    };
    int cancels = 0;
    settings->cancelPick = [&cancels] { ++cancels; };
    const auto row = make();
    auto* cancel = row->findChild<QPushButton*>(QStringLiteral("settings.media.cancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text().toStdString(), "Cancel");
    EXPECT_FALSE(cancel->isVisibleTo(row.get())) << "nothing to cancel before a pick";

    button(*row)->click();
    ASSERT_TRUE(progress);
    ASSERT_TRUE(done);
    progress(0.427);
    EXPECT_EQ(summary(*row)->text().toStdString(),
              "Converting your video so the bar can play it: 42%.");
    EXPECT_TRUE(cancel->isVisibleTo(row.get()));
    cancel->click();
    EXPECT_EQ(cancels, 1);

    done(BarMediaSummary::nothingChosen());
    EXPECT_EQ(summary(*row)->text().toStdString(), "No media chosen yet.");
    EXPECT_FALSE(cancel->isVisibleTo(row.get())) << "the cancel stays after the pick ended";
}

} // namespace
} // namespace vorlane
