// Typed user defaults (in memory and in JSON files), folder resolution, atomic writes, no-replace
// moves and whole-file reads, each against a scratch folder made for the test.
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Storage/UserDefaults.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;
using test_support::CapturedDebugLog;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vorlane-storage-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

    // Every name in the folder, for seeing what a failed write left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(path_)) {
            result.push_back(entry.path().filename().string());
        }
        return result;
    }

private:
    fs::path path_;
};

std::string textOf(const fs::path& path) {
    auto bytes = readFile(path);
    if (!bytes) {
        ADD_FAILURE() << "missing file " << path;
        return {};
    }
    return {bytes->begin(), bytes->end()};
}

void writePlain(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// --- typed values ---

struct StoredKind {
    const char* name;
    DefaultsValue value;
};

const std::vector<StoredKind>& everyKind() {
    static const std::vector<StoredKind> kinds = {
        {"bool", true},
        {"int", std::int64_t{42}},
        {"double", 42.0},
        {"string", std::string("42")},
        {"data", DefaultsData{0x34, 0x32}},
        {"strings", DefaultsStringArray{"42"}},
    };
    return kinds;
}

// Which readers find something: a reader of another kind must not convert.
std::vector<std::string> kindsReadable(const UserDefaults& defaults, std::string_view key) {
    std::vector<std::string> found;
    if (defaults.boolean(key)) {
        found.emplace_back("bool");
    }
    if (defaults.int64(key)) {
        found.emplace_back("int");
    }
    if (defaults.double_(key)) {
        found.emplace_back("double");
    }
    if (defaults.string(key)) {
        found.emplace_back("string");
    }
    if (defaults.data(key)) {
        found.emplace_back("data");
    }
    if (defaults.stringArray(key)) {
        found.emplace_back("strings");
    }
    return found;
}

TEST(UserDefaults, TypedReadsNeverConvertBetweenKinds) {
    for (const auto& kind : everyKind()) {
        SCOPED_TRACE(kind.name);
        InMemoryUserDefaults defaults;
        defaults.setValue("key", kind.value);
        EXPECT_THAT(kindsReadable(defaults, "key"), ElementsAre(kind.name));
        EXPECT_EQ(defaults.value("key"), std::optional<DefaultsValue>(kind.value));
    }
}

TEST(UserDefaults, TypedSettersStoreTheirOwnKind) {
    InMemoryUserDefaults defaults;
    defaults.set("flag", false);
    defaults.set("small", 7); // an int, stored as int64
    defaults.set("wide", std::numeric_limits<std::int64_t>::min());
    defaults.set("ratio", 0.1);
    defaults.set("literal", "text"); // must not become a bool
    defaults.set("view", std::string_view("view"));
    defaults.set("bytes", DefaultsData{0, 255});
    defaults.set("list", DefaultsStringArray{"a", "b"});

    EXPECT_EQ(defaults.boolean("flag"), false);
    EXPECT_EQ(defaults.int64("small"), 7);
    EXPECT_EQ(defaults.int64("wide"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(defaults.double_("ratio"), 0.1);
    EXPECT_EQ(defaults.string("literal"), "text");
    EXPECT_EQ(defaults.boolean("literal"), std::nullopt);
    EXPECT_EQ(defaults.string("view"), "view");
    EXPECT_EQ(defaults.data("bytes"), (DefaultsData{0, 255}));
    EXPECT_EQ(defaults.stringArray("list"), (DefaultsStringArray{"a", "b"}));
    EXPECT_THAT(defaults.keys(),
                ElementsAre("bytes", "flag", "list", "literal", "ratio", "small", "view", "wide"));
}

TEST(UserDefaults, SettingAnotherKindReplacesAndRemoveForgets) {
    InMemoryUserDefaults defaults;
    defaults.set("key", std::int64_t{3});
    defaults.set("key", "three");
    EXPECT_EQ(defaults.int64("key"), std::nullopt);
    EXPECT_EQ(defaults.string("key"), "three");
    EXPECT_TRUE(defaults.contains("key"));
    defaults.remove("key");
    defaults.remove("never-there");
    EXPECT_FALSE(defaults.contains("key"));
    EXPECT_THAT(defaults.keys(), IsEmpty());
}

struct RefusedWrite {
    const char* name;
    std::function<void(UserDefaults&)> write;
};

// What could not be saved later is refused now, and leaves the earlier value in place.
TEST(UserDefaults, RefusesValuesThatCouldNotBeSaved) {
    const std::vector<RefusedWrite> cases = {
        {"NaN", [](UserDefaults& d) { d.set("key", std::nan("")); }},
        {"infinity",
         [](UserDefaults& d) { d.set("key", std::numeric_limits<double>::infinity()); }},
        {"negative infinity",
         [](UserDefaults& d) { d.set("key", -std::numeric_limits<double>::infinity()); }},
        {"non-finite through setValue",
         [](UserDefaults& d) { d.setValue("key", DefaultsValue(HUGE_VAL)); }},
        {"ill-formed text", [](UserDefaults& d) { d.set("key", "\xC3\x28"); }},
        {"encoded surrogate", [](UserDefaults& d) { d.set("key", "\xED\xA0\x80"); }},
        {"overlong slash", [](UserDefaults& d) { d.set("key", "\xC0\xAF"); }},
        {"truncated sequence", [](UserDefaults& d) { d.set("key", "ok\xE2\x82"); }},
        {"ill-formed array element",
         [](UserDefaults& d) {
             d.set("key", DefaultsStringArray{"fine", "\xFF"});
         }},
        {"ill-formed key", [](UserDefaults& d) { d.set("\xFFkey", true); }},
        {"unsigned above int64",
         [](UserDefaults& d) { d.set("key", std::numeric_limits<std::uint64_t>::max()); }},
    };
    ScratchFolder scratch;
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        InMemoryUserDefaults memory;
        JsonFileUserDefaults file(scratch.path(), "app.vorlane");
        for (UserDefaults* defaults :
             {static_cast<UserDefaults*>(&memory), static_cast<UserDefaults*>(&file)}) {
            defaults->set("key", 1.5);
            EXPECT_THROW(refused.write(*defaults), std::invalid_argument);
            EXPECT_EQ(defaults->value("key"), std::optional<DefaultsValue>(1.5));
            EXPECT_THAT(defaults->keys(), ElementsAre("key"));
        }
        JsonFileUserDefaults reloaded(scratch.path(), "app.vorlane");
        EXPECT_EQ(reloaded.double_("key"), 1.5);
    }
}

TEST(UserDefaults, AcceptsWellFormedUnicode) {
    InMemoryUserDefaults defaults;
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF";
    defaults.set(text, text);
    EXPECT_EQ(defaults.string(text), text);
}

// --- JSON file suites ---

TEST(JsonFileUserDefaults, EveryKindReadsBackTypedInANewInstance) {
    const std::vector<std::pair<std::string, DefaultsValue>> values = {
        {"bool.true", true},
        {"bool.false", false},
        {"int.zero", std::int64_t{0}},
        {"int.max", std::numeric_limits<std::int64_t>::max()},
        {"int.min", std::numeric_limits<std::int64_t>::min()},
        {"double.whole", 3.0},
        {"double.tenth", 0.1},
        {"double.tiny", 5e-324},
        {"double.huge", 1.7976931348623157e308},
        {"double.negative", -2.5},
        {"string.empty", std::string()},
        {"string.unicode", std::string("\"quoted\" \\ caf\xC3\xA9\n\t")},
        {"data.empty", DefaultsData{}},
        {"data.binary", DefaultsData{0, 1, 2, 0xFE, 0xFF, 0}},
        {"strings.empty", DefaultsStringArray{}},
        {"strings.some", DefaultsStringArray{"", "b", "a"}},
        {"", std::string("the empty key")},
    };
    ScratchFolder scratch;
    {
        JsonFileUserDefaults defaults(scratch.path(), "app.vorlane");
        for (const auto& [key, value] : values) {
            defaults.setValue(key, value);
        }
    }
    JsonFileUserDefaults reloaded(scratch.path(), "app.vorlane");
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reloaded.value(key), std::optional<DefaultsValue>(value));
    }
    EXPECT_EQ(reloaded.keys().size(), values.size());
    // A whole double keeps its kind through the file.
    EXPECT_EQ(reloaded.int64("double.whole"), std::nullopt);
    EXPECT_EQ(reloaded.double_("int.zero"), std::nullopt);
}

