// A menu row's title kept to a readable width: the shader notice of the tray menu was one row
// about 1,060 points wide.
#include "Platform/UI/MenuRowText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

// Ten points a character, so widths are counted in characters.
double tenPerCharacter(const std::string& text) {
    return 10.0 * static_cast<double>(text.size());
}

TEST(MenuRowTextTest, ALongTitleIsWrappedByWordsToTheReadableWidth) {
    const std::string notice =
        "Your shader cannot be drawn here: this computer's graphics cannot draw shaders, so the "
        "bar "
        "is drawing its plain background. Choose other media under Settings > Background.";
    const auto lines = platform::wrappedMenuRowLines(notice, tenPerCharacter);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(tenPerCharacter(line), platform::readableMenuRowWidth) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, notice) << "every word, in order";

    struct Case {
        std::string title;
        std::vector<std::string> lines;
    };
    for (const auto& c : std::vector<Case>{
             {"Quit Vorlane", {"Quit Vorlane"}},
             {std::string(50, 'x') + " tail", {std::string(50, 'x'), "tail"}},
         }) {
        EXPECT_EQ(platform::wrappedMenuRowLines(c.title, tenPerCharacter), c.lines) << c.title;
    }
}

} // namespace
} // namespace vorlane
