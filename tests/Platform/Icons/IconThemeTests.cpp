// The icon theme lookup over themes in scratch data folders: a theme that inherits from a second
// one, hicolor and the unthemed icons after them, the folder nearest the size asked for, the
// theme name from XSETTINGS, the GTK settings files or the default, and the listing of a theme's
// icons.
#include "Platform/Icons/IconTheme.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;

// The lookups here run over real folders made fresh for each test. Every base, theme and icon lies
// inside the scratch folder, so the themes installed on the machine do not take part.
class IconThemeTest : public ::testing::Test {
protected:
    // Missing parent folders are made first, since an ofstream creates a file but not its folder.
    // An existing file is replaced, which the settings test uses to change a file between steps.
    // Icons hold just "x": the tests look at paths, not at image data.
    void write(const fs::path& path, const std::string& text = "x") {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A theme in `base` with the given index body after its Name.
    void theme(const fs::path& base, const std::string& name, const std::string& body) {
        // The body continues the [Icon Theme] group, so keys such as Inherits and Directories must
        // come before its first group header.
        write(base / name / "index.theme", "[Icon Theme]\nName=" + name + "\n" + body);
    }
    std::string at(const fs::path& path) const { return path.string(); }

    // Members are initialized in the order they are declared: the paths need the scratch folder,
    // and the list of bases needs the paths. Moving one above what it reads would use it before it
    // is built.
    test_support::ScratchFolder scratch{"vorlane-icon-theme"};
    fs::path home = scratch.path() / "home/icons";
    fs::path system = scratch.path() / "system/icons";
    fs::path pixmaps = scratch.path() / "pixmaps";
    std::vector<std::string> bases{at(home), at(system), at(pixmaps)};

    void SetUp() override {
        // Private inherits from Parent; Parent names no parent, so hicolor follows.
        theme(home, "Private",
              "Inherits=Parent\nDirectories=48x48/apps,scalable/apps\n\n[48x48/apps]\nSize=48\n"
              "Context=Applications\nType=Fixed\n\n[scalable/apps]\nSize=48\nMinSize=8\n"
              "MaxSize=512\nType=Scalable\nContext=Applications\n");
        theme(system, "Parent",
              "Directories=16x16/mimetypes,32x32/mimetypes\n\n[16x16/mimetypes]\nSize=16\n"
              "Context=MimeTypes\nType=Fixed\n\n[32x32/mimetypes]\nSize=32\nContext=MimeTypes\n"
              "Type=Fixed\n");
        // With no Type this folder falls back to the threshold type, unlike the others here, which
        // each name theirs.
        theme(system, "hicolor",
              "Directories=48x48/apps\n\n[48x48/apps]\nSize=48\nContext=Applications\n");
        write(home / "Private/48x48/apps/own-icon.png");
        write(home / "Private/scalable/apps/vector-icon.svg");
        // The same name lies in both of Parent's folders and in hicolor, so a test can tell a
        // choice by theme from a choice by size.
        write(system / "Parent/16x16/mimetypes/text-plain.png");
        write(system / "Parent/32x32/mimetypes/text-plain.png");
        write(system / "hicolor/48x48/apps/text-plain.png");
        write(system / "hicolor/48x48/apps/only-hicolor.png");
        // This icon lies directly in a base folder, in no theme, so it can be found only after the
        // themed folders give nothing.
        write(pixmaps / "loose-icon.xpm");
    }
};

TEST_F(IconThemeTest, ANameIsFoundInTheThemeItsParentsHicolorThenTheUnthemedIcons) {
    const IconThemeLookup lookup("Private", bases);
    EXPECT_EQ(lookup.searchedThemes(), (std::vector<std::string>{"Private", "Parent", "hicolor"}));
    struct Case {
        std::string name;
        int size;
        std::optional<fs::path> found;
    };
    // Theme order comes before size. At 48, text-plain is 16 away from Parent's 32 folder and 32
    // away from its 16 folder, so the 32 one wins, even though hicolor has an exact 48. At 18 the
    // distances are 2 and 14, so the 16 folder wins.
    const std::vector<Case> cases{
        {"own-icon", 48, home / "Private/48x48/apps/own-icon.png"},
        // Only the scalable folder holds it; any size in its band matches.
        {"vector-icon", 20, home / "Private/scalable/apps/vector-icon.svg"},
        // The parent's, before hicolor's of the same name; the folder of the size asked for...
        {"text-plain", 32, system / "Parent/32x32/mimetypes/text-plain.png"},
        {"text-plain", 16, system / "Parent/16x16/mimetypes/text-plain.png"},
        // ... else the nearest one.
        {"text-plain", 48, system / "Parent/32x32/mimetypes/text-plain.png"},
        {"text-plain", 18, system / "Parent/16x16/mimetypes/text-plain.png"},
        {"only-hicolor", 48, system / "hicolor/48x48/apps/only-hicolor.png"},
        {"loose-icon", 48, pixmaps / "loose-icon.xpm"},
        {"no-such-icon", 48, std::nullopt},
        // Names that would leave the folders.
        {"../Parent/16x16/mimetypes/text-plain", 16, std::nullopt},
        {".hidden", 16, std::nullopt},
        {"", 16, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.size));
        const auto found = lookup.find(c.name, c.size);
        if (c.found) {
            // The assertion guards the dereference below. When it fails it leaves the whole test,
            // so the cases after it do not run, while a failed EXPECT lets the loop go on.
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, c.found->string());
        } else {
            EXPECT_FALSE(found);
        }
    }
}