TEST(JsonFileUserDefaults, FileNamesEachValuesKind) {
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "Vorlane";
    JsonFileUserDefaults defaults(folder, "app.vorlane.probe.XYZ");
    EXPECT_FALSE(fs::exists(folder)) << "opening alone must not create anything";

    defaults.set("count", std::int64_t{3});
    defaults.set("on", true);
    defaults.set("ratio", 1.0);
    defaults.set("name", "x");
    defaults.set("blob", DefaultsData{'h', 'i'});
    defaults.set("names", DefaultsStringArray{"a"});

    EXPECT_EQ(defaults.filePath(), folder / "app.vorlane.probe.XYZ.json");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(nlohmann::json::parse(textOf(defaults.filePath())), nlohmann::json::parse(R"({
        "count": {"int": 3}, "on": {"bool": true}, "ratio": {"double": 1.0},
        "name": {"string": "x"}, "blob": {"data": "aGk="}, "names": {"strings": ["a"]}})"));
    EXPECT_THAT(textOf(defaults.filePath()), HasSubstr("1.0"));

    defaults.remove("count");
    EXPECT_FALSE(nlohmann::json::parse(textOf(defaults.filePath())).contains("count"));
    EXPECT_THAT(scratch.names(), ElementsAre("Vorlane"));
    std::vector<std::string> inFolder;
    for (const auto& entry : fs::directory_iterator(folder)) {
        inFolder.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(inFolder, ElementsAre("app.vorlane.probe.XYZ.json"));
}

TEST(JsonFileUserDefaults, ReadsHandWrittenWholeNumberAsDouble) {
    ScratchFolder scratch;
    writePlain(scratch.path() / "app.vorlane.json", R"({"ratio": {"double": 2}})");
    JsonFileUserDefaults defaults(scratch.path(), "app.vorlane");
    EXPECT_EQ(defaults.double_("ratio"), 2.0);
    EXPECT_FALSE(fs::exists(scratch.path() / "app.vorlane.json.corrupt"));
}

TEST(JsonFileUserDefaults, UnreadableFileIsMovedAsideWholeAndSuiteStartsEmpty) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"key\": {\"int\": 3"},
        {"empty file", ""},
        {"array at top", "[1, 2]"},
        {"value without kind", R"({"key": 3})"},
        {"unknown kind", R"({"key": {"colour": "red"}})"},
        {"two kinds", R"({"key": {"int": 1, "bool": true}})"},
        {"fraction as int", R"({"key": {"int": 1.5}})"},
        {"int above range", R"({"key": {"int": 9223372036854775808}})"},
        {"null double", R"({"key": {"double": null}})"},
        {"overflowing double", R"({"key": {"double": 1e999}})"},
        {"text as bool", R"({"key": {"bool": "true"}})"},
        {"number in strings", R"({"key": {"strings": ["a", 1]}})"},
        {"bad Base64", R"({"key": {"data": "!!!"}})"},
        {"ill-formed UTF-8", "{\"key\": {\"string\": \"\xFF\"}}"},
        {"one good and one bad", R"({"good": {"int": 1}, "key": {"int": "1"}})"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        ScratchFolder scratch;
        CapturedDebugLog log;
        const fs::path file = scratch.path() / "app.vorlane.json";
        writePlain(file, content);

        JsonFileUserDefaults defaults(scratch.path(), "app.vorlane");
        EXPECT_THAT(defaults.keys(), IsEmpty());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(textOf(scratch.path() / "app.vorlane.json.corrupt"), content);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr("[vorlane] "));
        EXPECT_THAT(log.lines[0], HasSubstr("app.vorlane.json.corrupt"));

        defaults.set("fresh", true);
        EXPECT_EQ(JsonFileUserDefaults(scratch.path(), "app.vorlane").boolean("fresh"), true);
        EXPECT_EQ(textOf(scratch.path() / "app.vorlane.json.corrupt"), content);
    }
}

