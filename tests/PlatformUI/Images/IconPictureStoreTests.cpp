// Icon pictures kept between starts: read back only while the icon file is unchanged, and a
// damaged or foreign entry, a full folder or one that cannot be written never costs a picture.
#include "Platform/UI/IconPictureStore.h"
#include "Platform/UI/Images.h"
#include "tests/Support/ScratchFolder.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using test_support::ScratchFolder;

// Fills a bitmap with opaque pixels worked out from the seed and the index, so a test can build
// the same picture again for a comparison instead of holding on to the first.
Bitmap pattern(int width, int height, std::uint32_t seed) {
    Bitmap bitmap = Bitmap::blank(width, height, 1.0);
    for (std::size_t index = 0; index < bitmap.pixels.size(); ++index) {
        // The product wraps at 32 bits, which unsigned arithmetic allows. The shift by 8 empties
        // the top byte for the fixed alpha of 0xFF: seed 7 at index 1 gives 0x9E3779B8, so the
        // pixel is 0xFF9E3779.
        bitmap.pixels[index] = 0xFF000000u | ((seed + std::uint32_t(index) * 2654435761u) >> 8);
    }
    return bitmap;
}

std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& content) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and complete for whoever reads it next. Opening it this way also empties a file that was
    // there.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The icon file's content and change time moved on, as a theme update would.
void changeFile(const std::filesystem::path& path, const std::string& content) {
    // Read before the write, which moves the time by itself. Setting it 5 seconds on makes the
    // change visible even where two writes fall within one step of the file system's clock.
    const auto before = std::filesystem::last_write_time(path);
    writeFile(path, content);
    std::filesystem::last_write_time(path, before + std::chrono::seconds(5));
}

// Gives an empty list for a folder that does not exist, and otherwise the entries in no fixed
// order.
std::vector<std::filesystem::path> entriesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            entries.push_back(entry.path());
        }
    }
    return entries;
}

TEST(IconPictureStoreTest, APictureIsReadBackForTheSameFileAndSizeOnly) {
    const ScratchFolder scratch("vorlane-icon-store");
    const auto icon = writeFile(scratch.path() / "editor.svg", "<svg/>");
    const auto other = writeFile(scratch.path() / "viewer.svg", "<svg/>");
    const IconPictureStore store(scratch.path() / "Icons");
    EXPECT_FALSE(store.find(icon.string(), 64)) << "nothing kept yet";

    const Bitmap picture = pattern(64, 48, 7);
    // The 64 is the size asked for, not a measure of the bitmap: this picture is 64 by 48, and
    // another test keeps a 16 by 16 one under 0.
    store.keep(icon.string(), 64, picture);
    const auto found = store.find(icon.string(), 64);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, picture);
    EXPECT_FALSE(store.find(icon.string(), 32)) << "another size is another drawing";
    // Both files hold the same text, so the path has to be part of what an entry is found by.
    EXPECT_FALSE(store.find(other.string(), 64)) << "another file is another icon";
    // A second store over the same folder, as the next start makes, finds it too.
    EXPECT_EQ(IconPictureStore(scratch.path() / "Icons").find(icon.string(), 64), picture);

    changeFile(icon, "<svg width='2'/>");
    EXPECT_FALSE(store.find(icon.string(), 64)) << "a changed file is drawn again";
    const Bitmap redrawn = pattern(64, 48, 99);
    store.keep(icon.string(), 64, redrawn);
    EXPECT_EQ(store.find(icon.string(), 64), redrawn);
    // Entries for one path and size share a place; otherwise each change of the icon file would
    // leave a stale picture behind.
    EXPECT_EQ(entriesIn(scratch.path() / "Icons").size(), 1u) << "the new entry replaced the old";

    std::filesystem::remove(icon);
    EXPECT_FALSE(store.find(icon.string(), 64)) << "a file that is gone has no kept picture";
}

// A file that changes while it is drawn is drawn again next time: its old picture is never kept
// as the new file's.
TEST(IconPictureStoreTest, AFileChangedWhileItIsDrawnIsDrawnAgain) {
    const ScratchFolder scratch("vorlane-icon-store");
    const auto icon = writeFile(scratch.path() / "player.svg", "<svg/>");
    const IconPictureStore store(scratch.path() / "Icons");
    int draws = 0;
    // The change lands inside the draw, after the store has looked for a kept picture and before
    // it could keep the new one. A store that noted the file's state only after drawing would file
    // the old picture under the new content.
    const auto drawOld = [&]() -> std::optional<Bitmap> {
        ++draws;
        changeFile(icon, "<svg width='3'/>"); // a theme update lands meanwhile
        return pattern(8, 8, 1);
    };
    // The caller still gets the picture that was drawn; only the keeping is refused.
    EXPECT_EQ(store.keptOrDrawn(icon.string(), 8, drawOld), pattern(8, 8, 1));
    const auto drawNew = [&]() -> std::optional<Bitmap> {
        ++draws;
        return pattern(8, 8, 2);
    };
    EXPECT_EQ(store.keptOrDrawn(icon.string(), 8, drawNew), pattern(8, 8, 2));
    EXPECT_EQ(draws, 2) << "the picture of the file before the change was not kept";
    EXPECT_EQ(store.keptOrDrawn(icon.string(), 8, drawNew), pattern(8, 8, 2));
    EXPECT_EQ(draws, 2) << "the unchanged file's picture is read back, not drawn";
}

