// The bar media formats probe.
#include "Probes/BarMedia/BarMediaFormatsProbe.h"

#include "Hosting/Media/AssetContentType.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/OpenPanels.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Vorlane/Background/MediaPick.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace vorlane::probes {

namespace {

using platform::ContentType;

constexpr std::string_view mediaFormatsTag = "BAR-MEDIA-FORMATS";
constexpr std::string_view passSummary =
    "the panel gates on exactly what the byte door will open under the declared accepted set, "
    "and its own message, the wrong-kind-of-file refusal, and the Background page's caption each "
    "answer for every format offered, naming one word per format, no family word and no alias "
    "beside it; ";
constexpr int pixelStride = 8;

bool isWordBreak(char c) {
    return c == ',' || c == ' ' || c == '.';
}

bool holds(const std::vector<ContentType>& list, const ContentType& type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

// ["a", "b"]: the printed form of a list of texts.
std::string quotedList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        list += (index == 0 ? "\"" : ", \"") + texts[index] + "\"";
    }
    return list + "]";
}

std::vector<std::string> identifiers(const std::vector<ContentType>& types) {
    std::vector<std::string> names;
    for (const auto& type : types) {
        names.push_back(type.identifier());
    }
    return names;
}

void appendPrefixed(std::vector<std::string>& failures, std::string_view prefix,
                    const std::vector<std::string>& problems) {
    for (const auto& problem : problems) {
        failures.push_back(std::string(prefix) + problem);
    }
}

std::string mediaFormatsJoined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        text += (index == 0 ? "" : std::string(separator)) + parts[index];
    }
    return text;
}

// The panel the settings window's "Choose…" shows, built as the pick builds it and never shown.
platform::OpenPanelRequest mediaOpenPanel() {
    const char* home = std::getenv("HOME");
    return MediaPick::mediaOpenPanelRequest(false, std::nullopt, home ? home : "/");
}

PanelImageAttempt writePanelImage(const platform::OpenPanelRequest& panel,
                                  const std::optional<std::string>& path) {
    PanelImageAttempt attempt;
    if (!path) {
        return attempt;
    }
    attempt.path = *path;
    const auto drawing = platform::drawOpenPanel(panel);
    if (!drawing.contentWidth || *drawing.contentWidth <= 1) {
        attempt.kind = PanelImageAttempt::Kind::noContentView;
        return attempt;
    }
    if (!drawing.bitmap) {
        attempt.kind = PanelImageAttempt::Kind::noBitmap;
        return attempt;
    }
    const auto png = platform::pngBytes(*drawing.bitmap);
    if (!png) {
        attempt.kind = PanelImageAttempt::Kind::noPNG;
        return attempt;
    }
    attempt.uniform = isUniformBitmap(*drawing.bitmap);
    // Written beside the target and moved into place only where nothing is yet, so the path a
    // launch names can never replace a file that was there before.
    const std::filesystem::path target(*path);
    auto staging = target;
    staging += ".writing-" + std::to_string(::getpid());
    try {
        platform::writeFileAtomically(staging, *png);
        platform::moveFileNoReplace(staging, target);
        attempt.kind = PanelImageAttempt::Kind::written;
    } catch (const std::system_error& error) {
        attempt.kind = PanelImageAttempt::Kind::writeFailed;
        attempt.reason = error.code().message();
        std::error_code ignored;
        std::filesystem::remove(staging, ignored);
    }
    return attempt;
}

} // namespace

std::vector<ContentType> doorTypes(const std::vector<std::string>& mimeTypes,
                                   const platform::ContentTypeTable& table) {
    std::vector<ContentType> door;
    const auto data = table.type(platform::ContentTypeIdentifiers::data);
    if (!data) {
        return door;
    }
    for (const auto& mimeType : mimeTypes) {
        if (auto type = table.typeForMIMEType(mimeType, *data)) {
            door.push_back(std::move(*type));
        }
    }
    return door;
}

std::vector<ContentType> byteDoorOwnSet(const std::vector<ContentType>& accepted,
                                        const std::vector<ContentType>& door) {
    std::vector<ContentType> set;
    for (const auto& type : accepted) {
        if (type.preferredFilenameExtension()) {
            if (!holds(set, type)) {
                set.push_back(type);
            }
            continue;
        }
        for (const auto& member : door) {
            if (member.conformsTo(type) && !holds(set, member)) {
                set.push_back(member);
            }
        }
    }
    return set;
}

std::vector<std::string> splitAtWordBreaks(std::string_view text,
                                           std::optional<std::size_t> maxSplits,
                                           bool omittingEmptyPieces) {
    std::vector<std::string> pieces;
    std::size_t splits = 0;
    std::size_t start = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (!isWordBreak(text[index]) || (maxSplits && splits >= *maxSplits)) {
            continue;
        }
        const auto piece = text.substr(start, index - start);
        start = index + 1;
        if (piece.empty() && omittingEmptyPieces) {
            continue;
        }
        pieces.emplace_back(piece);
        ++splits;
    }
    const auto last = text.substr(std::min(start, text.size()));
    if (!last.empty() || !omittingEmptyPieces) {
        pieces.emplace_back(last);
    }
    return pieces;
}

