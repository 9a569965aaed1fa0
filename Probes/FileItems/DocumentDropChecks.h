// The document drop probe's own logic, apart from the bar it drives: its fixture names and
// files, the fingerprints that tell a dropped file was left alone, the points it hovers at, the
// verdict and detail of every criterion from the readings it took, and its three bounded waits
// (a document window, the saved configuration, a raised window) over readers it is handed.
// Pure but for the waits, which run on the executor's clock.
#pragma once

#include "Engine/Resolution/DropDecision.h"
#include "Hosting/Verbs/ApplicationFileDrop.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Seam/ItemViewFacts.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::DocumentDrop {

inline constexpr std::string_view variable = "VORLANE_PROBE_DOC_DROP";
inline constexpr std::string_view evidenceVariable = "VORLANE_PROBE_DOC_DROP_DIR";
inline constexpr std::string_view folderPrefix = "vorlane-doc-drop";
inline constexpr std::string_view tag = "DOC-DROP-1";

// The application that opens text (the fixture editor), the one that refuses it (the fixture
// viewer, png only) and one that is installed nowhere.
inline constexpr std::string_view acceptingBundleID = "app.vorlane.fixture.editor";
inline constexpr std::string_view refusingBundleID = "app.vorlane.fixture.viewer";
inline constexpr std::string_view goneBundleID = "app.vorlane.probe.762.doesnotexist";

inline constexpr std::string_view acceptingIdentity = "probe.drag.acceptsText";
inline constexpr std::string_view refusingIdentity = "probe.drag.refusesText";
inline constexpr std::string_view goneIdentity = "probe.drag.gone";
inline constexpr std::string_view secondAcceptingIdentity = "probe.drag.acceptsText2";
inline constexpr std::string_view acceptingGroupIdentity = "group:app:app.vorlane.fixture.editor";

inline constexpr std::string_view hostOwner = "app.vorlane.host";

// The operation a refusing item answers a file drag with (the move operation's bit).
inline constexpr unsigned moveOperation = 16;

struct FixtureFile {
    std::string name;
    std::string content;

    bool operator==(const FixtureFile&) const = default;
};

// "drop-one.txt" to "drop-five.txt" and "drop-trash.txt", each "document <n>\n" for n = 0 to 5.
std::vector<FixtureFile> textFixtures();
inline constexpr std::string_view imageFixture = "drop-shot.png";

// The case names a detail prints.
std::string markName(inspection::DropMark mark);
std::string fileMarkName(ApplicationFileDrop::Mark mark);
std::string decisionName(const DropDecision& decision);

// "<byte count>:<hash of the bytes>", or "absent" for bytes that could not be read.
std::string fingerprint(const std::optional<std::vector<std::uint8_t>>& bytes);
// The fingerprint of the file's whole content as read now.
std::string fileFingerprint(const std::filesystem::path& file);
// Every file kept its bytes: the two lists agree element by element and no file was unreadable
// either time (a file that never existed or could not be read proves nothing was left alone).
bool everyFileUnchanged(const std::vector<std::string>& before,
                        const std::vector<std::string>& after);

// The centre of an item's frame, where every hover and drop on it goes.
platform::Point itemCentre(const platform::Rect& frame);
// 8 points past the trailing end of the item whose centre lies furthest along the main axis
// (the first of equals), across the bar at that item's middle; (0, 0) without items.
platform::Point pinDropPoint(const std::vector<platform::Rect>& frames, bool vertical);

// Whether one of the titles contains the file's name or its name without the extension.
bool titlesShowDocument(const std::vector<std::string>& titles, const std::string& fileName);

// How many of the marks are not `none`.
std::size_t markedCount(const std::vector<inspection::DropMark>& marks);

struct Verdict {
    bool passed = false;
    std::string detail;

    bool operator==(const Verdict&) const = default;
};

// "ac3": the hovered accepting item alone takes the drop.
Verdict hoverAccepted(inspection::DropMark accepting,
                      const std::vector<inspection::DropMark>& others);

struct RefusalReading {
    inspection::DropMark refusingMark = inspection::DropMark::none;
    inspection::DropMark acceptingMark = inspection::DropMark::none;
    bool dropTaken = false;
    bool fileUnchanged = false;
    bool refusingAppStayedOff = false;
};
// "ac4", "ac4-badge" and "ac4-teardown".
Verdict refusal(const RefusalReading& reading);
Verdict refusalBadge(unsigned operation);
Verdict teardown(const std::vector<inspection::DropMark>& marks);

// "ac2": the drop launched the accepting application.
Verdict launchedByDrop(bool dropTaken, bool runningNow);
// "ac1" and "ac5": the drop was taken and the application accepted the same files opened
// directly.
Verdict openedByDrop(bool dropTaken, bool openAccepted);