TEST(JsonFileUserDefaults, SecondCorruptFileDoesNotReplaceTheFirst) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "s.json";
    writePlain(file, "first");
    JsonFileUserDefaults first(scratch.path(), "s");
    writePlain(file, "second");
    JsonFileUserDefaults second(scratch.path(), "s");
    writePlain(file, "third");
    JsonFileUserDefaults third(scratch.path(), "s");

    EXPECT_EQ(textOf(scratch.path() / "s.json.corrupt"), "first");
    EXPECT_EQ(textOf(scratch.path() / "s.json.corrupt.1"), "second");
    EXPECT_EQ(textOf(scratch.path() / "s.json.corrupt.2"), "third");
}

TEST(JsonFileUserDefaults, FolderInTheWayOfTheFileIsMovedAside) {
    ScratchFolder scratch;
    fs::create_directory(scratch.path() / "s.json");
    writePlain(scratch.path() / "s.json" / "inside", "kept");
    JsonFileUserDefaults defaults(scratch.path(), "s");
    EXPECT_THAT(defaults.keys(), IsEmpty());
    EXPECT_EQ(textOf(scratch.path() / "s.json.corrupt" / "inside"), "kept");
    defaults.set("k", true);
    EXPECT_EQ(JsonFileUserDefaults(scratch.path(), "s").boolean("k"), true);
}

