// The document drop probe's own logic.
#include "Probes/FileItems/DocumentDropChecks.h"

#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <system_error>

namespace vorlane::probes::DocumentDrop {

std::vector<FixtureFile> textFixtures() {
    const std::vector<std::string> names = {"drop-one.txt",  "drop-two.txt",  "drop-three.txt",
                                            "drop-four.txt", "drop-five.txt", "drop-trash.txt"};
    std::vector<FixtureFile> files;
    for (std::size_t index = 0; index < names.size(); ++index) {
        files.push_back({names[index], "document " + std::to_string(index) + "\n"});
    }
    return files;
}

std::string markName(inspection::DropMark mark) {
    switch (mark) {
    case inspection::DropMark::none:
        return "none";
    case inspection::DropMark::grouping:
        return "grouping";
    case inspection::DropMark::takesDrop:
        return "takesDrop";
    case inspection::DropMark::refusesDrop:
        return "refusesDrop";
    }
    return "none";
}

std::string fileMarkName(ApplicationFileDrop::Mark mark) {
    switch (mark) {
    case ApplicationFileDrop::Mark::unmarked:
        return "unmarked";
    case ApplicationFileDrop::Mark::accepts:
        return "accepts";
    case ApplicationFileDrop::Mark::refuses:
        return "refuses";
    }
    return "unmarked";
}

std::string decisionName(const DropDecision& decision) {
    if (const auto* placement = decision.as<DropDecision::WritePlacementOverride>()) {
        return "writePlacementOverride(" + toJson(placement->placement).dump() + ")";
    }
    if (decision.is<DropDecision::InvokeAcceptDrop>()) {
        return "invokeAcceptDrop";
    }
    if (decision.is<DropDecision::DeliverPayloadToTarget>()) {
        return "deliverPayloadToTarget";
    }
    return "resolveMembershipPin";
}

std::string fingerprint(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        return "absent";
    }
    // FNV-1a over the bytes: any change of content changes it within a run.
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto byte : *bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return std::to_string(bytes->size()) + ":" + std::to_string(hash);
}

std::string fileFingerprint(const std::filesystem::path& file) {
    try {
        return fingerprint(
            platform::readRegularFile(file, 1 << 20, platform::SymbolicLinks::refuse));
    } catch (const std::system_error&) {
        return fingerprint(std::nullopt);
    }
}

bool everyFileUnchanged(const std::vector<std::string>& before,
                        const std::vector<std::string>& after) {
    if (before != after || before.empty()) {
        return false;
    }
    return std::none_of(before.begin(), before.end(),
                        [](const std::string& print) { return print == "absent"; });
}

