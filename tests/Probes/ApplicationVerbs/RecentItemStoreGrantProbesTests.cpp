// The recent item store grant diagnostics: what each store outcome prints and ends with, the
// entries of each store as the bookmark file holds them, and the refused application ids.
#include "Probes/ApplicationVerbs/RecentItemStoreGrantProbes.h"

#include "Platform/Storage/AtomicFile.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/BookmarkFileText.h"
#include "tests/Support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using vorlane::test_support::bookmark;
using vorlane::test_support::xbel;

// XDG_DATA_HOME pointed at a scratch folder for one test, and put back after it.
class ScratchDataHome {
public:
    ScratchDataHome() {
        if (const char* before = std::getenv("XDG_DATA_HOME")) {
            before_ = before;
        }
        ::setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
    }
    ~ScratchDataHome() {
        platform::refuseReadsOfFilesNamed(std::nullopt);
        if (before_) {
            ::setenv("XDG_DATA_HOME", before_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    fs::path store() const { return folder_.path() / "recently-used.xbel"; }
    fs::path folder() const { return folder_.path(); }

private:
    vorlane::test_support::ScratchFolder folder_{"vorlane-grant"};
    std::optional<std::string> before_;
};

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

enum class Store { present, absent, folder, refused, malformed };

struct GrantCase {
    const char* name;
    bool documents;
    Store store;
    std::optional<std::string> applicationID;
    // The lines after the bundle identifier (and the target line), "<store>" standing for the
    // store's path.
    std::vector<std::string> lines;
    int status;
};

std::string text(Store store, const fs::path& folder) {
    if (store == Store::malformed) {
        return "<xbel version=\"1.0\"><bookmark href=";
    }
    return xbel({
        bookmark("file://" + (folder / "kept.txt").string(),
                 {{"app.vorlane.fixture.editor", "2026-03-02T10:00:00Z"}}),
        bookmark("file://" + (folder / "gone.txt").string(),
                 {{"app.vorlane.fixture.editor", "2026-03-05T10:00:00Z"},
                  {"app.vorlane.fixture.viewer", "2026-03-01T10:00:00Z"}}),
        bookmark("file://" + (folder / "other.txt").string(),
                 {{"app.vorlane.fixture.viewer", "2026-03-09T10:00:00Z"}}),
    });
}

class GrantRuns : public testing::TestWithParam<GrantCase> {};

TEST_P(GrantRuns, PrintTheirLinesAndEndWithTheVerdictsStatus) {
    const auto& c = GetParam();
    ScratchDataHome home;
    const std::string content = text(c.store, home.folder());
    switch (c.store) {
    case Store::present:
    case Store::malformed:
    case Store::refused:
        write(home.store(), content);
        break;
    case Store::folder:
        fs::create_directory(home.store());
        break;
    case Store::absent:
        break;
    }
    write(home.folder() / "kept.txt", "kept");
    if (c.store == Store::refused) {
        platform::refuseReadsOfFilesNamed("recently-used.xbel");
    }
    std::map<std::string, std::string> environment{
        {std::string(c.documents ? recentDocumentsGrantVariable : recentApplicationsGrantVariable),
         "1"}};
    if (c.applicationID) {
        environment[std::string(recentDocumentsGrantApplicationVariable)] = *c.applicationID;
    }
    test_support::RecordedOutput recorded;
    ProbeRun run;
    run.launch = test_support::launchOf(environment);
    run.output = recorded.output();
    if (c.documents) {
        runRecentDocumentsGrantProbe(run);
    } else {
        runRecentApplicationsGrantProbe(run);
    }

    std::vector<std::string> expected{"bundleIdentifier=app.vorlane.app"};
    if (c.documents) {
        expected.push_back("targetApplicationBundleID=" +
                           c.applicationID.value_or("app.vorlane.fixture.editor.desktop"));
    }
    for (auto line : c.lines) {
        if (const auto at = line.find("<store>"); at != std::string::npos) {
            line.replace(at, 7, home.store().string());
        }
        if (const auto at = line.find("<bytes>"); at != std::string::npos) {
            line.replace(at, 7, std::to_string(content.size()));
        }
        expected.push_back(line);
    }
    EXPECT_THAT(recorded.lines(), ElementsAreArray(expected));
    EXPECT_THAT(recorded.exits, ElementsAre(c.status));
}

const std::string grantedLine = "VERDICT: GRANTED (Vorlane reads this store with no extra grant)";
const std::string deniedLine = "VERDICT: DENIED (grant needed, Vorlane does not hold it)";

INSTANTIATE_TEST_SUITE_P(
    RecentItemStoreGrant, GrantRuns,
    testing::Values(
        // The fixture applications are not installed here, so none resolves.
        GrantCase{"ApplicationsReadAndDecoded",
                  false,
                  Store::present,
                  std::nullopt,
                  {"path=<store>", "bytes=<bytes>", "entries=2",
                   "  [0] app.vorlane.fixture.viewer resolves=false stale=unknown",
                   "  [1] app.vorlane.fixture.editor resolves=false stale=unknown", grantedLine},
                  0},
        GrantCase{"DocumentsOfTheDefaultApplication",
                  true,
                  Store::present,
                  std::nullopt,
                  {"path=<store>", "bytes=<bytes>", "entries=2",
                   "  [0] gone.txt resolves=false stale=unknown",
                   "  [1] kept.txt resolves=true stale=unknown", grantedLine},
                  0},
        GrantCase{"DocumentsOfANamedApplication",
                  true,
                  Store::present,
                  std::string("app.vorlane.fixture.viewer.desktop"),
                  {"path=<store>", "bytes=<bytes>", "entries=2",
                   "  [0] other.txt resolves=false stale=unknown",
                   "  [1] gone.txt resolves=false stale=unknown", grantedLine},
                  0},
        GrantCase{"DocumentsOfAnApplicationWithNone",
                  true,
                  Store::present,
                  std::string("App.Unknown.desktop"),
                  {"path=<store>", "bytes=<bytes>", "entries=0", grantedLine},
                  0},
        GrantCase{"AReadRefusedIsDenied",
                  false,
                  Store::refused,
                  std::nullopt,
                  {"path=<store>",
                   "READ FAILED domain=generic code=13 description=Permission denied", deniedLine},
                  1},
        GrantCase{"AnAbsentStoreIsNoDenial",
                  true,
                  Store::absent,
                  std::nullopt,
                  {"path=<store>", "STORE ABSENT: nothing is at the path",
                   "VERDICT: UNMEASURED (no store at this path, so no grant was tested)"},
                  2},
        GrantCase{"AFolderInItsPlaceIsNoDenial",
                  false,
                  Store::folder,
                  std::nullopt,
                  {"path=<store>",
                   "READ FAILED domain=generic code=22 description=Invalid argument",
                   "VERDICT: UNMEASURED (the store could not be read for a reason no grant "
                   "explains)"},
                  2},
        GrantCase{"AMalformedStoreIsUnmeasured",
                  false,
                  Store::malformed,
                  std::nullopt,
                  {"path=<store>", "bytes=<bytes>",
                   "DECODE FAILED: archive read but did not decode to the expected shape",
                   "VERDICT: UNMEASURED (file readable, decode shape unverified)"},
                  2},
        GrantCase{"AnApplicationIdWithASlashReadsNothing",
                  true,
                  Store::refused,
                  std::string("../app.desktop"),
                  {"VERDICT: UNMEASURED (the application id is refused: it holds \"/\"; no store "
                   "was read)"},
                  2},
        GrantCase{"AnApplicationIdWithALeadingDotReadsNothing",
                  true,
                  Store::present,
                  std::string(".hidden.desktop"),
                  {"VERDICT: UNMEASURED (the application id is refused: it begins with \".\"; no "
                   "store was read)"},
                  2}),
    [](const testing::TestParamInfo<GrantCase>& info) { return std::string(info.param.name); });

TEST(RecentItemStoreGrant, ApplicationEntriesComeByLatestUseAndResolveThroughTheResolver) {
    const auto text = xbel({
        bookmark("file:///a",
                 {{"Editor", "2026-03-01T10:00:00Z"}, {"Viewer", "2026-03-04T10:00:00Z"}}),
        bookmark("file:///b", {{"Editor", "2026-03-08T10:00:00Z"}}),
    });
    const auto entries = recentApplicationStoreEntries(
        text, [](const std::string& name, const std::string&) -> std::optional<std::string> {
            if (name == "Editor") {
                return "editor.desktop";
            }
            return std::nullopt;
        });
    ASSERT_TRUE(entries.has_value());
    EXPECT_THAT(*entries,
                ElementsAre(RecentStoreEntry{"Editor", true}, RecentStoreEntry{"Viewer", false}));
    EXPECT_FALSE(recentApplicationStoreEntries("not a bookmark file", &desktopApplicationId));
}

TEST(RecentItemStoreGrant, EntryLinesEscapeTheNameAndSayWhatIsMissing) {
    EXPECT_EQ(recentStoreEntryLine(3, RecentStoreEntry{"a\nVERDICT: GRANTED (x)", true}),
              "  [3] a\\nVERDICT: GRANTED (x) resolves=true stale=unknown");
    EXPECT_EQ(recentStoreEntryLine(0, RecentStoreEntry{std::nullopt, false}),
              "  [0] <no cached name> resolves=false stale=unknown");
}

} // namespace
} // namespace vorlane::probes