TEST(IconPictureStoreTest, APictureDrawnFromADocumentIsReadBackForThatDocumentAndSizeOnly) {
    const ScratchFolder scratch("vorlane-icon-store");
    const IconPictureStore store(scratch.path() / "Icons");
    const std::string document = "<svg><path d='M1 1h5'/></svg>";
    int draws = 0;
    const auto draw = [&](std::uint32_t seed) {
        // The seed is captured by value because the outer call has returned by the time the store
        // runs the inner function; draws lives in the test and is counted through a reference.
        return [&draws, seed]() -> std::optional<Bitmap> {
            ++draws;
            return pattern(16, 16, seed);
        };
    };
    EXPECT_EQ(store.keptOrDrawnDocument(document, 16, draw(1)), pattern(16, 16, 1));
    EXPECT_EQ(IconPictureStore(scratch.path() / "Icons").keptOrDrawnDocument(document, 16, draw(2)),
              pattern(16, 16, 1))
        << "the next start reads the picture back";
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(store.keptOrDrawnDocument(document, 32, draw(3)), pattern(16, 16, 3))
        << "another size is another drawing";
    EXPECT_EQ(store.keptOrDrawnDocument(document + " ", 16, draw(4)), pattern(16, 16, 4))
        << "another document is another picture";
    // A file named like the document is not the document.
    const auto file = writeFile(scratch.path() / "named.svg", document);
    // Same text and same size as the first entry, yet drawn: entries for files and for documents
    // are kept apart.
    EXPECT_EQ(store.keptOrDrawn(file.string(), 16, draw(5)), pattern(16, 16, 5));
    EXPECT_EQ(draws, 4);
}

TEST(IconPictureStoreTest, ADamagedEntryIsAMissAndIsWrittenAnew) {
    const ScratchFolder scratch("vorlane-icon-store");
    const auto icon = writeFile(scratch.path() / "terminal.png", "png bytes");
    const auto folder = scratch.path() / "Icons";
    const IconPictureStore store(folder);
    const Bitmap picture = pattern(16, 16, 3);
    store.keep(icon.string(), 0, picture);
    // The damages below are written over this one entry, so there must be no second one that find
    // could use.
    ASSERT_EQ(entriesIn(folder).size(), 1u);
    const auto entry = entriesIn(folder).front();
    std::ifstream in(entry, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    in.close();

    std::string otherKey = whole;
    // Relies on the entry holding the icon's path as plain bytes. The length stays the same, so
    // only the comparison of the key can turn this one down.
    otherKey[otherKey.find("terminal.png")] = 'T';
    std::string wrongSize = whole;
    // A pixel takes 4 bytes and a row has 16 of them, so 960 bytes go and one row of the 16 is
    // left.
    wrongSize.resize(whole.size() - 4 * 16 * 15); // the last rows lost
    const struct {
        const char* what;
        std::string content;
    } damages[] = {
        {"empty", ""},
        {"cut inside the header", whole.substr(0, 9)},
        {"cut inside the pixels", whole.substr(0, whole.size() - 3)},
        {"rows missing", wrongSize},
        {"another file's key", otherKey},
        {"not an entry", std::string(whole.size(), 'x')},
        {"trailing bytes", whole + "more"},
    };
    for (const auto& damage : damages) {
        // Each round damages a good entry, written by the first keep or by the round before. The
        // miss must not block the next keep, which has to replace the bad content.
        writeFile(entry, damage.content);
        EXPECT_FALSE(store.find(icon.string(), 0)) << damage.what;
        store.keep(icon.string(), 0, picture);
        EXPECT_EQ(store.find(icon.string(), 0), picture) << damage.what << ", written anew";
    }
}

TEST(IconPictureStoreTest, AFullFolderLetsTheOldestGoAndAnUnwritableOneKeepsNothing) {
    const ScratchFolder scratch("vorlane-icon-store");
    const auto folder = scratch.path() / "Icons";
    const IconPictureStore store(folder, 4);
    std::vector<std::filesystem::path> icons;
    for (int index = 0; index < 6; ++index) {
        icons.push_back(writeFile(scratch.path() / ("icon" + std::to_string(index) + ".png"), "x"));
        store.keep(icons.back().string(), 32, pattern(32, 32, std::uint32_t(index)));
        // Entries are told apart by their change time: the one just written is dated after
        // those before it, all in the past.
        const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& entry : entriesIn(folder)) {
            // Only the entry just written is younger than half an hour, so it alone is moved, to
            // index seconds after base. Those dated in earlier rounds are about an hour old and
            // stay, which keeps the order of writing clear even when rounds take less than one
            // clock step.
            if (std::filesystem::last_write_time(entry) > base + std::chrono::minutes(30)) {
                std::filesystem::last_write_time(entry, base + std::chrono::seconds(index));
            }
        }
    }
    EXPECT_LE(entriesIn(folder).size(), 4u);
    EXPECT_EQ(store.find(icons.back().string(), 32), pattern(32, 32, 5)) << "the newest stays";
    EXPECT_FALSE(store.find(icons.front().string(), 32)) << "the oldest went";

    // A file where the folder should be: nothing kept, nothing thrown, nothing found.
    const auto blocked = writeFile(scratch.path() / "blocked", "a file");
    const IconPictureStore unwritable(blocked / "Icons");
    EXPECT_NO_THROW(unwritable.keep(icons.back().string(), 32, pattern(32, 32, 1)));
    EXPECT_FALSE(unwritable.find(icons.back().string(), 32));
}

