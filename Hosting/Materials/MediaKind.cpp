// The table of media kinds.
#include "Hosting/Materials/MediaKind.h"

#include "Hosting/Canvas/CanvasPages.h"
#include "Platform/Faults/PlantedFault.h"

#include <algorithm>

namespace vorlane {
namespace MediaKindToken {
namespace {

// Returns copies of the matching tokens in table order. The plain function pointer is enough
// because the lambdas passed in capture nothing.
std::vector<std::string> tokensWhere(bool (*holds)(const MediaKind&)) {
    std::vector<std::string> tokens;
    for (const auto& row : all()) {
        if (holds(row)) {
            tokens.push_back(row.token);
        }
    }
    return tokens;
}

} // namespace

// The table is built on the first call and not changed afterwards, so references to its rows, such
// as those kind() returns, stay valid while the program runs.
const std::vector<MediaKind>& all() {
    static const std::vector<MediaKind> table = [] {
        const std::string& media = MediaCanvasDocument::html();
        // Rows are filled by position. Two flags swapped by mistake would still compile and would
        // quietly change the lists filtered from them.
        return std::vector<MediaKind>{
            {std::string(video), media, true, true, false, "Video"},
            {std::string(svg), media, true, true, false, "Vector Image"},
            {std::string(image), media, true, false, false, "Image"},
            {std::string(html), media, false, true, false, "HTML Document"},
            {std::string(shader), ShaderCanvasDocument::html(), false, true, true, "Shader"},
        };
    }();
    return table;
}

const MediaKind& kind(std::string_view token) {
    const auto& table = all();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [token](const MediaKind& row) { return row.token == token; });
    if (found != table.end()) {
        return *found;
    }
    // An unknown or empty token reads as the image row. The result is dereferenced without a
    // check, which holds only as long as the table keeps that row.
    return *std::find_if(table.begin(), table.end(),
                         [](const MediaKind& row) { return row.token == image; });
}

const std::vector<std::string>& sized() {
    static const std::vector<std::string> tokens =
        tokensWhere([](const MediaKind& row) { return row.declaresItsOwnSize; });
    return tokens;
}

const std::vector<std::string>& rateGradable() {
    // The fault is read once, on the first call, and switching it later changes nothing. It alters
    // this list alone: the image row that kind() returns keeps its own flag.
    static const std::vector<std::string> tokens = [] {
        auto gradable = tokensWhere([](const MediaKind& row) { return row.gradesItsOwnRate; });
        if (platform::plantedFault("image-grades-its-rate")) {
            // The fault: the still image is offered a speed it cannot play at.
            gradable.emplace_back(image);
        }
        return gradable;
    }();
    return tokens;
}

const std::vector<std::string>& colorPairReading() {
    static const std::vector<std::string> tokens =
        tokensWhere([](const MediaKind& row) { return row.readsTheColorPair; });
    return tokens;
}

} // namespace MediaKindToken
} // namespace vorlane