// "mixed-payload".
Verdict mixedPayload(inspection::DropMark mark, bool dropTaken);

struct GoneReading {
    inspection::DropMark goneMark = inspection::DropMark::none;
    bool dropTaken = false;
    bool fileUnchanged = false;
    bool openRefused = false;
    inspection::DropMark neighbourMark = inspection::DropMark::none;
};
// "ac8".
Verdict goneRefuses(const GoneReading& reading);

// What a document-shown criterion reports: a skip (with its reason), a pass or a failure.
struct DocumentShown {
    enum class Kind { skipped, passed, failed };
    Kind kind = Kind::failed;
    std::string text;

    bool operator==(const DocumentShown&) const = default;
};
inline constexpr std::string_view noGrantReason =
    "this build holds no accessibility grant, so another application's window titles cannot be "
    "read";
inline constexpr std::string_view asleepReason =
    "every display is asleep, so the window a launched application would show does not exist to "
    "be read";
// Without trust: skipped, nothing waited for (`found` is not read). Found: passed. Not found:
// skipped while every display sleeps, failed otherwise.
DocumentShown documentShown(bool trusted, bool found, bool asleepNow, const std::string& fileName);

struct TrashReading {
    std::optional<std::string> resolvedTarget;
    inspection::DropMark trashMark = inspection::DropMark::none;
    ApplicationFileDrop::Mark liveVerdict = ApplicationFileDrop::Mark::unmarked;
    DropDecision decision = DropDecision::resolveMembershipPin();
    bool dropTaken = false;
};
// "ac6": the file is resolved to the Trash, which shows no mark and no application verdict,
// takes it through its accept-drop.
Verdict trashDrop(const TrashReading& reading);

struct PinReading {
    bool nothingMarked = false;
    bool dropTaken = false;
    // Every identity the target source's pins list after the drop.
    std::size_t pinnedCount = 0;
    // The identity the source makes for the payload joined its pins with this drop (it was not
    // pinned before).
    bool gainedPayload = false;
};
// "ac7": passes only when the drop added the payload's own identity; pins that were there before
// (the user's) count for nothing.
Verdict pinDrop(const PinReading& reading);

// "ac9-app-group".
Verdict groupDrop(inspection::DropMark mark, bool dropTaken);

struct SweepReading {
    std::vector<unsigned> answers;
    // The identity of the first marked item at each stop that had one.
    std::vector<std::string> marks;
    bool clickLanded = false;
    bool displayAsleep = false;
};
// "ac10": every hover answered with an operation and the press raised a window.
Verdict sweep(const SweepReading& reading);
// "ac10-single-mark"'s detail when more than one item is marked at one stop.
std::string manyMarksDetail(std::size_t count);

struct StatelessReading {
    bool ruleKeyPresent = false;
    bool namesADocument = false;
    bool namesAnApplication = false;
};
// What the configuration's text says: the rule's key, and any document (the evidence folder,
// "drop-one", ".txt") or application of the drop.
StatelessReading statelessReading(const std::string& text, const std::string& evidenceFolder);
Verdict stateless(const StatelessReading& reading);
// "mark-off": the hidden mark draws nothing yet the item still takes the document.
Verdict markOff(inspection::DropMark mark, bool dropTaken);

// The waits. Each reader is handed over as a named function (g++ 12 frees a lambda temporary
// built inside an awaited call twice).
inline constexpr platform::Duration windowDeadline = std::chrono::seconds(12);
inline constexpr platform::Duration windowPoll = std::chrono::milliseconds(250);
inline constexpr int configurationReads = 40;
inline constexpr platform::Duration configurationPoll = std::chrono::milliseconds(250);
inline constexpr int raisePauses = 30;
inline constexpr platform::Duration raisePoll = std::chrono::milliseconds(40);
// What a hover or a drop is given to land before the bar is read.
inline constexpr platform::Duration dropSettle = std::chrono::milliseconds(250);

// Reads the titles at once and every 250 ms until one shows the document or 12 s have passed.
platform::Task<bool> waitForDocumentWindow(platform::Executor& executor,
                                           std::function<std::vector<std::string>()> titles,
                                           std::string fileName);
// Reads the configuration until its text holds `key`, at most 40 reads 250 ms apart (a read
// that fails counts); how many reads it took.
platform::Task<int> pollConfiguration(platform::Executor& executor,
                                      std::function<std::optional<std::string>()> read,
                                      std::string key);
// Looks at the raised count; while it is 0, pauses 40 ms and looks again, at most 30 pauses,
// the last look deciding: whether anything was raised.
platform::Task<bool> waitForRaise(platform::Executor& executor,
                                  std::function<std::size_t()> raisedCount);

} // namespace vorlane::probes::DocumentDrop
