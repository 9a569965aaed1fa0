// Notice rows drawn as an image.
#include "Probes/Kit/NoticeRowsImage.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/View.h"

#include <algorithm>
#include <memory>

namespace vorlane::probes {

namespace {

constexpr double canvasWidth = 560;
constexpr double rowWidth = 520;
constexpr double inset = 16;
constexpr double rowSpacing = 8;
constexpr double fontSize = 13;

struct DrawnRow {
    std::vector<std::string> lines;
    bool linked = false;
};

} // namespace

std::optional<std::vector<std::uint8_t>>
noticeRowsImage(const std::vector<StatusMenuNotice>& rows,
                const std::function<bool(const StatusMenuNotice&)>& linked) {
    platform::assertMainThread("noticeRowsImage");
    const auto font = platform::Fonts::systemFont(fontSize);
    const auto measure = [&font](std::string_view text) {
        return platform::Fonts::textSize(std::string(text), font).width;
    };
    const double lineHeight = platform::Fonts::labelFittingSize("Ag", font).height;
    std::vector<DrawnRow> drawn;
    double stackHeight = 2 * inset;
    for (const auto& row : rows) {
        DrawnRow lines{wrapNoticeTitle(row.title, rowWidth, measure), linked && linked(row)};
        stackHeight += lineHeight * static_cast<double>(lines.lines.size());
        drawn.push_back(std::move(lines));
    }
    if (drawn.size() > 1) {
        stackHeight += rowSpacing * static_cast<double>(drawn.size() - 1);
    }
    const double height = noticeCanvasHeight(stackHeight);
    auto canvas = std::make_shared<platform::View>(platform::Rect{{0, 0}, {canvasWidth, height}});
    const auto& appearance = platform::SystemAppearance::shared();
    canvas->layer()->setBackgroundColor(appearance.color(platform::SystemColor::windowBackground));
    double top = inset;
    for (const auto& row : drawn) {
        for (const auto& line : row.lines) {
            auto label = std::make_shared<platform::Label>(
                platform::Rect{{inset, height - top - lineHeight}, {rowWidth, lineHeight}});
            label->setFont(font);
            label->setTextColor(appearance.color(row.linked ? platform::SystemColor::link
                                                            : platform::SystemColor::label));
            label->setText(line);
            canvas->addSubview(label);
            top += lineHeight;
        }
        top += rowSpacing;
    }
    return platform::pngBytes(canvas->snapshot(canvas->bounds(), 1.0));
}

std::vector<std::string> wrapNoticeTitle(std::string_view title, double width,
                                         const std::function<double(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= title.size()) {
        const auto end = std::min(title.find(' ', start), title.size());
        const auto word = title.substr(start, end - start);
        if (!word.empty()) {
            std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && measure(longer) > width) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(longer);
            }
        }
        start = end + 1;
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

double noticeCanvasHeight(double stackHeight) {
    return std::max(120.0, stackHeight + 32.0);
}

} // namespace vorlane::probes