TEST(UserDefaultsSuites, BadSuiteNamesAreRefusedEverywhere) {
    const std::vector<std::string> bad = {
        "",
        "/",
        "a/b",
        "..",
        "../escape",
        "app..vorlane",
        std::string("nul\0byte", 8),
        "line\nbreak",
        "\xFF",
        std::string(201, 'a'),
    };
    ScratchFolder scratch;
    InMemoryUserDefaultsSuites memory;
    JsonFileUserDefaultsSuites files(scratch.path());
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_THROW(validateSuiteName(name), std::invalid_argument);
        EXPECT_THROW(memory.suite(name), std::invalid_argument);
        EXPECT_THROW(memory.removeSuite(name), std::invalid_argument);
        EXPECT_THROW(files.suite(name), std::invalid_argument);
        EXPECT_THROW(files.removeSuite(name), std::invalid_argument);
        EXPECT_THROW(JsonFileUserDefaults(scratch.path(), name), std::invalid_argument);
    }
    EXPECT_THAT(scratch.names(), IsEmpty());
    const std::vector<std::string> good = {
        "app.vorlane", "app.vorlane.probe.XYZ", "vorlane.probe.x.1B2C-3D", "a.b",
        "s p a c e",   "caf\xC3\xA9",           std::string(200, 'a')};
    for (const auto& name : good) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(validateSuiteName(name));
        files.suite(name)->set("k", true);
        EXPECT_TRUE(fs::exists(scratch.path() / (name + ".json")));
    }
}

TEST(UserDefaultsSuites, SameNameGivesSharedSuiteAndNamesAreSeparate) {
    ScratchFolder scratch;
    InMemoryUserDefaultsSuites memory;
    JsonFileUserDefaultsSuites files(scratch.path());
    for (UserDefaultsSuites* suites :
         {static_cast<UserDefaultsSuites*>(&memory), static_cast<UserDefaultsSuites*>(&files)}) {
        auto standard = suites->standard();
        auto again = suites->suite("app.vorlane");
        auto probe = suites->suite("app.vorlane.probe.XYZ");
        standard->set("key", "standard");
        probe->set("key", "probe");
        EXPECT_EQ(again->string("key"), "standard");
        EXPECT_EQ(probe->string("key"), "probe");
    }
    JsonFileUserDefaultsSuites reopened(scratch.path());
    EXPECT_EQ(reopened.standard()->string("key"), "standard");
    EXPECT_EQ(reopened.suite("app.vorlane.probe.XYZ")->string("key"), "probe");
}

TEST(UserDefaultsSuites, RemoveSuiteEmptiesOpenHoldersAndLeavesOthers) {
    ScratchFolder scratch;
    InMemoryUserDefaultsSuites memory;
    JsonFileUserDefaultsSuites files(scratch.path());
    for (UserDefaultsSuites* suites :
         {static_cast<UserDefaultsSuites*>(&memory), static_cast<UserDefaultsSuites*>(&files)}) {
        auto doomed = suites->suite("probe.one");
        suites->standard()->set("stays", true);
        doomed->set("goes", true);
        suites->removeSuite("probe.one");
        suites->removeSuite("probe.never-opened");
        EXPECT_THAT(doomed->keys(), IsEmpty());
        EXPECT_THAT(suites->suite("probe.one")->keys(), IsEmpty());
        EXPECT_EQ(suites->standard()->boolean("stays"), true);
    }
    EXPECT_THAT(scratch.names(), ElementsAre("app.vorlane.json"));
}

TEST(UserDefaultsSuites, RemoveSuiteDeletesAFileNeverOpenedHere) {
    ScratchFolder scratch;
    JsonFileUserDefaultsSuites(scratch.path()).suite("probe.two")->set("k", true);
    JsonFileUserDefaultsSuites later(scratch.path());
    later.removeSuite("probe.two");
    EXPECT_THAT(scratch.names(), IsEmpty());
    EXPECT_THAT(JsonFileUserDefaultsSuites(scratch.path()).suite("probe.two")->keys(), IsEmpty());
}

// --- folders ---

struct FolderCase {
    const char* name;
    std::optional<std::string_view> xdg;
    std::string_view home;
    const char* support;
    const char* config;
};

