// The shared desktop-entry reader: identifiers with and without ".desktop", the fields both
// readers need from one file, and a launch by path that hands file URIs on without a shell.
#include "Platform/Applications/DesktopEntryReader.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;

const std::string argumentRecorder = VORLANE_ARGUMENT_RECORDER;

TEST(DesktopEntryReaderTest, IdentifiersGainAndLoseTheirSuffixOnce) {
    struct Case {
        std::string identifier;
        std::string withSuffix;
        std::string without;
    };
    const Case cases[] = {
        {"org.example.Viewer", "org.example.Viewer.desktop", "org.example.Viewer"},
        {"org.example.Viewer.desktop", "org.example.Viewer.desktop", "org.example.Viewer"},
        {"xterm.desktop.desktop", "xterm.desktop.desktop", "xterm.desktop"},
        {"desktop", "desktop.desktop", "desktop"},
        {".desktop", ".desktop", ".desktop"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktopFileID(c.identifier), c.withSuffix) << c.identifier;
        EXPECT_EQ(withoutDesktopSuffix(c.identifier), c.without) << c.identifier;
    }
}

class DesktopEntryReaderFileTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& body) {
        const auto path = scratch.path() / name;
        std::ofstream(path) << "[Desktop Entry]\nType=Application\n" << body;
        return path;
    }
    test_support::ScratchFolder scratch{"vorlane-entry-reader"};
};