platform::Point itemCentre(const platform::Rect& frame) {
    return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

platform::Point pinDropPoint(const std::vector<platform::Rect>& frames, bool vertical) {
    const platform::Rect* last = nullptr;
    const auto along = [vertical](const platform::Rect& frame) {
        return vertical ? frame.origin.y + frame.size.height / 2
                        : frame.origin.x + frame.size.width / 2;
    };
    for (const auto& frame : frames) {
        if (!last || along(frame) > along(*last)) {
            last = &frame;
        }
    }
    if (!last) {
        return {0, 0};
    }
    if (vertical) {
        return {last->origin.x + last->size.width / 2, last->origin.y + last->size.height + 8.0};
    }
    return {last->origin.x + last->size.width + 8.0, last->origin.y + last->size.height / 2};
}

bool titlesShowDocument(const std::vector<std::string>& titles, const std::string& fileName) {
    const auto stem = std::filesystem::path(fileName).stem().string();
    return std::any_of(titles.begin(), titles.end(), [&](const std::string& title) {
        return title.find(fileName) != std::string::npos ||
               (!stem.empty() && title.find(stem) != std::string::npos);
    });
}

std::size_t markedCount(const std::vector<inspection::DropMark>& marks) {
    return static_cast<std::size_t>(
        std::count_if(marks.begin(), marks.end(), [](inspection::DropMark mark) {
            return mark != inspection::DropMark::none;
        }));
}

Verdict hoverAccepted(inspection::DropMark accepting,
                      const std::vector<inspection::DropMark>& others) {
    const bool othersClear = markedCount(others) == 0;
    return {accepting == inspection::DropMark::takesDrop && othersClear,
            "marked=" + markName(accepting) + " othersClear=" + truthText(othersClear)};
}

Verdict refusal(const RefusalReading& reading) {
    const bool acceptCleared = reading.acceptingMark == inspection::DropMark::none;
    return {reading.refusingMark == inspection::DropMark::refusesDrop && acceptCleared &&
                !reading.dropTaken && reading.fileUnchanged && reading.refusingAppStayedOff,
            "mark=" + markName(reading.refusingMark) + " acceptCleared=" +
                truthText(acceptCleared) + " dropTaken=" + truthText(reading.dropTaken) +
                " fileUnchanged=" + truthText(reading.fileUnchanged) +
                " refusingAppStayedOff=" + truthText(reading.refusingAppStayedOff)};
}

Verdict refusalBadge(unsigned operation) {
    return {operation == moveOperation, "operation=" + std::to_string(operation)};
}

Verdict teardown(const std::vector<inspection::DropMark>& marks) {
    return {markedCount(marks) == 0, "every mark cleared once the drag ended"};
}

Verdict launchedByDrop(bool dropTaken, bool runningNow) {
    return {dropTaken && runningNow, "dropTaken=" + truthText(dropTaken) +
                                         " launchedFromNotRunning=" + truthText(runningNow)};
}

Verdict openedByDrop(bool dropTaken, bool openAccepted) {
    return {dropTaken && openAccepted,
            "dropTaken=" + truthText(dropTaken) + " openAccepted=" + truthText(openAccepted)};
}

Verdict mixedPayload(inspection::DropMark mark, bool dropTaken) {
    return {mark == inspection::DropMark::refusesDrop && !dropTaken,
            "mark=" + markName(mark) + " dropTaken=" + truthText(dropTaken)};
}

Verdict goneRefuses(const GoneReading& reading) {
    const bool neighbour = reading.neighbourMark == inspection::DropMark::refusesDrop;
    return {reading.goneMark == inspection::DropMark::refusesDrop && !reading.dropTaken &&
                reading.fileUnchanged && reading.openRefused && neighbour,
            "mark=" + markName(reading.goneMark) + " dropTaken=" + truthText(reading.dropTaken) +
                " fileUnchanged=" + truthText(reading.fileUnchanged) + " openRefused=" +
                truthText(reading.openRefused) + " neighbourStillResponds=" + truthText(neighbour)};
}

DocumentShown documentShown(bool trusted, bool found, bool asleepNow, const std::string& fileName) {
    if (!trusted) {
        return {DocumentShown::Kind::skipped, std::string(noGrantReason)};
    }
    if (found) {
        return {DocumentShown::Kind::passed, "window titled " + fileName + " present"};
    }
    if (asleepNow) {
        return {DocumentShown::Kind::skipped, std::string(asleepReason)};
    }
    return {DocumentShown::Kind::failed,
            "no window titled " + fileName + " with every display awake"};
}

Verdict trashDrop(const TrashReading& reading) {
    const bool unmarked = reading.trashMark == inspection::DropMark::none;
    return {reading.resolvedTarget == std::optional<std::string>("type:trash") && unmarked &&
                reading.liveVerdict == ApplicationFileDrop::Mark::unmarked &&
                reading.decision.is<DropDecision::InvokeAcceptDrop>() && reading.dropTaken,
            "resolvedTarget=" + reading.resolvedTarget.value_or("none") + " trashUnmarked=" +
                truthText(unmarked) + " liveVerdict=" + fileMarkName(reading.liveVerdict) +
                " decision=" + decisionName(reading.decision) +
                " dropTaken=" + truthText(reading.dropTaken)};
}

Verdict pinDrop(const PinReading& reading) {
    return {reading.nothingMarked && reading.dropTaken && reading.pinnedCount >= 1 &&
                reading.gainedPayload,
            "nothingMarked=" + truthText(reading.nothingMarked) +
                " dropTaken=" + truthText(reading.dropTaken) +
                " pinnedCount=" + std::to_string(reading.pinnedCount) +
                " gainedPayload=" + truthText(reading.gainedPayload)};
}

Verdict groupDrop(inspection::DropMark mark, bool dropTaken) {
    return {mark == inspection::DropMark::takesDrop && dropTaken,
            "mark=" + markName(mark) + " dropTaken=" + truthText(dropTaken)};
}

Verdict sweep(const SweepReading& reading) {
    const bool everyHoverAnswered = std::none_of(reading.answers.begin(), reading.answers.end(),
                                                 [](unsigned operation) { return operation == 0; });
    const std::set<std::string> distinct(reading.marks.begin(), reading.marks.end());
    return {everyHoverAnswered && reading.clickLanded,
            "hovers=" + std::to_string(reading.answers.size()) +
                " everyHoverAnswered=" + truthText(everyHoverAnswered) + " distinctMarks=" +
                std::to_string(distinct.size()) + " clickLanded=" + truthText(reading.clickLanded) +
                " displayAsleep=" + truthText(reading.displayAsleep)};
}

std::string manyMarksDetail(std::size_t count) {
    return std::to_string(count) + " items marked at once";
}

StatelessReading statelessReading(const std::string& text, const std::string& evidenceFolder) {
    const auto holds = [&text](std::string_view piece) {
        return !piece.empty() && text.find(piece) != std::string::npos;
    };
    return {holds("showDropTargetMark"),
            holds(evidenceFolder) || holds("drop-one") || holds(".txt"),
            holds(acceptingBundleID) || holds(refusingBundleID) || holds(goneBundleID)};
}

Verdict stateless(const StatelessReading& reading) {
    return {reading.ruleKeyPresent && !reading.namesADocument && !reading.namesAnApplication,
            "ruleKeyPresent=" + truthText(reading.ruleKeyPresent) +
                " namesADocument=" + truthText(reading.namesADocument) +
                " namesAnApplication=" + truthText(reading.namesAnApplication)};
}

Verdict markOff(inspection::DropMark mark, bool dropTaken) {
    const bool drawsNothing = mark == inspection::DropMark::none;
    return {drawsNothing && dropTaken, "drawsNothing=" + truthText(drawsNothing) +
                                           " stillTakesTheDocument=" + truthText(dropTaken)};
}

platform::Task<bool> waitForDocumentWindow(platform::Executor& executor,
                                           std::function<std::vector<std::string>()> titles,
                                           std::string fileName) {
    const auto deadline = executor.now() + windowDeadline;
    while (executor.now() < deadline) {
        if (titlesShowDocument(titles(), fileName)) {
            co_return true;
        }
        try {
            co_await platform::sleepFor(executor, windowPoll);
        } catch (const platform::CancellationError&) {
        }
    }
    co_return false;
}

platform::Task<int> pollConfiguration(platform::Executor& executor,
                                      std::function<std::optional<std::string>()> read,
                                      std::string key) {
    for (int reads = 1;; ++reads) {
        const auto text = read();
        if ((text && text->find(key) != std::string::npos) || reads >= configurationReads) {
            co_return reads;
        }
        try {
            co_await platform::sleepFor(executor, configurationPoll);
        } catch (const platform::CancellationError&) {
        }
    }
}

platform::Task<bool> waitForRaise(platform::Executor& executor,
                                  std::function<std::size_t()> raisedCount) {
    for (int pauses = 0; pauses < raisePauses && raisedCount() == 0; ++pauses) {
        try {
            co_await platform::sleepFor(executor, raisePoll);
        } catch (const platform::CancellationError&) {
        }
    }
    co_return raisedCount() > 0;
}

} // namespace vorlane::probes::DocumentDrop
