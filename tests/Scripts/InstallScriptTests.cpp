// scripts/install as a user runs it: what it refuses (each with its reason, and nothing written
// anywhere), and the tree it leaves: the version's `cmake --install` tree of this build with its
// update.json, `current` naming it, a launcher that starts it and a desktop entry; a second
// version installed beside the first leaves the first as it was.
#include "Platform/Crypto/Base64.h"
#include "Platform/Update/UpdateInstallation.h"
#include "tests/Scripts/InstallingUser.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::FinishedRun;

const fs::path sourceRoot = VORLANE_SOURCE_ROOT;
const fs::path buildFolder = VORLANE_BUILD_FOLDER;
const fs::path script = sourceRoot / "scripts" / "install";

const std::string firstKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
const std::string secondKey = "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CBgoM=";

std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every path under `folder` with what it is: a link's target, a file's bytes' length and mode,
// a folder. Two equal listings mean nothing under it was added, removed or changed in kind.
std::map<std::string, std::string> listing(const fs::path& folder) {
    std::map<std::string, std::string> found;
    if (!fs::exists(fs::symlink_status(folder))) {
        return found;
    }
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        const auto status = it->symlink_status();
        const auto relative = fs::relative(it->path(), folder).string();
        if (fs::is_symlink(status)) {
            found[relative] = "link " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            found[relative] = "folder";
        } else {
            found[relative] = "file " + std::to_string(fs::file_size(it->path())) + " mode " +
                              std::to_string(static_cast<int>(status.permissions()));
        }
    }
    return found;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class InstallScript : public ::testing::Test {
protected:
    void SetUp() override {
        home = scratch.path() / "home";
        fs::create_directories(home);
    }

    // Runs the script as the installing user with a home of the scratch folder's, the test's
    // PATH (after `pathFirst`) and nothing else of the test's environment.
    FinishedRun install(const std::vector<std::string>& arguments,
                        const std::string& pathFirst = {}) {
        test_support::handOverForInstall(scratch.path(), buildFolder, sourceRoot);
        std::vector<std::string> command{script.string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const char* path = std::getenv("PATH");
        std::string searched = path ? path : "/usr/bin:/bin";
        if (!pathFirst.empty()) {
            searched = pathFirst + ":" + searched;
        }
        auto run = test_support::runToCompletion(
            test_support::asInstallingUserOfBuild(
                buildFolder, sourceRoot, {{"HOME", home.string()}, {"PATH", searched}}, command),
            240s);
        test_support::handOver(scratch.path());
        return run;
    }

    fs::path root() const { return scratch.path() / "root"; }

    // The launcher starts this build's installed program, which refuses a probe launch when it
    // was built without its self-checks; it could not start without the libraries and the run
    // path of its tree.
    void expectLauncherStartsTheInstalledProgram(const fs::path& launcher) {
#if VORLANE_TEST_PROBES_BUILT
        (void)launcher;
#else
        std::map<std::string, std::string> environment{{"HOME", home.string()},
                                                       {"PATH", std::getenv("PATH")},
                                                       {"VORLANE_VERIFY", "1"},
                                                       {"QT_QPA_PLATFORM", "offscreen"}};
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) {
                environment[name] = value;
            }
        }
        const auto started = test_support::runToCompletion(
            test_support::asInstallingUser(environment, {launcher.string()}), 60s);
        EXPECT_EQ(started.status, 2) << started.text();
        EXPECT_NE(started.text().find("UNMEASURED this Vorlane was built without its self-checks"),
                  std::string::npos)
            << started.text();
#endif
    }

    // The desktop entry is one the desktop's own checker accepts.
    static void expectValidDesktopEntry(const fs::path& entry) {
        const auto checked = test_support::runToCompletion({"desktop-file-validate", entry}, 30s);
        EXPECT_EQ(checked.status, 0) << checked.text();
        EXPECT_TRUE(checked.lines.empty()) << checked.text();
    }

    test_support::ScratchFolder scratch{"vorlane-install-script"};
    fs::path home;
};

struct Refusal {
    const char* name;
    // Made before the script runs; what it made is part of what must be left as it was.
    std::function<void(const fs::path& scratch, const fs::path& root)> prepare;
    std::function<std::vector<std::string>(const fs::path& scratch, const fs::path& root)>
        arguments;
    int status;
    std::string says;
    // The root is another user's: made so when the test runs as root, else a folder of root's.
    bool foreignRoot = false;
};