TEST(SupportDirectory, ResolvesTheXdgWay) {
    const std::vector<FolderCase> cases = {
        {"XDG set", "/xdg", "/home/u", "/xdg/Vorlane", "/xdg/Vorlane"},
        {"XDG with trailing slash", "/xdg/", "/home/u", "/xdg/Vorlane", "/xdg/Vorlane"},
        {"XDG unset", std::nullopt, "/home/u", "/home/u/.local/share/Vorlane",
         "/home/u/.config/Vorlane"},
        {"XDG empty", "", "/home/u", "/home/u/.local/share/Vorlane", "/home/u/.config/Vorlane"},
        {"XDG relative", "relative/data", "/home/u", "/home/u/.local/share/Vorlane",
         "/home/u/.config/Vorlane"},
        {"XDG set, home unusable", "/xdg", "", "/xdg/Vorlane", "/xdg/Vorlane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(supportDirectoryFor(c.xdg, c.home).lexically_normal(),
                  fs::path(c.support).lexically_normal());
        EXPECT_EQ(configDirectoryFor(c.xdg, c.home).lexically_normal(),
                  fs::path(c.config).lexically_normal());
        // The data home is the support folder's parent, shared with other programs.
        EXPECT_EQ(dataHomeDirectoryFor(c.xdg, c.home).lexically_normal() / "Vorlane",
                  fs::path(c.support).lexically_normal());
    }
    for (std::string_view home : {"", "home/u"}) {
        SCOPED_TRACE(home);
        EXPECT_THROW(supportDirectoryFor(std::nullopt, home), std::invalid_argument);
        EXPECT_THROW(configDirectoryFor("relative", home), std::invalid_argument);
    }
}

// The live variant reads the process environment; restored afterwards.
TEST(SupportDirectory, LiveVariantReadsTheEnvironment) {
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
        explicit SavedVariable(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) {
                value = v;
            }
        }
        ~SavedVariable() {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    };
    SavedVariable home("HOME"), data("XDG_DATA_HOME"), config("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/tester", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(supportDirectory(), fs::path("/data/Vorlane"));
    EXPECT_EQ(dataHomeDirectory(), fs::path("/data"));
    EXPECT_EQ(configDirectory(), fs::path("/home/tester/.config/Vorlane"));
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(supportDirectory(), fs::path("/home/tester/.local/share/Vorlane"));
    EXPECT_EQ(dataHomeDirectory(), fs::path("/home/tester/.local/share"));
    EXPECT_EQ(configDirectory(), fs::path("/home/tester/.config/Vorlane"));
}

TEST(SupportDirectory, EnsureDirectoryMakesPrivateFoldersAndKeepsExistingOnes) {
    ScratchFolder scratch;
    const fs::path deep = scratch.path() / "a" / "b" / "c";
    ensureDirectory(deep);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(modeOf(scratch.path() / "a"), 0700u);
    EXPECT_EQ(modeOf(deep), 0700u);

    const fs::path open = scratch.path() / "open";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0755);
    writePlain(open / "inside", "kept");
    ensureDirectory(open);
    ensureDirectory(deep / "");
    EXPECT_EQ(modeOf(open), 0755u);
    EXPECT_EQ(textOf(open / "inside"), "kept");

    writePlain(scratch.path() / "file", "x");
    for (const fs::path& blocked : {scratch.path() / "file", scratch.path() / "file" / "below"}) {
        SCOPED_TRACE(blocked);
        try {
            ensureDirectory(blocked);
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::not_a_directory);
            EXPECT_THAT(error.what(), HasSubstr((scratch.path() / "file").string()));
        }
    }
    EXPECT_EQ(textOf(scratch.path() / "file"), "x");
}

// --- atomic writes ---

TEST(AtomicFile, WritesNewFilesPrivateAndKeepsTheModeOfReplacedOnes) {
    ScratchFolder scratch;
    const fs::path fresh = scratch.path() / "fresh.json";
    writeFileAtomically(fresh, std::string_view("new"));
    EXPECT_EQ(textOf(fresh), "new");
    EXPECT_EQ(modeOf(fresh), 0600u);

    const fs::path shared = scratch.path() / "shared.json";
    writePlain(shared, "old content that is longer");
    ::chmod(shared.c_str(), 0644);
    const std::vector<std::uint8_t> binary = {0, 1, 0, 0xFF};
    writeFileAtomically(shared, binary);
    EXPECT_EQ(readFile(shared), binary);
    EXPECT_EQ(modeOf(shared), 0644u);

    writeFileAtomically(shared, std::string_view());
    EXPECT_EQ(readFile(shared), std::vector<std::uint8_t>{});
    EXPECT_THAT(scratch.names(), UnorderedElementsAre("fresh.json", "shared.json"));
}

