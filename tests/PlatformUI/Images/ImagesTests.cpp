// Images and bitmaps, the kit's own artwork, and the icon theme's icons for names and files.
#include "Platform/Icons/IconTheme.h"
#include "Platform/UI/Images.h"
#include "tests/Support/ScratchFolder.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace vorlane::platform {
namespace {

int opaqueCount(const Bitmap& bitmap) {
    int count = 0;
    for (const auto p : bitmap.pixels) {
        count += alphaOf(p) > 0 ? 1 : 0;
    }
    return count;
}

Image solid(int w, int h, double scale, std::uint32_t argb, bool isTemplate = false) {
    Bitmap b = Bitmap::blank(w, h, scale);
    std::fill(b.pixels.begin(), b.pixels.end(), argb);
    return Image(std::move(b), isTemplate);
}

TEST(SymbolsTest, EveryNameTheBarUsesIsDrawnAsItsOwnTemplateShape) {
    const std::vector<std::string> used = {"macwindow",
                                           "app",
                                           "app.dashed",
                                           "app.badge",
                                           "arrow.up.forward.app",
                                           "star.fill",
                                           "xmark",
                                           "questionmark",
                                           "photo",
                                           "app.fill",
                                           "questionmark.folder",
                                           "questionmark.document",
                                           "person.fill",
                                           "minus",
                                           "link",
                                           "xmark.circle.fill",
                                           "square.grid.2x2",
                                           "square.fill",
                                           "folder",
                                           "ellipsis.circle",
                                           "checkmark.circle.fill",
                                           "arrow.uturn.backward"};
    std::set<std::vector<std::uint32_t>> distinct;
    for (const auto& name : used) {
        const auto image = Symbols::image(name, 16, 2);
        ASSERT_TRUE(image) << name;
        EXPECT_TRUE(image->isTemplate()) << name;
        EXPECT_EQ(image->size(), (Size{16, 16})) << name;
        EXPECT_EQ(image->bitmap().width, 32) << name;
        const int opaque = opaqueCount(image->bitmap());
        EXPECT_GT(opaque, 10) << name << " draws something";
        EXPECT_LT(opaque, 32 * 32) << name << " is a shape, not a block";
        distinct.insert(image->bitmap().pixels);
    }
    EXPECT_EQ(distinct.size(), used.size()) << "no two names share a drawing";
    EXPECT_FALSE(Symbols::image("no.such.symbol", 16, 1));
    EXPECT_FALSE(Symbols::image("trash", 16, 1)) << "the named images' fallbacks are no symbols";
}

// A file is read whatever its name says: a PNG by its name, and a picture of another kind named
// ".png", or a PNG named otherwise, by what it holds.
TEST(ImagesTest, AnImageFileIsReadByWhatItHoldsWhateverItsName) {
    const test_support::ScratchFolder folder("vorlane-image-files");
    QImage picture(7, 5, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 10));
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"icon.png", "PNG"},
                 {"photo.png", "JPEG"},
                 {"icon.PNG", "PNG"},
                 {"icon.picture", "PNG"},
                 {"photo.jpg", "JPEG"}};
    for (const auto& entry : cases) {
        const auto path = folder.path() / entry.name;
        ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), entry.format));
        const auto read = Images::fromFile(path.string());
        ASSERT_TRUE(read.has_value()) << entry.name << " as " << entry.format;
        EXPECT_EQ(read->bitmap().width, 7) << entry.name;
        EXPECT_EQ(read->bitmap().height, 5) << entry.name;
    }
    const auto broken = folder.path() / "broken.png";
    std::ofstream(broken) << "not a picture";
    EXPECT_FALSE(Images::fromFile(broken.string()).has_value());
}