TEST_F(IconThemeTest, AParentThatNamesItsChildIsSearchedOnceAndAMissingThemeEndsInHicolor) {
    // Loop names itself as a parent, which must neither repeat it nor keep the search from ending.
    // Its empty Directories still makes a valid index, so Loop stays in the searched list though
    // it holds no icons.
    theme(home, "Loop", "Inherits=Loop,Private\nDirectories=\n");
    const IconThemeLookup loop("Loop", bases);
    EXPECT_EQ(loop.searchedThemes(),
              (std::vector<std::string>{"Loop", "Private", "Parent", "hicolor"}));
    // Loop has no folders of its own, so this answer can come only through the inherited Private.
    EXPECT_EQ(loop.find("own-icon", 48), at(home / "Private/48x48/apps/own-icon.png"));

    const IconThemeLookup missing("NoSuchTheme", bases);
    // A theme with no index in any base is dropped from the list, and hicolor is still searched.
    EXPECT_EQ(missing.searchedThemes(), (std::vector<std::string>{"hicolor"}));
    EXPECT_EQ(missing.find("text-plain", 16), at(system / "hicolor/48x48/apps/text-plain.png"));
    EXPECT_FALSE(missing.find("own-icon", 48));
}

TEST_F(IconThemeTest, HicolorWithoutAnIndexIsSearchedInItsStandardFolders) {
    // The index goes but the icon folders stay. The icon below is put under the other base, where
    // hicolor never had an index, so its 48x48/apps folder is not named by any file.
    fs::remove(system / "hicolor/index.theme");
    write(home / "hicolor/48x48/apps/installed-app.png");
    const IconThemeLookup lookup("NoSuchTheme", bases);
    EXPECT_EQ(lookup.find("installed-app", 48), at(home / "hicolor/48x48/apps/installed-app.png"));
}

TEST_F(IconThemeTest, TheIconNamesOfTheSearchedThemesAreListedOnceEachWithTheirContext) {
    const IconThemeLookup lookup("Private", bases);
    // The vectors are compared in order, and the expected one is sorted by name, not by theme.
    // Hicolor's text-plain lies in an Applications folder, yet the single entry says MimeTypes,
    // because Parent is searched first. The loose icon belongs to no theme and is not listed.
    EXPECT_EQ(lookup.iconNames(), (std::vector<ThemeIconName>{{"only-hicolor", "Applications"},
                                                              {"own-icon", "Applications"},
                                                              {"text-plain", "MimeTypes"},
                                                              {"vector-icon", "Applications"}}));
}