std::set<std::string> mediaWords(std::string_view text) {
    const auto pieces = splitAtWordBreaks(text, std::nullopt, true);
    return {pieces.begin(), pieces.end()};
}

std::string familyWord(const ContentType& family) {
    const auto& identifier = family.identifier();
    std::string word = identifier;
    std::size_t end = identifier.size();
    while (end > 0 && identifier[end - 1] == '.') {
        --end;
    }
    if (end > 0) {
        const auto dot = identifier.rfind('.', end - 1);
        word = identifier.substr(dot == std::string::npos ? 0 : dot + 1,
                                 end - (dot == std::string::npos ? 0 : dot + 1));
    }
    std::replace(word.begin(), word.end(), '-', ' ');
    return word;
}

std::vector<std::string> doorExtensionsInFamily(const ContentType& family,
                                                const std::vector<ContentType>& door) {
    std::vector<std::string> extensions;
    for (const auto& member : door) {
        if (!member.conformsTo(family)) {
            continue;
        }
        if (auto extension = member.preferredFilenameExtension()) {
            extensions.push_back(std::move(*extension));
        }
    }
    return extensions;
}

std::vector<std::string> formatNamingProblemsForType(const ContentType& type,
                                                     const std::set<std::string>& words,
                                                     const std::vector<ContentType>& door) {
    if (const auto extension = type.preferredFilenameExtension()) {
        if (words.contains(*extension)) {
            return {};
        }
        return {"the words never name " + *extension};
    }
    const auto word = familyWord(type);
    if (words.contains(word)) {
        return {"the words say the " + word + " family word"};
    }
    std::vector<std::string> problems;
    for (const auto& extension : doorExtensionsInFamily(type, door)) {
        if (!words.contains(extension)) {
            problems.push_back("the words never name " + extension + ", which the byte door opens");
        }
    }
    return problems;
}

std::vector<std::string> formatNamingProblems(std::string_view text,
                                              const std::vector<ContentType>& types,
                                              const std::vector<ContentType>& door) {
    const auto words = mediaWords(text);
    std::vector<std::string> problems;
    for (const auto& type : types) {
        const auto own = formatNamingProblemsForType(type, words, door);
        problems.insert(problems.end(), own.begin(), own.end());
    }
    return problems;
}

std::vector<std::string> aliasProblems(std::string_view text,
                                       const std::vector<ContentType>& types) {
    const auto words = mediaWords(text);
    std::set<std::string> preferred;
    for (const auto& type : types) {
        if (auto extension = type.preferredFilenameExtension()) {
            preferred.insert(std::move(*extension));
        }
    }
    std::vector<std::string> problems;
    for (const auto& type : types) {
        for (const auto& extension : type.filenameExtensions()) {
            if (!preferred.contains(extension) && words.contains(extension)) {
                problems.push_back("the words name the alias " + extension);
            }
        }
    }
    return problems;
}

std::vector<std::string>
backgroundMediaCaptions(const std::vector<ProbeDestinationOutline>& destinations) {
    std::vector<std::string> captions;
    for (const auto& destination : destinations) {
        if (destination.title != "Background") {
            continue;
        }
        for (const auto& section : destination.sections) {
            for (const auto& row : section.rows) {
                const auto& caption = row.searchCaption();
                if (caption && caption->find("media") != std::string::npos) {
                    captions.push_back(*caption);
                }
            }
        }
    }
    return captions;
}

