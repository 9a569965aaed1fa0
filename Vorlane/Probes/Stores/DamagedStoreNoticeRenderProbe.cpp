// The notice render probe of a damaged configuration file.
#include "Vorlane/Probes/Stores/DamagedStoreNoticeRenderProbe.h"

#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/View.h"
#include "Vorlane/Probes/ProbeReport.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// Used by the closing OK line only; the FAIL lines spell the same text out, so a change here must
// be repeated in them.
constexpr std::string_view tag = "DAMAGED-STORE-NOTICE";
constexpr double canvasWidth = 560;
// With the left inset of 16, text may reach 536 of the 560 canvas width, which leaves 24 free on
// the right.
constexpr double rowWidth = 520;
constexpr double inset = 16;
constexpr double rowSpacing = 8;
constexpr double fontSize = 13;

// One notice after wrapping; all its lines take the same colour, chosen by `reveals`.
struct DrawnRow {
    std::vector<std::string> lines;
    bool reveals = false;
};

// The rows as labels, one per wrapped line, on a window-coloured view; none when it cannot be
// encoded.
std::optional<std::vector<std::uint8_t>> noticeImage(const std::vector<StatusMenuNotice>& rows) {
    // The same font measures and draws, so the wrapped lines fit the width they were measured for.
    const auto font = platform::Fonts::systemFont(fontSize);
    const auto measure = [&font](std::string_view text) {
        return platform::Fonts::textSize(std::string(text), font).width;
    };
    // The sample has a tall letter and a descender, and its height is used for every line whatever
    // the line contains.
    const double lineHeight = platform::Fonts::labelFittingSize("Ag", font).height;
    std::vector<DrawnRow> drawn;
    // The rows are wrapped and added up before the canvas exists, because its height depends on
    // the number of lines.
    double stackHeight = 2 * inset;
    for (const auto& row : rows) {
        DrawnRow lines{wrapNoticeTitle(row.title, rowWidth, measure), row.revealURL.has_value()};
        stackHeight += lineHeight * static_cast<double>(lines.lines.size());
        drawn.push_back(std::move(lines));
    }
    // Spacing goes between rows only. The guard also keeps the unsigned `size() - 1` from wrapping
    // round to a huge number when there are no rows.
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
            // `top` counts down from the upper edge while the rectangle's y counts up from the
            // lower one. With a height of 120 and a line height of 16, the first label gets y =
            // 120 - 16 - 16 = 88.
            auto label = std::make_shared<platform::Label>(
                platform::Rect{{inset, height - top - lineHeight}, {rowWidth, lineHeight}});
            label->setFont(font);
            label->setTextColor(appearance.color(row.reveals ? platform::SystemColor::link
                                                             : platform::SystemColor::label));
            label->setText(line);
            canvas->addSubview(label);
            top += lineHeight;
        }
        top += rowSpacing;
    }
    return platform::pngBytes(canvas->snapshot(canvas->bounds(), 1.0));
}

} // namespace

// The damage points at the renamed file, not the configuration path, because that is the target
// the probe later expects a notice to reveal.
StoreDamage handMadeConfigDamage(const fs::path& configPath, const fs::path& renamedPath) {
    const auto declaration = DamagedStoreDeclarations::configDeclaration(configPath);
    StoreDamage damage;
    damage.storeKey = declaration.storeKey;
    damage.subject = std::string(DamagedStoreDeclarations::configSubject);
    damage.consequence = declaration.consequence;
    damage.refusal = std::string(DamagedStoreDeclarations::shapeRefusal);
    damage.remedy = declaration.remedy;
    damage.fileURL = renamedPath;
    damage.wasPreserved = true;
    return damage;
}

// The first row with a URL wins, so the order of the rows matters when several have one.
std::optional<fs::path> noticeRevealTarget(const std::vector<StatusMenuNotice>& rows) {
    platform::assertMainThread("noticeRevealTarget");
    for (const auto& row : rows) {
        if (row.revealURL) {
            return row.revealURL;
        }
    }
    return std::nullopt;
}

// Fills each line greedily with whole words. If every character measures 1 and the width is 9, "aa
// bbbb cc dd" becomes "aa bbbb" and "cc dd", since adding "cc" to the first line would make 10.
// Runs of spaces collapse to one.
std::vector<std::string> wrapNoticeTitle(std::string_view title, double width,
                                         const std::function<double(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // The start may equal the size after a trailing space, which yields an empty last word; after
    // the last word it is size + 1 and the loop ends.
    while (start <= title.size()) {
        const auto end = std::min(title.find(' ', start), title.size());
        const auto word = title.substr(start, end - start);
        if (!word.empty()) {
            std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word wider than the whole width stays unbroken on its own line; testing for an
            // empty line first avoids pushing a blank one before it.
            if (!line.empty() && measure(longer) > width) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(longer);
            }
        }
        start = end + 1;
    }
    // An empty title still gives one empty line, so its row keeps its height in the image.
    if (!line.empty() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

// Adds 32 to a stack height that already includes both insets. Stacks of up to 88 get the minimum
// of 120; a stack of 100 gets 132.
double noticeCanvasHeight(double stackHeight) {
    return std::max(120.0, stackHeight + 32.0);
}

void runDamagedStoreNoticeRenderProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    const auto output = run.launch.variable(damagedStoreNoticePngVariable);
    if (!output) {
        report.endWith("FAIL DAMAGED-STORE-NOTICE no PNG path given", 1);
        return;
    }
    const fs::path renamed(noticeProbeRenamedPath);
    StatusMenuNoticeFacts facts;
    facts.storeDamages.push_back(handMadeConfigDamage(fs::path(noticeProbeConfigPath), renamed));
    const auto rows = StatusMenuNoticeText::notices(facts);
    const auto png = noticeImage(rows);
    if (!png) {
        report.endWith("FAIL DAMAGED-STORE-NOTICE PNG encode failed", 1);
        return;
    }
    // A write error becomes a FAIL line with code 1, so the report is still closed.
    try {
        platform::writeFileAtomically(fs::path(*output), *png);
    } catch (const std::exception& error) {
        report.endWith(std::string("FAIL DAMAGED-STORE-NOTICE write failed: ") + error.what(), 1);
        return;
    }
    // Judged after the image is written, so the picture is there to look at even when this
    // criterion fails.
    const auto target = noticeRevealTarget(rows);
    // The rows are worth looking at only when one of them leads to the renamed file.
    const bool namesRenamed = target && *target == renamed;
    report.criterion("the-notice-reveals-the-renamed-file", namesRenamed,
                     "rows=" + std::to_string(rows.size()) +
                         " target=" + (target ? target->string() : std::string("none")));
    if (!namesRenamed) {
        report.endWith("FAIL DAMAGED-STORE-NOTICE the notice names no renamed file", 1);
        return;
    }
    // Reading the target relies on the return above: namesRenamed is true only when a target
    // exists.
    report.endWith(std::string("OK ") + std::string(tag) + " " + std::to_string(rows.size()) +
                       " rows written to " + *output + ", Files row targets " + target->string(),
                   0);
}

} // namespace vorlane::probes