TEST(ImagesTest, DrawingPlacesBottomLeftAndTintsOnlyTemplates) {
    Bitmap target = Bitmap::blank(8, 8, 2.0); // 4 by 4 points
    // A template in blue at the bottom-left point square: the bottom rows, on the left.
    Images::draw(solid(2, 2, 2.0, 0xFF000000u, true), target, Rect{{0, 0}, {1, 1}},
                 SRGBColor{0, 0, 1, 1});
    EXPECT_EQ(target.pixel(0, 7), 0xFF0000FFu);
    EXPECT_EQ(target.pixel(1, 6), 0xFF0000FFu);
    EXPECT_EQ(target.pixel(0, 0), 0u) << "rows run from the top";
    EXPECT_EQ(target.pixelAtPoint({0.5, 0.5}), 0xFF0000FFu);
    // Not a template: drawn as it is, the tint ignored.
    Images::draw(solid(2, 2, 2.0, 0xFF00FF00u), target, Rect{{3, 3}, {1, 1}},
                 SRGBColor{0, 0, 1, 1});
    EXPECT_EQ(target.pixel(7, 0), 0xFF00FF00u);
    // A template without a tint is black.
    Images::draw(solid(2, 2, 2.0, 0x80000000u, true), target, Rect{{3, 0}, {1, 1}});
    EXPECT_EQ(target.pixel(7, 7), 0x80000000u);
}

TEST(ImagesTest, CroppingCutsToTheBitmapAndKeepsScaleAndTemplate) {
    Bitmap b = Bitmap::blank(4, 4, 2.0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            b.setPixel(x, y, 0xFF000000u | std::uint32_t(y * 4 + x));
        }
    }
    const Image image(b, true);
    const auto cut = Images::crop(image, 1, 2, 10, 10);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->bitmap().width, 3);
    EXPECT_EQ(cut->bitmap().height, 2);
    EXPECT_EQ(cut->bitmap().pixel(0, 0), 0xFF000009u);
    EXPECT_EQ(cut->bitmap().pixel(2, 1), 0xFF00000Fu);
    EXPECT_EQ(cut->size(), (Size{1.5, 1}));
    EXPECT_TRUE(cut->isTemplate());
    EXPECT_FALSE(Images::crop(image, 4, 0, 2, 2));
    EXPECT_FALSE(Images::crop(image, 0, 0, 0, 2));

    const Image resized = Images::resized(image, Size{4, 4}, 1.0);
    EXPECT_EQ(resized.bitmap().width, 4);
    EXPECT_EQ(resized.size(), (Size{4, 4}));
    EXPECT_TRUE(resized.isTemplate());
}