std::vector<std::string> withDefaults(const fs::path& root, std::vector<std::string> more) {
    std::vector<std::string> arguments{
        "--root",    root.string(), "--build-dir", buildFolder.string(),
        "--version", "9.9",         "--build",     "3"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

const auto nothing = [](const fs::path&, const fs::path&) {};

TEST_F(InstallScript, EachRefusalSaysWhyAndWritesNothing) {
    const std::vector<Refusal> refusals = {
        {"an unknown argument", nothing,
         [](const fs::path&, const fs::path& root) { return withDefaults(root, {"--frobnicate"}); },
         2, "unknown argument --frobnicate"},
        {"a flag without its value", nothing,
         [](const fs::path&, const fs::path& root) { return withDefaults(root, {"--feed"}); }, 2,
         "--feed needs a value"},
        {"plain http to another host", nothing,
         [](const fs::path&, const fs::path& root) {
             return withDefaults(root, {"--feed", "http://updates.example.org/feed.json"});
         },
         1, "the feed address must use https (plain http only to 127.0.0.1)"},
        {"a feed address with a space", nothing,
         [](const fs::path&, const fs::path& root) {
             return withDefaults(root, {"--feed", "https://updates.example.org/a b"});
         },
         1, "holds spaces, quotes or backslashes"},
        {"a missing key file", nothing,
         [](const fs::path& scratch, const fs::path& root) {
             return withDefaults(root, {"--trust", (scratch / "no-such-keys").string()});
         },
         1, "cannot read the key file"},
        {"a key file with a line that is no key",
         [](const fs::path& scratch, const fs::path&) {
             write(scratch / "keys", firstKey + "\nnot-a-key\n");
         },
         [](const fs::path& scratch, const fs::path& root) {
             return withDefaults(root, {"--trust", (scratch / "keys").string()});
         },
         1, "line 2 of " + std::string("KEYS") + " is not an Ed25519 public key"},
        {"a key file with only a comment",
         [](const fs::path& scratch, const fs::path&) { write(scratch / "keys", "# none\n\n"); },
         [](const fs::path& scratch, const fs::path& root) {
             return withDefaults(root, {"--trust", (scratch / "keys").string()});
         },
         1, "holds no key"},
        {"a version that leaves its folder", nothing,
         [](const fs::path&, const fs::path& root) {
             return withDefaults(root, {"--version", "../escape"});
         },
         1, "the version \"../escape\" must be"},
        {"a build that is no whole number", nothing,
         [](const fs::path&, const fs::path& root) {
             return withDefaults(root, {"--build", "2.5"});
         },
         1, "the build \"2.5\" must be a whole number"},
        {"a root that cmake --install cannot take", nothing,
         [](const fs::path& scratch, const fs::path&) {
             return withDefaults(scratch / "back\\slash", {});
         },
         1, "holds a backslash, a semicolon or a control character"},
        {"a root of another user's",
         [](const fs::path&, const fs::path& root) { fs::create_directories(root); },
         [](const fs::path&, const fs::path& root) {
             return withDefaults(test_support::testRunsAsRoot() ? root : "/usr/share", {});
         },
         1, "belongs to another user", true},
        {"a folder that is no install root",
         [](const fs::path&, const fs::path& root) { write(root / "notes.txt", "mine\n"); },
         [](const fs::path&, const fs::path& root) { return withDefaults(root, {}); }, 1,
         "holds no versions folder: it is no Vorlane install root"},
        {"a current that is a folder",
         [](const fs::path&, const fs::path& root) {
             fs::create_directories(root / "versions");
             fs::create_directories(root / "current");
         },
         [](const fs::path&, const fs::path& root) { return withDefaults(root, {}); }, 1,
         "current is not a link"},
        {"a folder that is no build",
         [](const fs::path& scratch, const fs::path&) {
             fs::create_directories(scratch / "not-a-build");
         },
         [](const fs::path& scratch, const fs::path& root) {
             return std::vector<std::string>{"--root", root.string(), "--build-dir",
                                             (scratch / "not-a-build").string()};
         },
         1, "is not a configured build folder"},
        {"a version installed already",
         [](const fs::path&, const fs::path& root) {
             write(root / "versions" / "9.9" / "update.json", "{}\n");
         },
         [](const fs::path&, const fs::path& root) { return withDefaults(root, {}); }, 1,
         "version 9.9 is installed already"},
        {"a launcher of someone else's",
         [](const fs::path& scratch, const fs::path&) {
             write(scratch / "home" / ".local" / "bin" / "vorlane", "#!/bin/sh\necho mine\n");
         },
         [](const fs::path&, const fs::path& root) { return withDefaults(root, {}); }, 1,
         "vorlane exists and was not written by this script"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        test_support::ScratchFolder caseScratch{"vorlane-install-refusal"};
        home = caseScratch.path() / "home";
        fs::create_directories(home);
        const auto caseRoot = caseScratch.path() / "root";
        refusal.prepare(caseScratch.path(), caseRoot);
        test_support::handOverForInstall(caseScratch.path(), buildFolder, sourceRoot);
        if (refusal.foreignRoot && test_support::testRunsAsRoot()) {
            ASSERT_EQ(::lchown(caseRoot.c_str(), 12345, 12345), 0);
        }
        const auto before = listing(caseScratch.path());
        std::vector<std::string> command{script.string()};
        const auto arguments = refusal.arguments(caseScratch.path(), caseRoot);
        command.insert(command.end(), arguments.begin(), arguments.end());
        const auto run = test_support::runToCompletion(
            test_support::asInstallingUserOfBuild(
                buildFolder, sourceRoot, {{"HOME", home.string()}, {"PATH", std::getenv("PATH")}},
                command),
            60s);
        EXPECT_EQ(run.status, refusal.status) << run.text();
        std::string says = refusal.says;
        if (const auto at = says.find("KEYS"); at != std::string::npos) {
            says.replace(at, 4, (caseScratch.path() / "keys").string());
        }
        EXPECT_NE(run.text().find(says), std::string::npos) << run.text();
        EXPECT_EQ(listing(caseScratch.path()), before) << "the refused install wrote something";
    }
}

// Root is refused before anything else is looked at. A test run by root runs the script as
// root; any other test poses as root through an `id` that answers 0.
TEST_F(InstallScript, RefusesToRunAsRoot) {
    const auto shims = scratch.path() / "shims";
    write(shims / "id",
          "#!/bin/sh\n[ \"$1\" = -u ] && { echo 0; exit 0; }\nexec /usr/bin/id \"$@\"\n");
    fs::permissions(shims / "id", fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    const auto before = listing(scratch.path());
    const std::string path = test_support::testRunsAsRoot()
                                 ? std::string(std::getenv("PATH"))
                                 : shims.string() + ":" + std::getenv("PATH");
    const auto run = test_support::runToCompletion(
        {"env", "-i", "HOME=" + home.string(), "PATH=" + path, script.string(), "--root",
         root().string(), "--build-dir", buildFolder.string()},
        60s);
    EXPECT_EQ(run.status, 1) << run.text();
    EXPECT_NE(run.text().find("scripts/install: refuses to run as root"), std::string::npos)
        << run.text();
    EXPECT_EQ(listing(scratch.path()), before);
}

// The program's files as this build installs them, under a version folder.
void expectInstalledTree(const fs::path& version) {
    for (const char* program :
         {"Vorlane", "VorlaneRunner", "VorlaneWebProcess", "VorlaneVideoConversion"}) {
        const auto status = fs::status(version / "bin" / program);
        EXPECT_TRUE(fs::is_regular_file(status)) << program;
        EXPECT_NE(status.permissions() & fs::perms::owner_exec, fs::perms::none) << program;
    }
    for (const char* module :
         {"libVorlaneWebEngine.so", "libVorlaneUpdateNetwork.so", "libVorlaneSvgDrawing.so"}) {
        EXPECT_TRUE(fs::is_regular_file(version / "bin" / module)) << module;
    }
    // Where the web engine looks for its locale data first, and makes a folder when none is there.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(version / "bin" / "locales")));
    std::set<std::string> samples;
    for (const auto& entry : fs::directory_iterator(sourceRoot / "Samples")) {
        samples.insert(entry.path().filename().string());
    }
    EXPECT_EQ(namesIn(version / "share" / "vorlane" / "Samples"), samples);
#if VORLANE_TEST_SHARED_LIBS
    EXPECT_TRUE(fs::is_regular_file(version / "lib" / "libPlatform.so"));
    EXPECT_TRUE(fs::is_regular_file(version / "lib" / "libVorlaneProgram.so"));
#endif
}

TEST_F(InstallScript, InstallsAVersionBesideTheLastAndSwitchesCurrentToIt) {
    write(scratch.path() / "keys",
          "# the release keys\n" + firstKey + "\n\n  " + secondKey + "  \n");
    const auto bin = home / "bin";
    const auto applications = home / "applications";
    auto run = install({"--root", root().string(), "--build-dir", buildFolder.string(), "--version",
                        "2.0.0-a", "--build", "7", "--feed", "http://127.0.0.1:4000/feed.json",
                        "--trust", (scratch.path() / "keys").string(), "--bin-dir", bin.string(),
                        "--applications-dir", applications.string()});
    ASSERT_EQ(run.status, 0) << run.text();

    const auto first = root() / "versions" / "2.0.0-a";
    EXPECT_EQ(namesIn(root()), (std::set<std::string>{"current", "versions"}))
        << "a staging folder was left behind";
    EXPECT_EQ(namesIn(root() / "versions"), std::set<std::string>{"2.0.0-a"});
    EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/2.0.0-a"));
    EXPECT_EQ(fs::canonical(root() / "current"), fs::canonical(first));
    expectInstalledTree(first);
    EXPECT_EQ(nlohmann::json::parse(textOf(first / "update.json")),
              (nlohmann::json{{"version", "2.0.0-a"},
                              {"build", 7},
                              {"feed", "http://127.0.0.1:4000/feed.json"},
                              {"publicKeys", {firstKey, secondKey}},
                              {"automaticChecks", false}}));
    // The updater reads it as this copy's own.
    const auto read = platform::update::readUpdateConfiguration(first / "update.json");
    ASSERT_TRUE(std::holds_alternative<platform::update::UpdateConfiguration>(read));
    platform::update::UpdateConfiguration expected;
    expected.version = "2.0.0-a";
    expected.build = 7;
    expected.feedAddress = "http://127.0.0.1:4000/feed.json";
    for (const auto& key : {firstKey, secondKey}) {
        const auto bytes = platform::base64Decode(key);
        ASSERT_TRUE(bytes && bytes->size() == 32);
        platform::Ed25519PublicKey publicKey{};
        std::copy(bytes->begin(), bytes->end(), publicKey.begin());
        expected.trustedKeys.push_back(publicKey);
    }
    EXPECT_EQ(std::get<platform::update::UpdateConfiguration>(read), expected);

    // The launcher starts what `current` names: this build's program, which refuses a probe
    // launch when it was built without its self-checks.
    const auto launcher = bin / "vorlane";
    EXPECT_NE(fs::status(launcher).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(textOf(launcher).find("exec '" + (root() / "current" / "bin" / "Vorlane").string() +
                                    "' \"$@\""),
              std::string::npos)
        << textOf(launcher);
    expectLauncherStartsTheInstalledProgram(launcher);
    expectValidDesktopEntry(applications / "vorlane.desktop");
    const std::string entry = textOf(applications / "vorlane.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nName=Vorlane\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=\"" + launcher.string() + "\"\n"), std::string::npos) << entry;

    // A second version, with neither feed nor keys, goes beside the first; the first stays as
    // it was and `current` names the second.
    const auto firstBefore = listing(first);
    const std::string firstConfiguration = textOf(first / "update.json");
    run = install({"--root", root().string(), "--build-dir", buildFolder.string(), "--version",
                   "2.1.0", "--build", "8", "--bin-dir", bin.string(), "--applications-dir",
                   applications.string()});
    ASSERT_EQ(run.status, 0) << run.text();
    EXPECT_EQ(namesIn(root()), (std::set<std::string>{"current", "versions"}));
    EXPECT_EQ(namesIn(root() / "versions"), (std::set<std::string>{"2.0.0-a", "2.1.0"}));
    EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/2.1.0"));
    EXPECT_EQ(listing(first), firstBefore);
    EXPECT_EQ(textOf(first / "update.json"), firstConfiguration);
    expectInstalledTree(root() / "versions" / "2.1.0");
    EXPECT_EQ(nlohmann::json::parse(textOf(root() / "versions" / "2.1.0" / "update.json")),
              (nlohmann::json{{"version", "2.1.0"},
                              {"build", 8},
                              {"publicKeys", nlohmann::json::array()},
                              {"automaticChecks", false}}));
    const auto readSecond =
        platform::update::readUpdateConfiguration(root() / "versions" / "2.1.0" / "update.json");
    ASSERT_TRUE(std::holds_alternative<platform::update::UpdateConfiguration>(readSecond));
    EXPECT_EQ(std::get<platform::update::UpdateConfiguration>(readSecond).feedAddress,
              std::nullopt);

    // The same version again is refused unless asked to replace it; replaced, it is whole.
    run = install({"--root", root().string(), "--build-dir", buildFolder.string(), "--version",
                   "2.1.0", "--build", "9", "--bin-dir", bin.string(), "--applications-dir",
                   applications.string(), "--replace"});
    ASSERT_EQ(run.status, 0) << run.text();
    EXPECT_EQ(namesIn(root()), (std::set<std::string>{"current", "versions"}));
    EXPECT_EQ(nlohmann::json::parse(textOf(root() / "versions" / "2.1.0" / "update.json"))["build"],
              9);
    expectInstalledTree(root() / "versions" / "2.1.0");
}

// Folders with spaces, quotes and the characters a desktop entry escapes: the launcher and
// the desktop entry still name them whole.
TEST_F(InstallScript, FoldersWithSpacesAndQuotesAreNamedWhole) {
    const auto odd = scratch.path() / "it's a \"folder\" $HOME `x`";
    const auto run = install({"--root", (odd / "root").string(), "--build-dir",
                              buildFolder.string(), "--bin-dir", (odd / "bin").string(),
                              "--applications-dir", (odd / "applications").string()});
    ASSERT_EQ(run.status, 0) << run.text();
    expectInstalledTree(odd / "root" / "current");
    expectLauncherStartsTheInstalledProgram(odd / "bin" / "vorlane");
    expectValidDesktopEntry(odd / "applications" / "vorlane.desktop");
    // The entry's program, read as the desktop entry format reads it: the value's escapes
    // first (a backslash written twice), then the quoted argument's (a backslash before ", `, $
    // and itself).
    const std::string entry = textOf(odd / "applications" / "vorlane.desktop");
    const auto at = entry.find("\nExec=");
    ASSERT_NE(at, std::string::npos) << entry;
    const auto end = entry.find('\n', at + 1);
    std::string value;
    for (auto index = at + 6; index < end; ++index) {
        if (entry[index] == '\\' && index + 1 < end && entry[index + 1] == '\\') {
            ++index;
        }
        value += entry[index];
    }
    ASSERT_TRUE(value.size() >= 2 && value.front() == '"' && value.back() == '"') << value;
    std::string program;
    for (std::size_t index = 1; index + 1 < value.size(); ++index) {
        if (value[index] == '\\') {
            ++index;
        }
        program += value[index];
    }
    EXPECT_EQ(program, (odd / "bin" / "vorlane").string()) << entry;
}

// The build is only read: a build folder the installing user may not write (root's, another
// user's) installs, and nothing in it is added or changed.
TEST_F(InstallScript, InstallsWithoutWritingIntoTheBuildFolder) {
    const auto topOf = [] {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(buildFolder)) {
            const auto status = entry.symlink_status();
            std::string facts = std::to_string(static_cast<int>(status.type()));
            if (fs::is_regular_file(status)) {
                struct stat seen {};
                ::lstat(entry.path().c_str(), &seen);
                facts += " " + std::to_string(seen.st_size) + " " +
                         std::to_string(seen.st_mtim.tv_sec) + "." +
                         std::to_string(seen.st_mtim.tv_nsec);
            }
            found[entry.path().filename().string()] = facts;
        }
        return found;
    };
    const auto before = topOf();
    const auto run =
        install({"--root", root().string(), "--build-dir", buildFolder.string(), "--version",
                 "3.0.0", "--build", "4", "--bin-dir", (home / "bin").string(),
                 "--applications-dir", (home / "applications").string()});
    ASSERT_EQ(run.status, 0) << run.text();
    expectInstalledTree(root() / "versions" / "3.0.0");
    EXPECT_EQ(topOf(), before) << "the install wrote into the build folder";
    EXPECT_EQ(namesIn(root()), (std::set<std::string>{"current", "versions"}))
        << "the install's own list of files was left behind";
}

// Without --version and --build, update.json says what this build is.
TEST_F(InstallScript, TakesTheVersionAndBuildOfTheBuildItInstalls) {
    const std::string stated = textOf(buildFolder / "vorlane-version.txt");
    std::map<std::string, std::string> values;
    std::istringstream lines(stated);
    for (std::string line; std::getline(lines, line);) {
        if (const auto at = line.find('='); at != std::string::npos) {
            values[line.substr(0, at)] = line.substr(at + 1);
        }
    }
    ASSERT_EQ(values.size(), 2u) << stated;
    EXPECT_EQ(values["version"], VORLANE_PROJECT_VERSION);
    const auto run =
        install({"--root", root().string(), "--build-dir", buildFolder.string(), "--bin-dir",
                 (home / "bin").string(), "--applications-dir", (home / "applications").string()});
    ASSERT_EQ(run.status, 0) << run.text();
    const auto configuration = nlohmann::json::parse(
        textOf(root() / "versions" / VORLANE_PROJECT_VERSION / "update.json"));
    EXPECT_EQ(configuration["version"], VORLANE_PROJECT_VERSION);
    EXPECT_EQ(configuration["build"], std::stoll(values["build"]));
}

} // namespace
} // namespace vorlane