TEST(AtomicFile, InterruptedBeforeRenameLeavesOldFileWholeAndNoTemporaryFile) {
    ScratchFolder scratch;
    const fs::path target = scratch.path() / "state.json";
    const std::string old = "{\"old\": true}\n";
    writePlain(target, old);
    const std::string replacement(100000, 'n');

    bool hookRan = false;
    AtomicWriteHooks hooks;
    hooks.beforeRename = [&](const fs::path& temporary) {
        hookRan = true;
        // The new bytes are complete beside the untouched target, in the same folder.
        EXPECT_EQ(temporary.parent_path(), scratch.path());
        EXPECT_EQ(textOf(temporary), replacement);
        EXPECT_EQ(textOf(target), old);
        throw std::runtime_error("power cut");
    };
    EXPECT_THROW(writeFileAtomically(target, replacement, hooks), std::runtime_error);
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(textOf(target), old);
    EXPECT_THAT(scratch.names(), ElementsAre("state.json"));
}

TEST(AtomicFile, FailedWriteLeavesOldFileWholeAndNoTemporaryFile) {
    const std::vector<std::size_t> failAfter = {0, 1, 4095, 70000};
    for (std::size_t limit : failAfter) {
        SCOPED_TRACE(limit);
        ScratchFolder scratch;
        const fs::path target = scratch.path() / "state.json";
        writePlain(target, "old");
        AtomicWriteHooks hooks;
        hooks.failAfterBytes = limit;
        try {
            writeFileAtomically(target, std::string(100000, 'n'), hooks);
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::no_space_on_device);
            EXPECT_THAT(error.what(), HasSubstr(target.string()));
        }
        EXPECT_EQ(textOf(target), "old");
        EXPECT_THAT(scratch.names(), ElementsAre("state.json"));
    }
    // Exactly enough room succeeds.
    ScratchFolder scratch;
    AtomicWriteHooks hooks;
    hooks.failAfterBytes = 5;
    writeFileAtomically(scratch.path() / "f", std::string_view("12345"), hooks);
    EXPECT_EQ(textOf(scratch.path() / "f"), "12345");
}

TEST(AtomicFile, ImpossibleTargetsFailWithThePathAndLeaveNothing) {
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "folder";
    fs::create_directory(folder);
    writePlain(folder / "inside", "kept");
    const std::vector<fs::path> targets = {scratch.path() / "missing" / "file", folder};
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        try {
            writeFileAtomically(target, std::string_view("x"));
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(target.string()));
        }
    }
    EXPECT_THAT(scratch.names(), ElementsAre("folder"));
    EXPECT_EQ(textOf(folder / "inside"), "kept");
}

using MoveFunction = void (*)(const fs::path&, const fs::path&);

TEST(AtomicFile, MoveNoReplaceRefusesAnExistingDestination) {
    const std::vector<std::pair<const char*, MoveFunction>> moves = {
        {"renameat2", &moveFileNoReplace},
        {"link fallback", &detail::moveFileNoReplaceByLink},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        ScratchFolder scratch;
        const fs::path from = scratch.path() / "from";
        const fs::path to = scratch.path() / "to";
        writePlain(from, "moving");
        writePlain(to, "already here");
        try {
            move(from, to);
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::file_exists);
        }
        EXPECT_EQ(textOf(to), "already here");
        EXPECT_EQ(textOf(from), "moving");

        const fs::path free = scratch.path() / "free";
        move(from, free);
        EXPECT_EQ(textOf(free), "moving");
        EXPECT_FALSE(fs::exists(from));
        EXPECT_THAT(scratch.names(), UnorderedElementsAre("free", "to"));

        try {
            move(scratch.path() / "absent", scratch.path() / "elsewhere");
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        }
    }
}

TEST(AtomicFile, ReadFileTellsAbsentFromUnreadable) {
    ScratchFolder scratch;
    writePlain(scratch.path() / "plain", std::string("a\0b", 3));
    EXPECT_EQ(readFile(scratch.path() / "plain"), (std::vector<std::uint8_t>{'a', 0, 'b'}));
    EXPECT_EQ(readFile(scratch.path() / "absent"), std::nullopt);
    EXPECT_EQ(readFile(scratch.path() / "plain" / "below"), std::nullopt);
    EXPECT_THROW(readFile(scratch.path()), std::system_error);

    const std::string large(200000, 'z');
    writeFileAtomically(scratch.path() / "large", large);
    EXPECT_EQ(textOf(scratch.path() / "large"), large);
}