bool isUniformBitmap(const platform::Bitmap& bitmap) {
    if (bitmap.width < 1 || bitmap.height < 1) {
        return true;
    }
    const auto first = bitmap.pixel(0, 0);
    for (int y = 0; y < bitmap.height; y += pixelStride) {
        for (int x = 0; x < bitmap.width; x += pixelStride) {
            if (bitmap.pixel(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

std::string panelImageNote(const PanelImageAttempt& attempt) {
    using Kind = PanelImageAttempt::Kind;
    const std::string blank = "the panel drew a blank content view, which is out-of-process "
                              "panel chrome this route cannot reach, ";
    switch (attempt.kind) {
    case Kind::notAskedFor:
        return "no panel image was asked for";
    case Kind::noContentView:
        return "the panel drew no content view of its own to image";
    case Kind::noBitmap:
        return "the panel's content view cached no bitmap";
    case Kind::noPNG:
        return "the panel's cached bitmap encoded no PNG";
    case Kind::writeFailed:
        return (attempt.uniform ? blank + "and it" : std::string("the panel's content view")) +
               " could not be written to " + attempt.path + ": " + attempt.reason;
    case Kind::written:
        return attempt.uniform ? blank + "written to " + attempt.path + " as the blind spot it is"
                               : "the panel's content view was written to " + attempt.path;
    }
    return "";
}

BarMediaFormatsVerdict judgeBarMediaFormats(const BarMediaFormatsReadings& readings) {
    BarMediaFormatsVerdict verdict;
    auto& failures = verdict.failures;
    const auto& panel = readings.panelTypes;

    const auto doorIdentifiers = identifiers(readings.doorSet);
    if (readings.panelIdentifiers != doorIdentifiers) {
        failures.push_back("leg A: the panel gates on " + quotedList(readings.panelIdentifiers) +
                           " rather than the " + "byte door's own set " +
                           quotedList(doorIdentifiers));
    }

    const std::string message = readings.panelMessage.value_or("");
    appendPrefixed(failures, "leg B: ", formatNamingProblems(message, panel, readings.door));
    appendPrefixed(failures, "leg B: ", aliasProblems(message, panel));

    if (readings.refusalDetail) {
        appendPrefixed(failures, "leg C: ",
                       formatNamingProblems(*readings.refusalDetail, panel, readings.door));
        appendPrefixed(failures, "leg C: ", aliasProblems(*readings.refusalDetail, panel));
    } else {
        failures.emplace_back("leg C: the wrong-kind-of-file refusal was never built");
    }

    std::vector<std::string> answering;
    for (const auto& caption : readings.mediaCaptions) {
        if (formatNamingProblems(caption, panel, readings.door).empty()) {
            answering.push_back(caption);
        }
    }
    if (answering.empty()) {
        failures.push_back(
            "leg D: no caption on the Background page answers for every format the " +
            std::string("panel accepts, out of ") + std::to_string(readings.mediaCaptions.size()) +
            " that mention media");
    }
    for (const auto& caption : answering) {
        appendPrefixed(failures, "leg D: ", aliasProblems(caption, panel));
    }

    auto& lines = verdict.lines;
    lines.push_back("PANEL MESSAGE: " + readings.panelMessage.value_or("none"));
    lines.push_back("REFUSAL DETAIL: " + readings.refusalDetail.value_or(""));
    for (const auto& caption : answering) {
        lines.push_back("MEDIA CAPTION: " + caption);
    }
    if (failures.empty()) {
        lines.push_back("OK " + std::string(mediaFormatsTag) + " " + std::string(passSummary) +
                        readings.panelImageNote);
        verdict.status = 0;
        return verdict;
    }
    for (const auto& failure : failures) {
        lines.push_back("FAIL: " + failure);
    }
    lines.push_back("FAIL " + std::string(mediaFormatsTag) + " " +
                    mediaFormatsJoined(failures, "; "));
    verdict.status = 1;
    return verdict;
}

void runBarMediaFormatsProbe(const ProbeRun& run) {
    platform::assertMainThread("runBarMediaFormatsProbe");
    ProbeReport report(run.output);
    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        report.endWith(
            "FAIL " + std::string(mediaFormatsTag) + " the fixture bar could not be built", 1);
        return;
    }

    const auto& table = platform::ContentTypeTable::builtIn();
    const auto data = table.type(platform::ContentTypeIdentifiers::data);
    const auto panel = mediaOpenPanel();
    BarMediaFormatsReadings readings;
    // The panel names its types by MIME type (or by the table's identifier), as the open panel's
    // own type test reads them.
    for (const auto& allowed : panel.contentTypes) {
        auto type = table.type(allowed);
        if (!type && data) {
            type = table.typeForMIMEType(allowed, *data);
        }
        readings.panelIdentifiers.push_back(type ? type->identifier() : allowed);
        if (type) {
            readings.panelTypes.push_back(*type);
        }
    }
    readings.door = doorTypes(AssetContentType::recognisedTypes(), table);
    readings.doorSet = byteDoorOwnSet(BarMediaFormats::accepted(), readings.door);
    if (!panel.message.empty()) {
        readings.panelMessage = panel.message;
    }
    if (const auto alert = MediaPick::pickRefusalAlert(BarMediaPickOutcome::undrawable())) {
        readings.refusalDetail = alert->informativeText;
    }
    readings.mediaCaptions = backgroundMediaCaptions(outlineSettingsDestinations(*bar));
    readings.panelImageNote =
        panelImageNote(writePanelImage(panel, run.launch.variable(barMediaFormatsImageVariable)));

    const auto verdict = judgeBarMediaFormats(readings);
    for (std::size_t index = 0; index + 1 < verdict.lines.size(); ++index) {
        report.fact(verdict.lines[index]);
    }
    report.endWith(verdict.lines.back(), verdict.status);
}

} // namespace vorlane::probes