TEST(IconThemeIndexTest, AnIndexGivesItsParentsAndFoldersWithTheirDefaults) {
    // Folder "a" gives only a size, so it shows the defaults: threshold type, smallest and largest
    // size both 24, threshold 2, scale 1, no context. The scaled folder comes after the plain
    // ones.
    const auto index = parseIconThemeIndex(
        "[Icon Theme]\nName=Shown Name\nInherits=One, Two\nDirectories=a,b,c,a\n"
        "ScaledDirectories=a@2\n\n[a]\nSize=24\n\n[b]\nSize=16\nType=Fixed\nContext=Places\n\n"
        "[c]\nType=Fixed\n\n[a@2]\nSize=24\nScale=2\nType=Scalable\nMinSize=8\nMaxSize=64\n",
        "folder");
    ASSERT_TRUE(index);
    // The theme is known by the folder name passed in, while the Name key is kept only as the name
    // to show.
    EXPECT_EQ(index->name, "folder");
    EXPECT_EQ(index->displayName, "Shown Name");
    EXPECT_EQ(index->inherits, (std::vector<std::string>{"One", "Two"}));
    using Type = IconThemeDirectory::Type;
    // "c" has no size and is left out; "a" is listed once.
    EXPECT_EQ(index->directories,
              (std::vector<IconThemeDirectory>{{"a", Type::threshold, 24, 24, 24, 2, 1, ""},
                                               {"b", Type::fixed, 16, 16, 16, 2, 1, "Places"},
                                               {"a@2", Type::scalable, 24, 8, 64, 2, 2, ""}}));
    // Without an [Icon Theme] group there is no index at all, even if the text is otherwise a
    // well-formed key file.
    EXPECT_FALSE(parseIconThemeIndex("[Desktop Entry]\nName=x\n", "x"));
    EXPECT_FALSE(parseIconThemeIndex("not a key file", "x"));
}

TEST(IconThemeIndexTest, AFolderMatchesAndMeasuresSizesByItsType) {
    using Type = IconThemeDirectory::Type;
    const IconThemeDirectory fixed{"f", Type::fixed, 32, 32, 32, 2, 1, ""};
    const IconThemeDirectory scalable{"s", Type::scalable, 48, 16, 256, 2, 1, ""};
    const IconThemeDirectory threshold{"t", Type::threshold, 24, 24, 24, 2, 1, ""};
    const IconThemeDirectory doubled{"d", Type::fixed, 24, 24, 24, 2, 2, ""};
    struct Case {
        // The cases point at the directories declared above, which therefore have to outlive the
        // list.
        const IconThemeDirectory* directory;
        int size;
        int scale;
        bool matches;
        int distance;
    };
    // Distance is zero inside the band, and outside it a threshold folder measures from its size,
    // not from the band's edge: 24 with threshold 2 matches 22 to 26, yet 27 is 3 away, not 1. A
    // scalable folder measures from its nearer limit: 300 - 256 = 44. Scale multiplies both sides:
    // the doubled folder is 24 * 2 = 48 pixels against 24 * 1, so it is 24 away and does not
    // match.
    const std::vector<Case> cases{
        {&fixed, 32, 1, true, 0},       {&fixed, 30, 1, false, 2},     {&scalable, 16, 1, true, 0},
        {&scalable, 300, 1, false, 44}, {&scalable, 8, 1, false, 8},   {&threshold, 26, 1, true, 0},
        {&threshold, 27, 1, false, 3},  {&threshold, 20, 1, false, 4}, {&doubled, 24, 2, true, 0},
        {&doubled, 24, 1, false, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory->path + " " + std::to_string(c.size) + "@" +
                     std::to_string(c.scale));
        EXPECT_EQ(c.directory->matchesSize(c.size, c.scale), c.matches);
        EXPECT_EQ(c.directory->sizeDistance(c.size, c.scale), c.distance);
    }
}

