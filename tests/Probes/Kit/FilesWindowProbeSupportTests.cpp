// The window helpers on the simulated desktop: which application's windows they read, which
// window a close reaches, and that the messaging time-out is in force before anything is read.
#include "Probes/Kit/FilesWindowProbeSupport.h"

#include "Platform/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::SimulatedDesktop;
using platform::SimulatedWindowDescription;

constexpr const char* files = "app.vorlane.fixture.files";

// The simulated element trees, writing down every call in order.
class RecordingAccessibility final : public platform::Accessibility {
public:
    explicit RecordingAccessibility(std::shared_ptr<SimulatedDesktop> desktop)
        : desktop_(std::move(desktop)) {}

    platform::AccessibilityElement applicationElement(std::int32_t pid) override {
        return desktop_->applicationElement(pid);
    }
    std::optional<platform::AccessibilityValue>
    attribute(const platform::AccessibilityElement& element, std::string_view name) const override {
        calls.push_back("read " + std::string(name));
        return desktop_->attribute(element, name);
    }
    std::vector<std::string>
    actionNames(const platform::AccessibilityElement& element) const override {
        return desktop_->actionNames(element);
    }
    bool performAction(const platform::AccessibilityElement& element,
                       std::string_view action) override {
        calls.push_back("perform " + std::string(action));
        return desktop_->performAction(element, action);
    }
    bool setAttribute(const platform::AccessibilityElement& element, std::string_view name,
                      const platform::AccessibilityValue& value) override {
        return desktop_->setAttribute(element, name, value);
    }
    std::optional<std::uint32_t>
    windowNumber(const platform::AccessibilityElement& element) const override {
        return desktop_->windowNumber(element);
    }
    void setMessagingTimeout(platform::Duration timeout) override {
        calls.push_back(
            "timeout " +
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count()));
        desktop_->setMessagingTimeout(timeout);
    }

    mutable std::vector<std::string> calls;

private:
    std::shared_ptr<SimulatedDesktop> desktop_;
};

class FilesWindowProbeSupportTest : public ::testing::Test {
protected:
    std::shared_ptr<SimulatedDesktop> simulated = SimulatedDesktop::create();
    std::shared_ptr<RecordingAccessibility> recording =
        std::make_shared<RecordingAccessibility>(simulated);
    platform::DesktopServices desktop{.accessibility = recording, .workspace = simulated};

    std::uint32_t window(std::int32_t pid, std::string title, bool closeButton = true) {
        SimulatedWindowDescription description;
        description.pid = pid;
        description.title = std::move(title);
        description.hasCloseButton = closeButton;
        return simulated->addWindow(description);
    }
    std::vector<std::string> titles() {
        return FilesWindowProbeSupport::axWindowTitles(desktop, files);
    }
};

TEST_F(FilesWindowProbeSupportTest, ReadsTheFirstRunningInstancesWindowsInItsOrder) {
    simulated->addApplication(30, files);
    simulated->addApplication(31, files);
    simulated->addApplication(32, "app.vorlane.fixture.editor");
    const auto documents = window(30, "Documents");
    const auto pictures = window(30, "Pictures");
    window(31, "Music");
    window(32, "Untitled");
    const auto elements = FilesWindowProbeSupport::axWindows(desktop, files);
    EXPECT_EQ(elements,
              (std::vector<platform::AccessibilityElement>{simulated->windowElement(documents),
                                                           simulated->windowElement(pictures)}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Documents", "Pictures"}));
}

TEST_F(FilesWindowProbeSupportTest, LeavesOutWindowsWhoseTitleDoesNotRead) {
    simulated->addApplication(30, files);
    window(30, "Documents");
    window(30, ""); // no title at all
    window(30, "Pictures");
    EXPECT_EQ(titles(), (std::vector<std::string>{"Documents", "Pictures"}));
    EXPECT_EQ(FilesWindowProbeSupport::axWindows(desktop, files).size(), 3u);
}

TEST_F(FilesWindowProbeSupportTest, AnApplicationThatDoesNotRunOrAnswerHasNoWindows) {
    EXPECT_TRUE(titles().empty());
    EXPECT_TRUE(FilesWindowProbeSupport::axWindows(desktop, files).empty());
    EXPECT_FALSE(FilesWindowProbeSupport::closeAXWindowTitled(desktop, "Documents", files));
    simulated->addApplication(30, files);
    window(30, "Documents");
    simulated->setAccessibilityReadable(30, false);
    EXPECT_TRUE(titles().empty());
    EXPECT_FALSE(FilesWindowProbeSupport::closeAXWindowTitled(desktop, "Documents", files));
}

TEST_F(FilesWindowProbeSupportTest, ClosesOnlyTheFirstOfTwoWindowsWithTheTitle) {
    simulated->addApplication(30, files);
    window(30, "Documents");
    const auto first = window(30, "Reports");
    const auto second = simulated->windowElement(window(30, "Reports"));
    ASSERT_TRUE(FilesWindowProbeSupport::closeAXWindowTitled(desktop, "Reports", files));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Documents", "Reports"}));
    EXPECT_EQ(FilesWindowProbeSupport::axWindows(desktop, files).back(), second);
    const auto list = simulated->windowList(platform::WindowListScope::all);
    ASSERT_TRUE(list);
    for (const auto& entry : *list) {
        EXPECT_NE(entry.number, std::optional<std::int64_t>(first));
    }
}

TEST_F(FilesWindowProbeSupportTest, ClosingNeedsAnExactTitleAndACloseButton) {
    simulated->addApplication(30, files);
    window(30, "Reports");
    window(30, "Locked", false);
    window(30, "Locked");
    EXPECT_FALSE(FilesWindowProbeSupport::closeAXWindowTitled(desktop, "reports", files));
    EXPECT_FALSE(FilesWindowProbeSupport::closeAXWindowTitled(desktop, "Report", files));
    // The first window of the title has none; the second is not tried.
    EXPECT_FALSE(FilesWindowProbeSupport::closeAXWindowTitled(desktop, "Locked", files));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Reports", "Locked", "Locked"}));
}

TEST_F(FilesWindowProbeSupportTest, EveryCallSetsTheTimeOutBeforeItReads) {
    simulated->addApplication(30, files);
    window(30, "Reports");
    const std::vector<std::function<void()>> calls = {
        [&] { (void)FilesWindowProbeSupport::axWindows(desktop, files); },
        [&] { (void)titles(); },
        [&] { (void)FilesWindowProbeSupport::closeAXWindowTitled(desktop, "Reports", files); },
    };
    for (std::size_t index = 0; index < calls.size(); ++index) {
        recording->calls.clear();
        calls[index]();
        ASSERT_GE(recording->calls.size(), 2u) << index;
        EXPECT_EQ(recording->calls.front(), "timeout 500") << index;
        EXPECT_EQ(recording->calls[1], "read AXWindows") << index;
    }
    EXPECT_EQ(recording->calls,
              (std::vector<std::string>{"timeout 500", "read AXWindows", "read AXTitle",
                                        "read AXCloseButton", "perform AXPress"}));
}

} // namespace
} // namespace vorlane::probes