// Through the images the bar draws: an icon file is read back from the kept picture at the next
// start, the same pixels as drawn, and a changed icon file shows its new picture.
TEST(IconPictureStoreTest, AnIconFileShowsItsOwnPictureWhetherKeptOrDrawn) {
    const ScratchFolder scratch("vorlane-icon-store");
    const auto icon = scratch.path() / "app.png";
    QImage red(24, 24, QImage::Format_ARGB32);
    red.fill(QColor(220, 30, 30));
    ASSERT_TRUE(red.save(QString::fromStdString(icon.string()), "PNG"));

    // This setting outlasts the call and the test, so it is switched off again near the end; later
    // tests would otherwise use this scratch folder.
    Images::keepDrawnIconsIn(scratch.path() / "Icons");
    const auto drawn = Images::iconFromFile(icon.string());
    ASSERT_TRUE(drawn);
    // The pixel is alpha, red, green, blue: 220, 30, 30 in hex is DC, 1E, 1E.
    EXPECT_EQ(drawn->bitmap().pixel(5, 5), 0xFFDC1E1Eu);
    EXPECT_EQ(entriesIn(scratch.path() / "Icons").size(), 1u) << "the drawing was kept";
    const auto kept = Images::iconFromFile(icon.string());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bitmap(), drawn->bitmap());

    QImage blue(24, 24, QImage::Format_ARGB32);
    blue.fill(QColor(20, 40, 200));
    const auto before = std::filesystem::last_write_time(icon);
    ASSERT_TRUE(blue.save(QString::fromStdString(icon.string()), "PNG"));
    std::filesystem::last_write_time(icon, before + std::chrono::seconds(5));
    const auto changed = Images::iconFromFile(icon.string());
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->bitmap().pixel(5, 5), 0xFF1428C8u) << "the changed file, not the kept one";

    const auto broken = writeFile(scratch.path() / "broken.png", "not a picture");
    EXPECT_FALSE(Images::iconFromFile(broken.string()));
    Images::keepDrawnIconsIn(std::nullopt);
    EXPECT_EQ(Images::iconFromFile(icon.string())->bitmap(), changed->bitmap());
}

TEST(IconPictureStoreTest, TheKitsOwnArtworkShowsTheSamePictureWhetherKeptOrDrawn) {
    const ScratchFolder scratch("vorlane-icon-store");
    Images::keepDrawnIconsIn(std::nullopt);
    const auto unkept = Symbols::image("macwindow", 24, 2);
    ASSERT_TRUE(unkept);
    // An empty picture would let the comparisons below pass without proving anything.
    ASSERT_FALSE(unkept->bitmap().isEmpty());
    Images::keepDrawnIconsIn(scratch.path() / "Icons");
    const auto drawn = Symbols::image("macwindow", 24, 2);
    EXPECT_EQ(entriesIn(scratch.path() / "Icons").size(), 1u) << "the drawing was kept";
    const auto kept = Symbols::image("macwindow", 24, 2);
    // Switched off before the checks, because a failing ASSERT leaves the test at once and would
    // skip it.
    Images::keepDrawnIconsIn(std::nullopt);
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(kept);
    EXPECT_EQ(drawn->bitmap(), unkept->bitmap());
    EXPECT_EQ(kept->bitmap(), unkept->bitmap());
    // The flag is not part of the bitmap, so a kept picture has to bring it back separately.
    EXPECT_EQ(kept->isTemplate(), unkept->isTemplate());
}

} // namespace
} // namespace vorlane::platform