TEST_F(DesktopEntryReaderFileTest, ReadsTheFieldsOfAThemedAndOfAFileIcon) {
    const auto themed = readDesktopEntryFile(
        write("themed.desktop", "Name=Viewer\nExec=/usr/bin/touch %F\nIcon=viewer\n"
                                "StartupWMClass=ViewerMain\nHidden=true\n"));
    ASSERT_TRUE(themed);
    EXPECT_EQ(themed->name, "Viewer");
    EXPECT_EQ(themed->executable, "touch");
    EXPECT_EQ(themed->startupWMClass, "ViewerMain");
    EXPECT_EQ(themed->icon, "viewer");
    ASSERT_FALSE(themed->iconNames.empty());
    EXPECT_EQ(themed->iconNames.front(), "viewer");
    EXPECT_TRUE(themed->iconFile.empty());
    EXPECT_TRUE(themed->hidden);

    const auto icon = (scratch.path() / "picture.png").string();
    const auto file = readDesktopEntryFile(
        write("file.desktop", "Name=Picture\nExec=/usr/bin/touch\nIcon=" + icon + "\n"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->iconFile, icon);
    EXPECT_TRUE(file->iconNames.empty());
    EXPECT_FALSE(file->hidden);

    EXPECT_FALSE(readDesktopEntryFile((scratch.path() / "absent.desktop").string()));
    EXPECT_FALSE(readDesktopEntryFile(
        write("missing.desktop", "Name=Missing\nExec=/nonexistent/vorlane-program\n")));
}

TEST_F(DesktopEntryReaderFileTest, ReadsTheActionsTheEntryListsInItsOrder) {
    const auto entry = write("actions.desktop",
                             "Name=Editor\nExec=/usr/bin/touch\nActions=window;private;unnamed;\n\n"
                             "[Desktop Action window]\nName=New Window\nExec=/usr/bin/touch\n\n"
                             "[Desktop Action private]\nName=New Private Window\n"
                             "Exec=/usr/bin/touch\n\n"
                             "[Desktop Action unnamed]\nExec=/usr/bin/touch\n");
    EXPECT_EQ(readDesktopEntryActions(entry.string()),
              (std::vector<DesktopEntryActionFields>{{"window", "New Window"},
                                                     {"private", "New Private Window"},
                                                     {"unnamed", "Unnamed"}}));
    EXPECT_TRUE(readDesktopEntryActions(
                    write("plain.desktop", "Name=Plain\nExec=/usr/bin/touch\n").string())
                    .empty());
    EXPECT_TRUE(readDesktopEntryActions((scratch.path() / "absent.desktop").string()).empty());
}

TEST_F(DesktopEntryReaderFileTest, LaunchesWithFilesAsArgumentsAndNoShell) {
    const auto out = scratch.path() / "out";
    fs::create_directories(out);
    const auto entry = write("touch.desktop", "Name=Touch\nExec=/usr/bin/touch %F\n");
    // A shell would run a second command here; as an argument it is one file's name.
    const auto target = out / "a;touch b";
    DesktopEntryLaunchRequest request;
    request.uris = {"file://" + (out / "a%3Btouch%20b").string()};
    request.watchedChildren = std::make_shared<std::atomic<std::size_t>>(0);
    const auto launched = launchDesktopEntryFile(entry.string(), request);
    ASSERT_TRUE(launched.started) << launched.error;
    EXPECT_FALSE(launched.notFound);
    EXPECT_TRUE(launched.pid);
    EXPECT_EQ(request.watchedChildren->load(), 1u);
    // The main context reaps the child when it ends; a guard gives up rather than hang.
    bool timedOut = false;
    const guint guard = g_timeout_add_seconds(
        5,
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (request.watchedChildren->load() != 0 && !timedOut) {
        g_main_context_iteration(nullptr, TRUE);
    }
    if (!timedOut) {
        g_source_remove(guard);
    }
    ASSERT_EQ(request.watchedChildren->load(), 0u) << "the child was never reaped";
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(out / "a"));

    const auto absent = launchDesktopEntryFile((scratch.path() / "none.desktop").string(), {});
    EXPECT_TRUE(absent.notFound);
    EXPECT_FALSE(absent.started);
}

// The file's URI as a file manager hands it over: every byte that needs it percent-encoded.
std::string fileURI(const fs::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string text = uri ? uri : "";
    g_free(uri);
    return text;
}

// Runs the main context until every watched child of the launch is reaped, at most 10 s.
bool reapAll(const std::atomic<std::size_t>& children) {
    bool timedOut = false;
    const guint guard = g_timeout_add_seconds(
        10,
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (children.load() != 0 && !timedOut) {
        g_main_context_iteration(nullptr, TRUE);
    }
    if (!timedOut) {
        g_source_remove(guard);
    }
    return children.load() == 0;
}

// What each process the recorder ran in `folder` was given, sorted.
std::vector<std::vector<std::string>> recordedArguments(const fs::path& folder) {
    std::vector<std::vector<std::string>> processes;
    for (const auto& record : fs::directory_iterator(folder)) {
        if (record.path().extension() != ".args") {
            continue;
        }
        std::ifstream in(record.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::string> arguments;
        for (std::size_t start = 0; start < bytes.size();) {
            const auto end = bytes.find('\0', start);
            arguments.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        processes.push_back(std::move(arguments));
    }
    std::ranges::sort(processes);
    return processes;
}

// The Exec line's field codes as the freedesktop desktop entry format replaces them: a file code
// gives local paths, a URL code the URLs (a local file as its path, which that format
// allows), a single-file or single-URL code one process for each, %i, %c and %k
// the icon, the name and the entry's own path, %% a percent sign, and the deprecated codes
// nothing. Every file name reaches the program whole, whatever characters a shell would read.
TEST_F(DesktopEntryReaderFileTest, ReplacesTheFieldCodesOfExecAsDesktopEntriesSay) {
    const auto files = scratch.path() / "files";
    fs::create_directories(files);
    const std::string spaced = (files / "two words.txt").string();
    const std::string quoted = (files / "it's \"quoted\" $(true) `x`;.txt").string();
    const std::string percent = (files / "50% off.txt").string();
    const std::string web = "https://example.com/page?q=a%20b&r=2";
    struct Case {
        std::string name;
        std::string arguments; // after the recorder and its folder on the Exec line
        std::vector<std::string> uris;
        std::vector<std::vector<std::string>> processes;
    };
    const std::string entryName = "Viewer";
    const auto entryFile = [&](int index) {
        return scratch.path() / ("case" + std::to_string(index) + ".desktop");
    };
    const std::vector<Case> cases = {
        {"one file per process", "%f", {fileURI(spaced), fileURI(quoted)}, {{quoted}, {spaced}}},
        {"every file in one",
         "--open %F",
         {fileURI(spaced), fileURI(quoted), fileURI(percent)},
         {{"--open", spaced, quoted, percent}}},
        {"one URL per process", "%u", {fileURI(spaced), web}, {{spaced}, {web}}},
        {"every URL in one", "%U", {fileURI(quoted), web}, {{quoted, web}}},
        {"no file for a file code", "%F", {}, {{}}},
        {"icon, name and entry",
         "%i %c %k",
         {},
         {{"--icon", "viewer-icon", entryName, entryFile(5).string()}}},
        {"a literal percent", "100%% %%f", {}, {{"100%", "%f"}}},
        {"quoted arguments",
         // The entry file escapes the backslash that escapes the quote.
         R"("two words" "say \\"hi\\"" %F)",
         {fileURI(spaced)},
         {{"two words", "say \"hi\"", spaced}}},
        {"deprecated codes removed",
         "%d %D %n %N %v %m --then %F",
         {fileURI(spaced)},
         {{"--then", spaced}}},
        {"deprecated codes beside the entry's path and a literal percent",
         "%n %k --then %%n",
         {},
         {{entryFile(9).string(), "--then", "%n"}}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = scratch.path() / ("run" + std::to_string(index));
        fs::create_directories(folder);
        const auto entry =
            write(entryFile(index++).filename().string(),
                  "Name=" + entryName + "\nIcon=viewer-icon\nExec=" + argumentRecorder + " " +
                      folder.string() + " " + c.arguments + "\n");
        const auto& expected = c.processes;
        DesktopEntryLaunchRequest request;
        request.uris = c.uris;
        request.watchedChildren = std::make_shared<std::atomic<std::size_t>>(0);
        const auto launched = launchDesktopEntryFile(entry.string(), request);
        ASSERT_TRUE(launched.started) << launched.error;
        EXPECT_EQ(launched.pids.size(), expected.size());
        EXPECT_EQ(launched.pid,
                  launched.pids.empty() ? std::nullopt : std::optional(launched.pids.front()));
        ASSERT_TRUE(reapAll(*request.watchedChildren)) << "a child was never reaped";
        for (const auto pid : launched.pids) {
            // Reaped by the watch, so no zombie is left behind.
            EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
            EXPECT_EQ(errno, ECHILD);
        }
        EXPECT_EQ(recordedArguments(folder), expected);
    }
}

// An Exec line is split into words as the desktop entry format says and run with no shell: the
// words a shell would act on (a second command, a pipe, a redirection, a substitution, a
// variable, a glob) reach the program as the arguments the entry wrote, and nothing else runs.
TEST_F(DesktopEntryReaderFileTest, ShellWordsOfAnExecLineAreArgumentsAndNothingElseRuns) {
    const auto work = scratch.path() / "work";
    fs::create_directories(work);
    const std::string planted = (work / "planted").string();
    struct Case {
        std::string name;
        std::string arguments; // after the recorder and its folder on the Exec line
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a second command", "a ; touch " + planted, {"a", ";", "touch", planted}},
        {"and, or", "a && touch " + planted + " || b", {"a", "&&", "touch", planted, "||", "b"}},
        {"a pipe and a redirection",
         "a | tee " + planted + " > " + planted,
         {"a", "|", "tee", planted, ">", planted}},
        // The entry file escapes the backslash that escapes "$" and "`" inside quotes.
        {"substitutions",
         "\"\\\\$(touch " + planted + ")\" \"\\\\`touch " + planted + "\\\\`\"",
         {"$(touch " + planted + ")", "`touch " + planted + "`"}},
        {"a variable and a glob", R"($HOME * ~)", {"$HOME", "*", "~"}},
        {"a background job", "a & touch " + planted, {"a", "&", "touch", planted}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = scratch.path() / ("words" + std::to_string(index));
        fs::create_directories(folder);
        const auto entry = write("words" + std::to_string(index++) + ".desktop",
                                 "Name=Words\nExec=" + argumentRecorder + " " + folder.string() +
                                     " " + c.arguments + "\n");
        DesktopEntryLaunchRequest request;
        request.watchedChildren = std::make_shared<std::atomic<std::size_t>>(0);
        const auto launched = launchDesktopEntryFile(entry.string(), request);
        ASSERT_TRUE(launched.started) << launched.error;
        ASSERT_TRUE(reapAll(*request.watchedChildren)) << "a child was never reaped";
        EXPECT_EQ(recordedArguments(folder), (std::vector<std::vector<std::string>>{c.expected}));
        EXPECT_FALSE(fs::exists(planted)) << "a shell ran a word of the line";
    }
}

} // namespace
} // namespace vorlane::platform