// Each index names one folder; the icon lies in it, or, for a folder that climbs out, where the
// folder's name would lead. Read under the sanitizers, no size or threshold overflows, and no
// lookup answers a file outside the theme's own folders.
TEST_F(IconThemeTest, AnIndexWithHugeOrNegativeNumbersOrAFolderThatClimbsOutIsReadSafely) {
    struct Case {
        std::string label;
        std::string folder;
        std::string group;
        std::vector<int> sizes;
        // The folder's icon is found at each size.
        bool found;
    };
    // A sum such as 48 + 2147483647 does not fit a 32-bit int. A folder that fails to match still
    // answers when it is the nearest, so odd thresholds do not hide its icon, whereas a size of
    // zero or less drops the folder altogether. Both climbing names lead to the same place, two
    // levels above the theme.
    const std::vector<Case> cases{
        {"the largest threshold",
         "t",
         "Size=48\nThreshold=2147483647",
         {1, 48, 4096, 2147483647},
         true},
        {"the most negative threshold",
         "t",
         "Size=48\nThreshold=-2147483648",
         {1, 48, 2147483647},
         true},
        {"the largest size", "t", "Size=2147483647", {1, 48, 2147483647}, true},
        {"the largest size and threshold",
         "t",
         "Size=2147483647\nThreshold=2147483647",
         {1, 2147483647},
         true},
        {"a scalable folder of every size",
         "s",
         "Size=48\nType=Scalable\nMinSize=-2147483648\nMaxSize=2147483647",
         {1, 2147483647},
         true},
        // Never of the scale asked for, yet the nearest there is.
        {"the largest scale", "f", "Size=2147483647\nType=Fixed\nScale=2147483647", {48}, true},
        {"a negative size", "n", "Size=-48", {1, 48}, false},
        {"a zero size", "z", "Size=0\nThreshold=2147483647", {1, 48}, false},
        {"a folder two levels up", "../../outside", "Size=48", {48}, false},
        {"a folder climbing out midway", "apps/../../../outside", "Size=48", {48}, false},
        {"a folder named by an absolute path",
         at(scratch.path() / "outside"),
         "Size=48",
         {48},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path themeFolder = home / "Odd";
        // The theme is rebuilt for each case, so no folder or index from the case before can
        // answer.
        fs::remove_all(themeFolder);
        theme(home, "Odd", "Directories=" + c.folder + "\n\n[" + c.folder + "]\n" + c.group + "\n");
        const fs::path folder =
            fs::path(c.folder).is_absolute() ? fs::path(c.folder) : themeFolder / c.folder;
        // The icon really exists where the name leads, even outside the theme, so a miss shows
        // that the folder was refused and not merely empty.
        write(folder / "odd-icon.png");
        // The lookup is made after the new index and icon are written, so each case reads its own.
        const IconThemeLookup lookup("Odd", bases);
        for (const int size : c.sizes) {
            SCOPED_TRACE(size);
            const auto found = lookup.find("odd-icon", size);
            if (c.found) {
                EXPECT_EQ(found, at(folder / "odd-icon.png"));
            } else {
                EXPECT_EQ(found, std::nullopt);
            }
            if (found) {
                // Both paths are normalized first, because "apps/../../../outside" would otherwise
                // seem to start inside the theme. A path outside then begins with "..", and an
                // empty result means that no relative path exists.
                const auto relative = fs::path(*found).lexically_normal().lexically_relative(
                    themeFolder.lexically_normal());
                EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << *found;
            }
        }
        // A refused folder must stay out of the listing as well as out of the search. The context
        // is empty because no group here sets one.
        const auto names = lookup.iconNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), ThemeIconName{"odd-icon", ""}),
                  c.found ? 1 : 0);
        // Clearing the theme folder does not reach a folder outside it, so the icon left there is
        // removed before the next case uses the same place.
        fs::remove_all(folder);
    }
}

TEST_F(IconThemeTest, TheThemeNameComesFromXSettingsElseGtkSettingsElseTheDefault) {
    const fs::path user = scratch.path() / "config/gtk-3.0/settings.ini";
    const fs::path other = scratch.path() / "etc/gtk-3.0/settings.ini";
    // Neither file exists yet, and a missing one is passed over. The steps below build on each
    // other: each adds a stronger source while the weaker ones stay, so every new answer shows
    // which source wins.
    const std::vector<std::string> files{at(user), at(other)};
    // Nothing set, no Adwaita: hicolor; with an Adwaita in a base folder: Adwaita.
    EXPECT_EQ(desktopIconThemeName(std::nullopt, files, bases), "hicolor");
    // An index with no folders is enough for Adwaita to count as present.
    theme(system, "Adwaita", "Directories=\n");
    EXPECT_EQ(desktopIconThemeName(std::nullopt, files, bases), "Adwaita");
    write(other, "[Settings]\ngtk-icon-theme-name=Parent\n");
    EXPECT_EQ(desktopIconThemeName(std::nullopt, files, bases), "Parent");
    // The user's file before the system's; one that names none is passed over.
    write(user, "[Settings]\ngtk-theme-name=Whatever\n");
    EXPECT_EQ(desktopIconThemeName(std::nullopt, files, bases), "Parent");
    write(user, "[Settings]\ngtk-icon-theme-name = Private\n");
    EXPECT_EQ(desktopIconThemeName(std::nullopt, files, bases), "Private");
    // No base holds a theme of this name, yet it is returned: the name is not checked against the
    // installed themes.
    EXPECT_EQ(desktopIconThemeName("FromXSettings", files, bases), "FromXSettings");
    // A name that would be a path is no theme's.
    EXPECT_EQ(desktopIconThemeName("../escape", files, bases), "Private");
    // An empty value counts as no name, so the search for one can move on to the next source.
    EXPECT_EQ(gtkIconThemeName("[Settings]\ngtk-icon-theme-name=\n"), std::nullopt);
}

} // namespace
} // namespace vorlane::platform