TEST(ImagesTest, TreatmentsGrayTintAndDimInThatOrderKeepingAlpha) {
    // Two pixels: opaque pure red, and half-transparent pure green (premultiplied).
    Bitmap bitmap = Bitmap::blank(2, 1, 1);
    bitmap.setPixel(0, 0, 0xFFFF0000u);
    bitmap.setPixel(1, 0, 0x80008000u);
    const Image image(std::move(bitmap), true);

    EXPECT_EQ(Images::treated(image, std::nullopt, false, false), image);

    const Image gray = Images::treated(image, std::nullopt, true, false);
    EXPECT_EQ(gray.bitmap().pixel(0, 0), 0xFF363636u); // 0.2126 × 255
    EXPECT_EQ(alphaOf(gray.bitmap().pixel(1, 0)), 0x80);
    EXPECT_TRUE(gray.isTemplate());

    // An opaque tint lies over every pixel where the image is, at the image's alpha.
    const Image tinted = Images::treated(image, SRGBColor{0, 0, 1, 1}, false, false);
    EXPECT_EQ(tinted.bitmap().pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(tinted.bitmap().pixel(1, 0), 0x80000080u);
    EXPECT_FALSE(tinted.isTemplate());
    // A half tint mixes with what is there.
    const Image half = Images::treated(image, SRGBColor{0, 0, 1, 0.5}, false, false);
    EXPECT_EQ(half.bitmap().pixel(0, 0), 0xFF800080u);

    const Image dimmed = Images::treated(image, std::nullopt, false, true);
    EXPECT_EQ(dimmed.bitmap().pixel(0, 0), 0x66660000u);
    // Gray first, then the tint over it, then dimmed.
    const Image all = Images::treated(image, SRGBColor{0, 0, 1, 1}, true, true);
    EXPECT_EQ(all.bitmap().pixel(0, 0), 0x66000066u);
}

TEST(ImagesTest, AVectorImagesSizeIsItsDeclaredSizeRoundedToWholePixels) {
    const auto svg = [](const std::string& attributes) {
        const std::string text = "<?xml version=\"1.0\"?><svg "
                                 "xmlns=\"http://www.w3.org/2000/svg\" " +
                                 attributes + "><rect width=\"2\" height=\"2\"/></svg>";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    const struct {
        std::string attributes;
        ImageBytesSize size;
    } cases[] = {
        {"width=\"10.6\" height=\"20.5\"", ImageBytesSize{11, 21}},
        {"width=\"10.4px\" height=\"3.49\"", ImageBytesSize{10, 3}},
        {"width=\"40\" height=\"30\"", ImageBytesSize{40, 30}},
        // What the root does not declare in user units is the toolkit's answer.
        {"viewBox=\"0 0 40.6 10.2\"", ImageBytesSize{41, 10}},
        // Declared too small to round to a pixel: the toolkit's reading of the view box stands.
        {"width=\"0.2\" height=\"9\" viewBox=\"0 0 8 9\"", ImageBytesSize{8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(Images::sizeOf(svg(c.attributes)), c.size);
    }
}

TEST(SymbolsTest, ANameTheArtworkLacksIsTheIconThemesIconInItsOwnColours) {
    setDesktopIconThemeSetting("Adwaita");
    // Names the desktop's theme holds (Adwaita's here), none of them the kit's own artwork.
    for (const char* name : {"user-trash", "folder-music"}) {
        const auto image = Symbols::image(name, 16, 2);
        ASSERT_TRUE(image) << name;
        EXPECT_FALSE(image->isTemplate()) << name << " keeps the theme's colours";
        EXPECT_EQ(image->bitmap().width, 32) << name;
        EXPECT_GT(opaqueCount(image->bitmap()), 10) << name;
        EXPECT_EQ(Symbols::themeIcon(name, 16, 2)->bitmap().pixels, image->bitmap().pixels);
    }
    // The artwork wins where it has the name; a name neither has, or a path, draws nothing.
    EXPECT_TRUE(Symbols::image("folder", 16, 2)->isTemplate());
    EXPECT_FALSE(Symbols::image("no-such-icon-anywhere", 16, 2));
    EXPECT_FALSE(Symbols::themeIcon("/usr/share/icons/Adwaita/index.theme", 16, 2));
    EXPECT_FALSE(Symbols::themeIcon("", 16, 2));
    setDesktopIconThemeSetting(std::nullopt);
}

TEST(NamedImagesTest, TrashComesFromTheIconThemeElseFromTheKitsOwnDrawing) {
    setDesktopIconThemeSetting("Adwaita");
    const Image empty = NamedImages::image(NamedImage::trashEmpty, 32, 1);
    EXPECT_TRUE(NamedImages::lastCameFromTheme());
    const Image full = NamedImages::image(NamedImage::trashFull, 32, 1);
    EXPECT_TRUE(NamedImages::lastCameFromTheme());
    EXPECT_EQ(empty.size(), (Size{32, 32}));
    EXPECT_NE(empty.bitmap().pixels, full.bitmap().pixels);

    // hicolor, where an unknown theme's lookup ends, has no trash.
    setDesktopIconThemeSetting("no-such-theme");
    const Image fallback = NamedImages::image(NamedImage::trashFull, 32, 2);
    EXPECT_FALSE(NamedImages::lastCameFromTheme());
    EXPECT_EQ(fallback.size(), (Size{32, 32}));
    EXPECT_GT(opaqueCount(fallback.bitmap()), 20);
    EXPECT_NE(fallback.bitmap().pixels,
              NamedImages::image(NamedImage::trashEmpty, 32, 2).bitmap().pixels);
    setDesktopIconThemeSetting(std::nullopt);
}

// The colour that most opaque pixels of a bitmap have, as 0xRRGGBB.
std::uint32_t commonColour(const Bitmap& bitmap) {
    std::map<std::uint32_t, int> counts;
    for (const auto p : bitmap.pixels) {
        if (alphaOf(p) == 255) {
            ++counts[p & 0xFFFFFFu];
        }
    }
    std::uint32_t best = 0;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            best = colour;
            most = count;
        }
    }
    return best;
}

// A theme of the desktop's own in a scratch data folder, named by the settings manager, that
// inherits from a second one holding the type icons: each file is drawn with the icon of the
// type the shared MIME database gives it, a folder with the folder icon.
TEST(FileIconsTest, AFileShowsItsTypesIconFromTheDesktopsThemeAndAFolderItsFolderIcon) {
    const test_support::ScratchFolder scratch("vorlane-file-icons");
    const auto icons = scratch.path() / "icons";
    const auto theme = [&](const std::string& name, const std::string& inherits) {
        std::filesystem::create_directories(icons / name / "32x32/mimetypes");
        std::ofstream(icons / name / "index.theme")
            << "[Icon Theme]\nName=" << name << "\nInherits=" << inherits
            << "\nDirectories=32x32/mimetypes\n\n[32x32/mimetypes]\nSize=32\nType=Fixed\n";
    };
    theme("FileIconsOwn", "FileIconsParent");
    theme("FileIconsParent", "hicolor");
    const auto paint = [&](const std::string& name, std::uint32_t rgb) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(QColor::fromRgb(0xFF000000u | rgb));
        image.save(QString::fromStdString(
            (icons / "FileIconsParent/32x32/mimetypes" / (name + ".png")).string()));
    };
    paint("text-plain", 0x2080C0);
    paint("image-png", 0xC04020);
    paint("folder", 0x30A050);
    const auto files = scratch.path() / "files";
    std::filesystem::create_directories(files / "a folder");
    std::ofstream(files / "notes.txt") << "plain words\n";
    // A PNG's own signature, whatever its name says.
    std::ofstream(files / "picture.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";

    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string saved = dataHome ? dataHome : "";
    ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    setDesktopIconThemeSetting("FileIconsOwn");
    const auto colourOf = [&](const std::filesystem::path& path) {
        return commonColour(FileIcons::image(path.string(), 16, 2).bitmap());
    };
    EXPECT_EQ(colourOf(files / "notes.txt"), 0x2080C0u);
    EXPECT_EQ(colourOf(files / "picture.png"), 0xC04020u);
    EXPECT_EQ(colourOf(files / "a folder"), 0x30A050u);
    EXPECT_EQ(FileIcons::image((files / "notes.txt").string(), 16, 2).bitmap().width, 32);
    setDesktopIconThemeSetting(std::nullopt);
    if (dataHome) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

// A theme whose type icons are vector files: one is drawn at the size asked, its proportions
// kept and centred; one the SVG reader cannot read gives way to the next name's icon.
TEST(FileIconsTest, AVectorIconIsDrawnAtTheSizeAskedAndAnUnreadableOneGivesWay) {
    const test_support::ScratchFolder scratch("vorlane-vector-icons");
    const auto theme = scratch.path() / "icons/VectorIcons";
    std::filesystem::create_directories(theme / "scalable/mimetypes");
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=VectorIcons\nInherits=hicolor\nDirectories=scalable/mimetypes\n\n"
           "[scalable/mimetypes]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n";
    // Twice as wide as high.
    std::ofstream(theme / "scalable/mimetypes/text-plain.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
           R"(<rect width="40" height="20" fill="#2080c0"/></svg>)";
    std::ofstream(theme / "scalable/mimetypes/image-png.svg") << "not a vector picture";
    std::ofstream(theme / "scalable/mimetypes/image-x-generic.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
           R"(<rect width="10" height="10" fill="#30a050"/></svg>)";
    const auto files = scratch.path() / "files";
    std::filesystem::create_directories(files);
    std::ofstream(files / "notes.txt") << "plain words\n";
    std::ofstream(files / "picture.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";

    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string saved = dataHome ? dataHome : "";
    ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    setDesktopIconThemeSetting("VectorIcons");
    const Image notes = FileIcons::image((files / "notes.txt").string(), 16, 2);
    EXPECT_EQ(notes.bitmap().width, 32);
    EXPECT_EQ(commonColour(notes.bitmap()), 0x2080C0u);
    EXPECT_EQ(opaqueCount(notes.bitmap()), 32 * 16) << "the whole width, half the height";
    EXPECT_EQ(alphaOf(notes.bitmap().pixelAtPoint({8, 2})), 0) << "clear below the icon";
    EXPECT_EQ(alphaOf(notes.bitmap().pixelAtPoint({8, 8})), 255) << "drawn in the middle";
    const Image picture = FileIcons::image((files / "picture.png").string(), 16, 2);
    EXPECT_EQ(commonColour(picture.bitmap()), 0x30A050u);
    EXPECT_EQ(opaqueCount(picture.bitmap()), 32 * 32);
    setDesktopIconThemeSetting(std::nullopt);
    if (dataHome) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
} // namespace vorlane::platform