TEST(AtomicFile, RunningProgramFolderHoldsThisTestProgram) {
    const auto folder = runningProgramFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_TRUE(fs::exists(*folder / "PlatformTests"));
}

// Every step is reached in order, once per chunk while writing; a failure thrown at any step
// before the rename leaves the old file whole and no temporary behind.
TEST(AtomicFile, StepsComeInOrderAndAFailureBeforeTheRenameKeepsTheOldFile) {
    using Step = AtomicWriteStep;
    ScratchFolder scratch;
    const fs::path target = scratch.path() / "state.json";
    std::vector<Step> steps;
    AtomicWriteHooks hooks;
    hooks.chunkBytes = 4;
    hooks.atStep = [&](Step step) { steps.push_back(step); };
    writeFileAtomically(target, std::string_view("0123456789"), hooks);
    EXPECT_EQ(steps, (std::vector<Step>{Step::started, Step::temporaryCreated, Step::chunkWritten,
                                        Step::chunkWritten, Step::chunkWritten, Step::contentSynced,
                                        Step::temporaryClosed, Step::renamed, Step::folderSynced}));
    EXPECT_EQ(textOf(target), "0123456789");

    const std::size_t renamedAt = 7;
    for (std::size_t failAt = 0; failAt < steps.size(); ++failAt) {
        SCOPED_TRACE(failAt);
        writePlain(target, "old");
        std::size_t reached = 0;
        hooks.atStep = [&](Step) {
            if (reached++ == failAt) {
                throw std::runtime_error("interrupted");
            }
        };
        EXPECT_THROW(writeFileAtomically(target, std::string_view("0123456789"), hooks),
                     std::runtime_error);
        EXPECT_EQ(textOf(target), failAt < renamedAt ? "old" : "0123456789");
        EXPECT_THAT(scratch.names(), ElementsAre("state.json"));
    }
}

TEST(AtomicFile, TheReadCounterSeesEveryByteTakenAndNoMore) {
    ScratchFolder scratch;
    const fs::path plain = scratch.path() / "plain";
    const std::string content(70'000, 'x');
    writePlain(plain, content);
    const auto follow = SymbolicLinks::follow;
    const struct {
        const char* name;
        std::function<std::optional<std::vector<std::uint8_t>>()> read;
        std::size_t length;
        std::uint64_t counted;
    } reads[] = {
        {"a head shorter than the file", [&] { return readFileHead(plain, 64, follow); }, 64, 64},
        {"a head longer than the file", [&] { return readFileHead(plain, 100'000, follow); },
         70'000, 70'000},
        {"the whole file", [&] { return readRegularFile(plain, 70'000, follow); }, 70'000, 70'000},
        {"a file over the bound", [&] { return readRegularFile(plain, 69'999, follow); }, 0, 0},
        {"nothing at the path", [&] { return readFileHead(scratch.path() / "absent", 64, follow); },
         0, 0},
    };
    for (const auto& entry : reads) {
        SCOPED_TRACE(entry.name);
        const std::uint64_t before = bytesReadFromFiles();
        std::optional<std::vector<std::uint8_t>> bytes;
        try {
            bytes = entry.read();
        } catch (const std::system_error&) {
        }
        EXPECT_EQ(bytesReadFromFiles() - before, entry.counted);
        EXPECT_EQ(bytes ? bytes->size() : 0, entry.length);
    }
    EXPECT_EQ(readFileHead(plain, 3, follow), (std::vector<std::uint8_t>{'x', 'x', 'x'}));
    EXPECT_THROW(readFileHead(scratch.path(), 3, follow), std::system_error);
    refuseReadsOfFilesNamed("refused-head");
    writePlain(scratch.path() / "refused-head", "abc");
    EXPECT_THROW(readFileHead(scratch.path() / "refused-head", 3, follow), std::system_error);
    refuseReadsOfFilesNamed(std::nullopt);
}

TEST(AtomicFile, ReadRegularFileIsBoundedAndRefusesWhatIsNoPlainFile) {
    ScratchFolder scratch;
    const fs::path plain = scratch.path() / "plain";
    writePlain(plain, "12345");
    const auto refuse = SymbolicLinks::refuse;
    const std::vector<std::uint8_t> content = {'1', '2', '3', '4', '5'};
    EXPECT_EQ(readRegularFile(plain, 5, refuse), content);
    EXPECT_EQ(readRegularFile(scratch.path() / "absent", 5, refuse), std::nullopt);
    EXPECT_EQ(readRegularFile(plain / "below", 5, refuse), std::nullopt);

    const fs::path pipe = scratch.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path link = scratch.path() / "link";
    fs::create_symlink(plain, link);
    EXPECT_EQ(readRegularFile(link, 5, SymbolicLinks::follow), content);
    struct Refusal {
        const char* name;
        fs::path path;
        std::size_t limit;
        std::errc code;
    };
    const std::vector<Refusal> refusals = {
        {"one byte over the bound", plain, 4, std::errc::file_too_large},
        {"a folder", scratch.path(), 100, std::errc::invalid_argument},
        // A pipe nobody writes to would block a plain read for ever.
        {"a pipe", pipe, 100, std::errc::invalid_argument},
        {"a symbolic link", link, 100, std::errc::too_many_symbolic_link_levels},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        try {
            readRegularFile(refusal.path, refusal.limit, refuse);
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), refusal.code);
            EXPECT_THAT(error.what(), HasSubstr(refusal.path.string()));
        }
    }
}

TEST(AtomicFile, AReadRefusedThroughTheSeamFailsAsPermissionDeniedForThatNameOnly) {
    ScratchFolder scratch;
    const fs::path refused = scratch.path() / "recently-used.xbel";
    const fs::path other = scratch.path() / "other.xbel";
    writePlain(refused, "12345");
    writePlain(other, "12345");
    const std::vector<std::uint8_t> content = {'1', '2', '3', '4', '5'};
    refuseReadsOfFilesNamed("recently-used.xbel");
    try {
        readRegularFile(refused, 100, SymbolicLinks::follow);
        ADD_FAILURE() << "the refused name was read";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::permission_denied);
        EXPECT_THAT(error.what(), HasSubstr(refused.string()));
    }
    // A missing file of that name is refused too: the seam stands before the file system.
    EXPECT_THROW(readRegularFile(scratch.path() / "absent" / "recently-used.xbel", 100,
                                 SymbolicLinks::follow),
                 std::system_error);
    EXPECT_EQ(readRegularFile(other, 100, SymbolicLinks::follow), content);
    refuseReadsOfFilesNamed(std::nullopt);
    EXPECT_EQ(readRegularFile(refused, 100, SymbolicLinks::follow), content);
}

// The gate the end of the process closes: a write under way is counted until it has renamed and
// returns, and one that comes to the closed gate makes nothing until it opens.
TEST(AtomicWriteGate, AClosedGateHoldsNewWritesAndCountsTheOnesUnderWay) {
    using namespace std::chrono_literals;
    ScratchFolder scratch;
    const fs::path underWay = scratch.path() / "under-way.json";
    const fs::path later = scratch.path() / "later.json";
    writePlain(underWay, "old");
    AtomicWriteGate gate;

    std::mutex mutex;
    std::condition_variable changed;
    bool beforeRename = false;
    bool letGo = false;
    AtomicWriteHooks holding;
    holding.gate = &gate;
    holding.beforeRename = [&](const fs::path&) {
        std::unique_lock lock(mutex);
        beforeRename = true;
        changed.notify_all();
        changed.wait(lock, [&] { return letGo; });
    };
    std::thread first([&] { writeFileAtomically(underWay, std::string_view("new"), holding); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return beforeRename; });
    }
    EXPECT_EQ(gate.writesInFlight(), 1u);
    gate.close();
    EXPECT_FALSE(gate.awaitWritesInFlight(0ns));

    AtomicWriteHooks plain;
    plain.gate = &gate;
    std::thread second([&] { writeFileAtomically(later, std::string_view("later"), plain); });
    while (gate.writesHeld() == 0) {
        std::this_thread::yield();
    }
    // Only the first write's temporary beside its old file: the held one made nothing.
    EXPECT_EQ(scratch.names().size(), 2u);
    EXPECT_FALSE(fs::exists(later));

    {
        const std::lock_guard lock(mutex);
        letGo = true;
    }
    changed.notify_all();
    EXPECT_TRUE(gate.awaitWritesInFlight(1min));
    first.join();
    EXPECT_EQ(textOf(underWay), "new");
    EXPECT_THAT(scratch.names(), ElementsAre("under-way.json"));
    EXPECT_EQ(gate.writesHeld(), 1u);

    gate.open();
    second.join();
    EXPECT_EQ(textOf(later), "later");
    EXPECT_EQ(gate.writesInFlight(), 0u);
    EXPECT_EQ(gate.writesHeld(), 0u);
}

} // namespace
} // namespace vorlane::platform
