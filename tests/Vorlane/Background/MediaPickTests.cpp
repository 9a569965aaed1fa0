/*
 * Checks the path a picked media file takes onto the bar: it is read, checked from its bytes,
 * converted if it needs to be, copied into an asset store, then pinned on the bar as one undoable
 * step. The first tests call the adoption directly and compare its outcome; later ones drive a
 * picker with scripted panels and alerts, so that the order of callbacks shows as well. A
 * recording bar logs its calls in order, which lets a refusal be proved by an empty log and an
 * adoption by an exact sequence. Work advances only when a test finishes a result, idles the
 * executor or runs held conversion jobs, and the state asserted between those turns is part of
 * what is tested.
 */
#include "Vorlane/Background/MediaPick.h"

#include "Platform/Media/VideoConverter.h"
#include "Platform/Scheduling/Worker.h"
#include "tests/Platform/Media/Support/H264Clip.h"
#include "tests/Platform/Media/Support/PaddedClip.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/HeldWorker.h"
#include "tests/Support/ResidentMemory.h"
#include "tests/Support/ScratchFolder.h"

#include <QImage>
#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using Kind = BarMediaPickOutcome::Kind;
using test_support::ScratchFolder;
using ::testing::ElementsAre;

// The bar as the pick changes it: a pinned material and settings bags that make its look, and
// every call in order.
class RecordingBar final : public MediaPickBar {
public:
    // Logged like the calls that change the bar, although it is const, because an adoption has to
    // take one look before its change and another after it. That is why the log is mutable.
    std::optional<BarLookRestore> captureLook() const override {
        calls.push_back("captureLook");
        if (gone) {
            return std::nullopt;
        }
        // The settings part is left empty, so two captured looks differ here only when the pinned
        // material does.
        return BarLookRestore{{}, pinned};
    }
    void setPinnedMaterial(BarMaterial material) override {
        calls.push_back("setPinnedMaterial");
        pinned = std::move(material);
    }
    void applyBarMaterial() override { calls.push_back("applyBarMaterial"); }
    void recordStep(SettingsCommand command) override {
        calls.push_back("recordStep");
        steps.push_back(std::move(command));
    }
    void schedulePersist() override { calls.push_back("schedulePersist"); }

    bool gone = false;
    std::optional<BarMaterial> pinned;
    // Tests compare this whole list, so an added, missing or reordered call fails them. A test
    // that adopts twice clears it in between.
    mutable std::vector<std::string> calls;
    std::vector<SettingsCommand> steps;
};

using test_support::bytesOf;

class MediaPickTest : public test_support::ExecutorFixture {
public:
    // Writes a real PNG of the given size into the scratch folder, so that the size check has true
    // dimensions to find.
    fs::path writeImage(const std::string& name, int width, int height) {
        // One bit per pixel keeps the images at the budget small: a row of 4001 pixels pads to 504
        // bytes, so 3000 rows take about 1.5 MB.
        QImage image(width, height, QImage::Format_Mono);
        // A new QImage holds uninitialised memory. Filling it makes the file's bytes, and so its
        // hash, the same on each run.
        image.fill(0);
        const fs::path path = scratch.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }
    fs::path writeText(const std::string& name, const std::string& text) {
        const fs::path path = scratch.path() / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Binary mode keeps the bytes equal to the text that tests
        // hash.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Runs a whole adoption against the fixture's store and bar, with no converter, and waits for
    // its outcome. Tests that need another store or a converter call adoptPickedMedia themselves.
    BarMediaPickOutcome adopt(const fs::path& path) {
        return finish(MediaPick::adoptPickedMedia(path.string(), store, worker, bar));
    }
    std::set<std::string> held() { return finish(store->allHashes()); }
    // A picker over this fixture's store, bar and scripted panels.
    BarMediaPicker::Parts pickerParts() {
        BarMediaPicker::Parts parts;
        parts.store = store;
        parts.worker = &worker;
        parts.executor = &executor;
        parts.openPanels = &panels;
        parts.alerts = &alerts;
        parts.bar = bar;
        // Reads the bar when asked rather than when the parts are built, so it follows a pick made
        // in the meantime. The bar must still be there at that time.
        parts.showsPickedMedia = [this] { return bar->pinned.has_value(); };
        parts.fallbackDirectory = "/home";
        // Answers from the pinned material alone. A callback that gets drawing(1, 1) therefore
        // proves the summary was taken after the bar had changed, and nothingChosen that nothing
        // was pinned.
        parts.summary = [this] {
            return bar->pinned ? BarMediaSummary::drawing(1, 1) : BarMediaSummary::nothingChosen();
        };
        return parts;
    }

    platform::ScriptedOpenPanelPresenter panels;
    platform::ScriptedAlertPresenter alerts;
    platform::InlineWorker worker;
    ScratchFolder scratch;
    // Members are initialised in the order they are declared. The scratch folder has to come
    // before this path, and both this path and the worker before the store built from them.
    fs::path folder = scratch.path() / "assets";
    std::shared_ptr<AssetStore> store = std::make_shared<AssetStore>(folder, worker);
    std::shared_ptr<RecordingBar> bar = std::make_shared<RecordingBar>();
};

// Each refusal must be settled before the bar is touched at all: not even a look is captured, and
// the store stays empty.
TEST_F(MediaPickTest, RefusalsLeaveTheBarTheStoreAndTheHistoryAlone) {
    struct Case {
        const char* label;
        // Builds the file when the case runs, not when the table is made, because the lambda needs
        // the fixture's scratch folder.
        std::function<fs::path(MediaPickTest&)> make;
        BarMediaPickOutcome expected;
    };
    // The first case is 4001 × 3000 = 12,003,000 pixels, just past the 12,000,000 that the next
    // test adopts. The removed file is a path that was never written, and the folder is a path
    // that exists but cannot be read as a file.
    const std::vector<Case> cases = {
        {"one pixel column over the budget",
         [](MediaPickTest& t) { return t.writeImage("wide.png", 4001, 3000); },
         BarMediaPickOutcome::oversized(4001, 3000)},
        {"nothing in it", [](MediaPickTest& t) { return t.writeText("empty.png", ""); },
         BarMediaPickOutcome::emptyFile()},
        {"a plain text", [](MediaPickTest& t) { return t.writeText("notes.png", "just words\n"); },
         BarMediaPickOutcome::undrawable()},
        {"gone before it was read",
         [](MediaPickTest& t) { return t.scratch.path() / "removed.png"; },
         BarMediaPickOutcome::unreadableSource()},
        {"a folder", [](MediaPickTest& t) { return t.scratch.path(); },
         BarMediaPickOutcome::unreadableSource()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Set on the field directly, not through setPinnedMaterial, so the call log stays empty
        // and the check below sees only what the adoption did.
        bar->pinned = BarMaterial::solid({0.5, 0.5, 0.5, 1.0});
        const auto before = bar->pinned;
        EXPECT_EQ(adopt(c.make(*this)), c.expected);
        EXPECT_EQ(bar->pinned, before);
        // The log is not cleared between cases, so a call made in one case would also fail those
        // after it.
        EXPECT_TRUE(bar->calls.empty());
        EXPECT_TRUE(held().empty());
    }
}

TEST_F(MediaPickTest, AnImageOfExactlyTheBudgetIsAdoptedAsOneStepFillingTheBar) {
    // Differs from the adopted material in hash, fill and fallback colour, so a part carried over
    // from the old background would show in the comparison below.
    const auto previous =
        BarMaterial::image(ImageRef::file(std::string(64, 'a')), MediaFill::tile, {0, 0, 0, 1});
    bar->pinned = previous;
    // 4000 × 3000 is 12,000,000 pixels, which shows that the budget itself is still allowed.
    const fs::path path = writeImage("budget.png", 4000, 3000);

    const BarMediaPickOutcome outcome = adopt(path);

    ASSERT_EQ(outcome.kind, Kind::adopted);
    EXPECT_FALSE(outcome.wasAlreadyHeld);
    EXPECT_THAT(held(), ElementsAre(outcome.hash));
    const auto expected = BarMaterial::image(ImageRef::file(outcome.hash), MediaFill::fill,
                                             BarMaterial::defaultFallback);
    EXPECT_EQ(bar->pinned, expected);
    // The first look must be captured before the material is set, or undo would restore the new
    // background. The second comes after the change and becomes the redo side, and the save is
    // scheduled last.
    EXPECT_THAT(bar->calls, ElementsAre("captureLook", "setPinnedMaterial", "applyBarMaterial",
                                        "captureLook", "recordStep", "schedulePersist"));
    ASSERT_EQ(bar->steps.size(), 1u);
    const SettingsCommand& step = bar->steps.front();
    EXPECT_EQ(step.name, "the media you chose");
    // Undoing the step restores the background that was there before, redoing the picked one.
    ASSERT_EQ(step.backward.size(), 1u);
    ASSERT_EQ(step.forward.size(), 1u);
    const auto* back = step.backward.front().as<SettingsMutation::Restore>();
    const auto* forth = step.forward.front().as<SettingsMutation::Restore>();
    // Stops the test here when the mutation is of another kind or carries no look, since the lines
    // below dereference both.
    ASSERT_TRUE(back && back->point.look);
    ASSERT_TRUE(forth && forth->point.look);
    EXPECT_EQ(back->point.look->pinnedMaterial, previous);
    EXPECT_EQ(forth->point.look->pinnedMaterial, expected);
}

// The second adoption finds the same bytes in the store and ends with the same look it began with.
// It still sets the material and schedules a save, but a step that undoes nothing is left out of
// the history.
TEST_F(MediaPickTest, PickingTheMediaAlreadyOnTheBarRecordsNoStep) {
    const fs::path path = writeImage("small.png", 8, 8);
    const BarMediaPickOutcome first = adopt(path);
    ASSERT_EQ(first.kind, Kind::adopted);
    // Drops what the first adoption recorded, so the expectations below describe the second one
    // alone.
    bar->calls.clear();
    bar->steps.clear();

    EXPECT_EQ(adopt(path), BarMediaPickOutcome::adopted(first.hash, true));
    EXPECT_TRUE(bar->steps.empty());
    EXPECT_THAT(bar->calls, ElementsAre("captureLook", "setPinnedMaterial", "applyBarMaterial",
                                        "captureLook", "schedulePersist"));
}

// Neither text has pixel dimensions to hold against the budget, so the check must answer drawable
// from the bytes, and the store must keep them unchanged: the expected hash is that of the very
// text written.
TEST_F(MediaPickTest, PagesAndShadersNeedNoSizeCheck) {
    const std::string page = "<!doctype html><html><body>" + std::string(5000, ' ') + "</body>";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"page.html", page},
        {"glow.frag", "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MediaPick::checkPickedMedia(bytesOf(text)).kind,
                  PickedMediaCheck::Kind::drawable);
        const auto outcome = adopt(writeText(name, text));
        EXPECT_EQ(outcome, BarMediaPickOutcome::adopted(AssetStore::hash(bytesOf(text)), false));
    }
}

TEST(MediaPickCheckTest, DrawabilityIsToldFromTheBytes) {
    using K = PickedMediaCheck::Kind;
    // The first image declares 9000 × 9000, or 81,000,000 pixels, and still passes, so the pixel
    // budget does not apply to vector images. The unclosed svg tag and the bare PNG signature show
    // that a familiar beginning is not enough.
    const std::vector<std::tuple<const char*, std::string, PickedMediaCheck>> cases = {
        {"a vector image declaring a huge size",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9000\" height=\"9000\">"
         "<rect width=\"10\" height=\"10\"/></svg>",
         {K::drawable}},
        {"a vector image with only a view box",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 10\"><rect "
         "width=\"10\" height=\"10\"/></svg>",
         {K::drawable}},
        {"a vector image that is no image",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"",
         {K::undrawable}},
        {"a PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), {K::undrawable}},
        {"plain words", "hello there", {K::undrawable}},
    };
    for (const auto& [label, text, expected] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(MediaPick::checkPickedMedia(bytesOf(text)), expected);
    }
}

TEST_F(MediaPickTest, AStoreThatCannotKeepTheCopyRefusesAndChangesNothing) {
    // The store's folder cannot be made: a file stands where it would go.
    std::ofstream(scratch.path() / "blocked") << "x";
    // Its folder would lie beneath a regular file, and no directory can be created there.
    const auto blocked =
        std::make_shared<AssetStore>(scratch.path() / "blocked" / "assets", worker);
    bar->pinned = BarMaterial::solid({0.5, 0.5, 0.5, 1.0});
    const auto before = bar->pinned;

    // Calls the adoption itself because adopt() would use the fixture's working store. The image
    // is a good one, which leaves the store as the only cause of refusal.
    const auto outcome = finish(
        MediaPick::adoptPickedMedia(writeImage("ok.png", 4, 4).string(), blocked, worker, bar));

    EXPECT_EQ(outcome, BarMediaPickOutcome::storeRefused());
    EXPECT_EQ(bar->pinned, before);
    // The copy has to be kept before the bar is changed; otherwise the bar could point at media
    // the store does not have.
    EXPECT_TRUE(bar->calls.empty());
}

TEST_F(MediaPickTest, AFileLargerThanTheStoreKeepsIsRefusedWithoutReadingIt) {
    // The 64 here is the size limit for one file, the same number given to readPickedFile below.
    const auto small = std::make_shared<AssetStore>(folder, worker, AssetStore::Limits{64, 1024});
    // 15 characters of doctype and 100 spaces make 115 bytes, well over the limit of 64. The text
    // is a page that would otherwise be adopted, so size alone decides.
    const fs::path page = writeText("big.html", "<!doctype html>" + std::string(100, ' '));

    EXPECT_EQ(finish(MediaPick::readPickedFile(page.string(), 64, worker)).kind,
              PickedFileRead::Kind::overLimit);
    const auto outcome = finish(MediaPick::adoptPickedMedia(page.string(), small, worker, bar));
    EXPECT_EQ(outcome, BarMediaPickOutcome::storeRefused());
    EXPECT_EQ(MediaPick::pickRefusalAlert(outcome)->messageText,
              "Vorlane could not keep a copy of that media");
    EXPECT_TRUE(bar->calls.empty());
    // This store uses the fixture's folder, which does not exist until something is kept, so its
    // absence shows that nothing was written.
    EXPECT_FALSE(fs::exists(folder));

    // Exactly the limit is read.
    const fs::path fits = writeText("fits.html", std::string(64, 'x'));
    EXPECT_EQ(finish(MediaPick::readPickedFile(fits.string(), 64, worker)),
              (PickedFileRead{PickedFileRead::Kind::read, bytesOf(std::string(64, 'x'))}));
}

TEST_F(MediaPickTest, WithTheBarGoneTheFileIsKeptButNothingElseHappens) {
    // The adoption is handed an empty pointer for its bar. It must still store the file and report
    // it as adopted.
    bar.reset();
    const auto outcome = adopt(writeImage("orphan.png", 2, 2));
    ASSERT_EQ(outcome.kind, Kind::adopted);
    EXPECT_THAT(held(), ElementsAre(outcome.hash));
}

TEST(MediaPickAlertTest, EachRefusalHasItsWarningWithOneOK) {
    struct Case {
        BarMediaPickOutcome outcome;
        std::string message;
        std::string informative;
    };
    // The texts are spelled out in full, so a change of wording has to be made here too. The
    // oversized message takes its 4001 by 3000 from the outcome, which is why that outcome carries
    // the dimensions.
    const std::vector<Case> cases = {
        {BarMediaPickOutcome::oversized(4001, 3000), "That image is larger than the bar can draw",
         "It is 4001 by 3000 pixels, and the bar draws up to 12 megapixels. Nothing on your bar "
         "changed, and nothing was saved. Choose a smaller image, or scale this one down first."},
        {BarMediaPickOutcome::unreadableSource(), "Vorlane could not read that file",
         "Nothing on your bar changed, and nothing was saved. Check the file is still there, then "
         "choose it again."},
        {BarMediaPickOutcome::emptyFile(), "That file holds nothing",
         "Nothing on your bar changed, and nothing was saved. Choose a file that holds media."},
        {BarMediaPickOutcome::undrawable(), "Vorlane could not draw that file",
         BarMediaText::refusalDetail()},
        {BarMediaPickOutcome::storeRefused(), "Vorlane could not keep a copy of that media",
         "Nothing on your bar changed, and nothing was saved. Check there is room on your disk, "
         "then choose it again."},
        {BarMediaPickOutcome::unconverted(), "Vorlane could not convert that video",
         "The bar plays an MPEG-4 or QuickTime video once it has made a copy it can play, and "
         "making that copy failed. Nothing on your bar changed, and nothing was saved. Choose a "
         "different file, or save this video as WebM first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto alert = MediaPick::pickRefusalAlert(c.outcome);
        ASSERT_TRUE(alert);
        EXPECT_EQ(*alert, (platform::Alert{platform::AlertStyle::warning,
                                           c.message,
                                           c.informative,
                                           {platform::AlertButton{"OK"}},
                                           std::nullopt}));
    }
    // An adoption yields no alert, and the empty optional is how a caller tells success from
    // refusal.
    EXPECT_FALSE(MediaPick::pickRefusalAlert(BarMediaPickOutcome::adopted("h", false)));
}

TEST(MediaPickPanelTest, ThePanelOffersTheAcceptedTypesInOrderAndStartsInTheSamples) {
    ScratchFolder samples;
    const auto fresh = MediaPick::mediaOpenPanelRequest(false, samples.path().string(), "/home");
    EXPECT_EQ(fresh.directory, samples.path().string());
    EXPECT_EQ(fresh.prompt, "Choose");
    EXPECT_EQ(fresh.message, BarMediaText::panelMessage());
    std::vector<std::string> expected;
    // Builds the expected list in the order of the open types, skipping types without a MIME type
    // and keeping only the first of any repeated one: types mapping to a, b, a give a, b.
    for (const auto& type : BarMediaFormats::openTypes()) {
        if (const auto mime = type.preferredMIMEType()) {
            if (std::find(expected.begin(), expected.end(), *mime) == expected.end()) {
                expected.push_back(*mime);
            }
        }
    }
    EXPECT_EQ(fresh.contentTypes, expected);
    EXPECT_THAT(fresh.contentTypes, ::testing::Contains("image/png"));
    EXPECT_THAT(fresh.contentTypes, ::testing::Contains("video/webm"));

    // The samples folder is only a first suggestion. With media already picked, with a samples
    // folder that does not exist, or with none given, the panel gets the fallback directory.
    EXPECT_EQ(MediaPick::mediaOpenPanelRequest(true, samples.path().string(), "/home").directory,
              "/home");
    EXPECT_EQ(MediaPick::mediaOpenPanelRequest(false, (samples.path() / "none").string(), "/home")
                  .directory,
              "/home");
    EXPECT_EQ(MediaPick::mediaOpenPanelRequest(false, std::nullopt, "/home").directory, "/home");
}

class BarMediaPickerTest : public MediaPickTest {
protected:
    std::shared_ptr<BarMediaPicker> makePicker() { return BarMediaPicker::create(pickerParts()); }

    std::vector<BarMediaSummary> summaries;
    // Collects each summary in order, so a test can tell no callback, one callback and a repeated
    // one apart.
    std::function<void(BarMediaSummary)> record = [this](BarMediaSummary s) {
        summaries.push_back(s);
    };
};

// No answer is queued for the panel, which counts as cancelling. The callback must have run by the
// time pickBarMedia returns, and idling the executor afterwards must not bring a second one.
TEST_F(BarMediaPickerTest, CancellingCallsBackOnceAtOnceAndChangesNothing) {
    const auto picker = makePicker();
    picker->pickBarMedia(record);
    EXPECT_THAT(summaries, ElementsAre(BarMediaSummary::nothingChosen()));
    executor.runUntilIdle();
    EXPECT_EQ(summaries.size(), 1u);
    EXPECT_EQ(panels.shown().size(), 1u);
    EXPECT_TRUE(bar->calls.empty());
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(BarMediaPickerTest, AChosenFileIsAdoptedOnALaterTurnThenCallsBack) {
    const auto picker = makePicker();
    panels.answerNext(writeImage("pick.png", 4, 4).string());
    picker->pickBarMedia(record);
    // Nothing may be reported before the executor turns, since the adoption has not happened yet
    // and a summary taken now would describe the old bar.
    EXPECT_TRUE(summaries.empty());
    executor.runUntilIdle();
    EXPECT_THAT(summaries, ElementsAre(BarMediaSummary::drawing(1, 1)));
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(bar->steps.size(), 1u);
}

TEST_F(BarMediaPickerTest, ARefusalShowsItsAlertBeforeCallingBack) {
    const auto picker = makePicker();
    panels.answerNext(writeText("empty.png", "").string());
    // Runs while the alert is open, so it fails if the callback came first. The count of shown
    // alerts below makes sure this check really ran.
    alerts.setWhileOpen([this] { EXPECT_TRUE(summaries.empty()); });
    picker->pickBarMedia(record);
    executor.runUntilIdle();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown().front().messageText, "That file holds nothing");
    EXPECT_THAT(summaries, ElementsAre(BarMediaSummary::nothingChosen()));
}

TEST_F(BarMediaPickerTest, APickerGoneBeforeTheAdoptionCallsNothing) {
    auto picker = makePicker();
    panels.answerNext(writeImage("late.png", 4, 4).string());
    picker->pickBarMedia(record);
    // Lets go of the test's hold on the picker while its adoption is still queued. The queued work
    // must neither keep the pick going nor call back into a picker that is gone.
    picker.reset();
    executor.runUntilIdle();
    EXPECT_TRUE(summaries.empty());
    EXPECT_TRUE(bar->calls.empty());
}

TEST_F(BarMediaPickerTest, WithMediaOnTheBarThePanelStaysWhereItWas) {
    ScratchFolder samples;
    // Only the parts needed for opening the panel are filled in. The samples folder does exist, so
    // the fallback directory can only come from showsPickedMedia answering true.
    BarMediaPicker::Parts parts;
    parts.openPanels = &panels;
    parts.showsPickedMedia = [] { return true; };
    parts.samplesFolder = samples.path().string();
    parts.fallbackDirectory = "/home";
    const auto picker = BarMediaPicker::create(std::move(parts));
    picker->pickBarMedia(record);
    ASSERT_EQ(panels.shown().size(), 1u);
    EXPECT_EQ(panels.shown().front().directory, "/home");
}

// A converter that answers as told, and records what it was given (all of it, or for a large
// file how much and how it starts), what this process held as it began, and whether it was
// stopped.
class ScriptedConverter final : public platform::VideoConverter {
public:
    // Reads the whole file through the descriptor before it looks at the cancel flag, so a
    // cancelled conversion still records what it was given. The result is a copy of answer, which
    // lets one script serve several calls.
    platform::VideoConversion
    convertFileToWebM(int source, platform::VideoConversionControl& control) const override {
        ++calls;
        // Measured before the read buffer is allocated, so the converter's own memory is not
        // counted against the bar.
        heldAsItBegan = test_support::residentBytesHeld();
        given.clear();
        givenLength = 0;
        std::vector<std::uint8_t> piece(1 << 16);
        for (;;) {
            // pread takes its own offset, starting from 0, so the read covers the file from its
            // first byte wherever the descriptor's position stands, and leaves that position
            // alone.
            const ssize_t got =
                ::pread(source, piece.data(), piece.size(), static_cast<off_t>(givenLength));
            // Zero means the end of the file and a negative value an error; both end the loop, and
            // givenLength then shows how far the read got.
            if (got <= 0) {
                break;
            }
            const auto count = static_cast<std::size_t>(got);
            // Without keepsAll only the first 16 bytes are kept: a first piece of 65,536 bytes
            // gives 16, and each later one gives 0. given never grows past 16 in that mode, so the
            // subtraction cannot wrap.
            const std::size_t kept = keepsAll ? count : std::min(count, 16 - given.size());
            given.insert(given.end(), piece.begin(), piece.begin() + kept);
            givenLength += count;
        }
        sawCancelled = control.cancelled.load();
        if (sawCancelled) {
            return {platform::VideoConversion::Kind::cancelled, {}, "stopped"};
        }
        if (control.progress) {
            control.progress(0.25);
            // Falls in the same whole percent as 0.25, so a listener that hears one report per
            // percent must not hear this one.
            control.progress(0.251);
            control.progress(0.5);
        }
        return answer;
    }

    platform::VideoConversion answer{
        platform::VideoConversion::Kind::converted, {'W', 'E', 'B', 'M', '-', '1'}, {}};
    bool keepsAll = true;
    // The counters and records are mutable because the conversion is a const method. given and
    // givenLength start afresh with each call, while calls adds up.
    mutable int calls = 0;
    mutable std::vector<std::uint8_t> given;
    mutable std::uint64_t givenLength = 0;
    mutable std::uint64_t heldAsItBegan = 0;
    mutable bool sawCancelled = false;
};

class MediaPickConversionTest : public MediaPickTest {
protected:
    // Writes a small generated H.264 clip in the named container. The stream closes on return, so
    // the file is complete for whoever opens the path next.
    fs::path writeClip(const std::string& name, const std::string& container) {
        testing::H264ClipRecipe recipe;
        recipe.container = container;
        const auto clip = testing::makeH264Clip(recipe);
        EXPECT_TRUE(clip.has_value());
        const fs::path path = scratch.path() / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(clip->data()),
                  static_cast<std::streamsize>(clip->size()));
        return path;
    }
    // Pads a small clip to the wanted length, so a huge video can be had without encoding one. Its
    // opening bytes stay those of the plain clip, which the large-video test compares.
    fs::path writeLargeClip(const std::string& name, std::uint64_t length) {
        const fs::path path = writeClip(name, "mp4");
        EXPECT_TRUE(testing::padClipTo(path, length));
        return path;
    }
    std::vector<std::uint8_t> bytesOfFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Adopts with the scripted converter and no worker of its own for it. The conversion object is
    // local, which works because finish waits for the outcome before it goes out of scope.
    BarMediaPickOutcome adoptConverting(const fs::path& path) {
        MediaPickConversion conversion;
        conversion.converter = &converter;
        conversion.progress = [this](double fraction) { heard.push_back(fraction); };
        return finish(MediaPick::adoptPickedMedia(path.string(), store, worker, bar, conversion));
    }

    ScriptedConverter converter;
    std::vector<double> heard;
};

TEST_F(MediaPickConversionTest, AnH264VideoIsKeptAsItsConvertedFileUnderThatFilesHash) {
    for (const std::string container : {"mp4", "mov"}) {
        SCOPED_TRACE(container);
        bar->pinned.reset();
        bar->steps.clear();
        heard.clear();
        const fs::path path = writeClip("clip." + container, container);
        const auto source = bytesOfFile(path);
        // The last byte is 'p' for mp4 and 'o' for mov, so each round converts to different bytes.
        // With equal ones the second round would find the file already held and the outcome would
        // differ.
        converter.answer.bytes = {'W', 'E', 'B', 'M', static_cast<std::uint8_t>(container[1])};
        const std::string convertedHash = AssetStore::hash(converter.answer.bytes);

        const auto outcome = adoptConverting(path);
        EXPECT_EQ(outcome, BarMediaPickOutcome::adopted(convertedHash, false));
        EXPECT_EQ(converter.given, source) << "the converter was not given the picked bytes";
        // Asks whether the hash is present rather than for an exact set, since the store still
        // holds the first round's file during the second.
        EXPECT_TRUE(held().contains(convertedHash));
        EXPECT_FALSE(held().contains(AssetStore::hash(source)))
            << "the unplayable original was kept";
        EXPECT_EQ(bar->pinned, MediaPick::adoptedMaterial(convertedHash));
        EXPECT_EQ(bar->steps.size(), 1u);
        // One report per whole percent, on the main thread's turns.
        EXPECT_THAT(heard, ElementsAre(0.25, 0.5));
    }
}

// However large the video, the bar holds no more of it while the conversion runs than while it
// idles: the converter reads the file itself, every byte of it from its start.
TEST_F(MediaPickConversionTest, ALargeVideoIsConvertedWithoutTheBarHoldingIt) {
    // 192 MiB is 201,326,592 bytes. With the 16 MiB allowed below, holding even a tenth of the
    // file would fail the test.
    constexpr std::uint64_t length = 192ull << 20;
    const fs::path path = writeLargeClip("large.mp4", length);
    const auto head = bytesOfFile(writeClip("head.mp4", "mp4"));
    converter.keepsAll = false;
    // Taken after the clips are written and the head is read, so that their memory belongs to the
    // baseline.
    const std::uint64_t before = test_support::residentBytesHeld();

    EXPECT_EQ(adoptConverting(path).kind, Kind::adopted);
    ASSERT_EQ(converter.calls, 1);
    // Counts every byte read, though only 16 were kept, and so proves the converter could reach
    // the whole file.
    EXPECT_EQ(converter.givenLength, length);
    EXPECT_TRUE(std::equal(converter.given.begin(), converter.given.end(), head.begin()));
    EXPECT_LT(converter.heldAsItBegan, before + (16u << 20))
        << "the bar held " << (converter.heldAsItBegan - before) / 1e6
        << " MB more while the video was converted";
}

TEST_F(MediaPickConversionTest, MediaTheCanvasPlaysIsNeverConverted) {
    // An image must go straight to the store even though a converter is on offer. The checks below
    // pass bytes alone, so the need for conversion is told from the content and not from the
    // file's name.
    EXPECT_EQ(adoptConverting(writeImage("still.png", 4, 4)).kind, Kind::adopted);
    EXPECT_EQ(converter.calls, 0);
    EXPECT_FALSE(MediaPick::needsConversion(bytesOfFile(writeImage("other.png", 2, 2))));
    EXPECT_TRUE(MediaPick::needsConversion(bytesOfFile(writeClip("c.mp4", "mp4"))));
    EXPECT_TRUE(MediaPick::needsConversion(bytesOfFile(writeClip("c.mov", "mov"))));
}

TEST_F(MediaPickConversionTest, AVideoThatCannotBeConvertedIsRefusedAndNothingIsKept) {
    using ConversionKind = platform::VideoConversion::Kind;
    struct Case {
        platform::VideoConversion answer;
        const char* why;
    };
    // An empty result counts as a failure even when the converter reports success; otherwise an
    // empty file would be stored and pinned.
    const std::vector<Case> cases = {
        {{ConversionKind::failed, {}, "no"}, "the encoder failed"},
        {{ConversionKind::unavailable, {}, "no"}, "no conversion module"},
        {{ConversionKind::converted, {}, {}}, "converted to nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        bar->calls.clear();
        converter.answer = c.answer;
        EXPECT_EQ(adoptConverting(writeClip("bad.mp4", "mp4")), BarMediaPickOutcome::unconverted());
        EXPECT_TRUE(bar->calls.empty());
        // The original must not be left behind either, so the source cannot be stored before its
        // conversion is known to have worked.
        EXPECT_TRUE(held().empty());
    }
}

TEST_F(MediaPickConversionTest, AVideoWhosePicturesCannotBeDecodedIsKeptAsItIs) {
    // Its container reads well, so it is taken as any such video is; the canvas then draws the
    // floor, as it would have without the conversion.
    converter.answer = {platform::VideoConversion::Kind::unreadable, {}, "no picture"};
    // Unlike a failed conversion, an unreadable one falls back to the picked bytes: the expected
    // hash is that of the source file. The call count shows that the conversion was tried first.
    const fs::path path = writeClip("undecodable.mov", "mov");
    const std::string hash = AssetStore::hash(bytesOfFile(path));
    EXPECT_EQ(adoptConverting(path), BarMediaPickOutcome::adopted(hash, false));
    EXPECT_EQ(converter.calls, 1);
    EXPECT_TRUE(held().contains(hash));
    EXPECT_EQ(bar->pinned, MediaPick::adoptedMaterial(hash));
}

class BarMediaPickerConversionTest : public MediaPickConversionTest {
protected:
    // Adds the converter and a separate worker for it to the common parts. Reading and storing
    // stay on the inline worker, while conversions wait until a test lets them run.
    std::shared_ptr<BarMediaPicker> makePicker() {
        BarMediaPicker::Parts parts = pickerParts();
        parts.converter = &converter;
        parts.conversionWorker = &conversions;
        return BarMediaPicker::create(std::move(parts));
    }

    // Holds its jobs until runAll, which gives a test time to cancel or pick again while a
    // conversion is pending.
    test_support::HeldWorker conversions;
    std::vector<std::string> answers;
};

TEST_F(BarMediaPickerConversionTest, TheRowHearsProgressThenTheSummary) {
    const auto picker = makePicker();
    panels.answerNext(writeClip("pick.mp4", "mp4").string());
    picker->pickBarMedia([this](BarMediaSummary s) { answers.push_back(s.text()); },
                         [this](double f) { answers.push_back(std::to_string(int(f * 100))); });
    executor.runUntilIdle();
    ASSERT_EQ(conversions.jobs.size(), 1u) << "the conversion went to its own worker";
    // The pick still counts as running while its conversion waits, and neither progress nor a
    // summary has been heard.
    EXPECT_TRUE(picker->isPicking());
    EXPECT_TRUE(answers.empty());
    conversions.runAll();
    executor.runUntilIdle();
    EXPECT_THAT(answers, ElementsAre("25", "50", BarMediaSummary::drawing(1, 1).text()));
    EXPECT_FALSE(picker->isPicking());
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(BarMediaPickerConversionTest, CancellingAConversionStopsItKeepsNothingAndAnswersOnce) {
    const auto picker = makePicker();
    panels.answerNext(writeClip("pick.mp4", "mp4").string());
    picker->pickBarMedia([this](BarMediaSummary s) { answers.push_back(s.text()); });
    executor.runUntilIdle();
    ASSERT_EQ(conversions.jobs.size(), 1u);
    picker->cancelPick();
    // The answer comes from cancelPick itself, before the held job has run, so the row need not
    // wait for the converter to stop.
    EXPECT_THAT(answers, ElementsAre(BarMediaSummary::nothingChosen().text()));
    EXPECT_FALSE(picker->isPicking());
    // The job still runs after the cancel and finds the flag set. Its late result must not answer
    // again, store anything, touch the bar or raise an alert.
    conversions.runAll();
    executor.runUntilIdle();
    EXPECT_TRUE(converter.sawCancelled) << "the running conversion was not told to stop";
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(held().empty());
    EXPECT_TRUE(bar->calls.empty());
    EXPECT_TRUE(alerts.shown().empty()) << "a cancelled pick is no refusal";
}

// The descriptors this process has open on `file`.
int openDescriptorsOn(const fs::path& file) {
    // Each link in /proc/self/fd names the file behind one open descriptor of this process, so two
    // descriptors on the same file count as two. The comparison is by path, so the file has to be
    // given as the kernel reports it: absolute and with symbolic links resolved.
    int open = 0;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", failed)) {
        std::error_code unreadable;
        // A descriptor may close between the listing and this read. The error code form then
        // returns an empty path, which matches no file, instead of throwing.
        if (fs::read_symlink(entry.path(), unreadable) == file) {
            ++open;
        }
    }
    return open;
}

// While a large video waits for its conversion the bar holds none of it; once the pick is
// cancelled and the conversion has stopped, not even the file stays open.
TEST_F(BarMediaPickerConversionTest, AWaitingConversionHoldsNothingOfTheFileAndACancelLetsItGo) {
    const fs::path path = writeLargeClip("large.mp4", 192ull << 20);
    converter.keepsAll = false;
    const std::uint64_t before = test_support::residentBytesHeld();
    const auto picker = makePicker();
    panels.answerNext(path.string());
    picker->pickBarMedia([this](BarMediaSummary s) { answers.push_back(s.text()); });
    executor.runUntilIdle();
    ASSERT_EQ(conversions.jobs.size(), 1u);
    // Measured while the job is queued and not yet run, when a pick that had read the video into
    // memory would still hold all 192 MiB of it.
    const std::uint64_t waiting = test_support::residentBytesHeld();
    EXPECT_LT(waiting, before + (16u << 20))
        << "the bar held " << (waiting - before) / 1e6 << " MB more while the video waited";

    picker->cancelPick();
    conversions.runAll();
    executor.runUntilIdle();
    EXPECT_TRUE(converter.sawCancelled);
    // Checked only after the held job has run, because a waiting conversion needs the file open to
    // read it.
    EXPECT_EQ(openDescriptorsOn(path), 0) << "the cancelled pick kept its file open";
    EXPECT_LT(test_support::residentBytesHeld(), before + (16u << 20));
    EXPECT_TRUE(held().empty());
}

TEST_F(BarMediaPickerConversionTest, AFileChosenDuringAConversionReplacesIt) {
    const auto picker = makePicker();
    panels.answerNext(writeClip("first.mp4", "mp4").string());
    picker->pickBarMedia([this](BarMediaSummary s) { answers.push_back("first " + s.text()); });
    executor.runUntilIdle();
    ASSERT_EQ(conversions.jobs.size(), 1u);
    // The second file is an image, so it needs no conversion and is adopted while the first job is
    // still held.
    panels.answerNext(writeImage("second.png", 4, 4).string());
    picker->pickBarMedia([this](BarMediaSummary s) { answers.push_back("second " + s.text()); });
    executor.runUntilIdle();
    // Runs the replaced conversion last, after the second pick is on the bar. Its late result must
    // not pin, store or report anything.
    conversions.runAll();
    executor.runUntilIdle();
    EXPECT_TRUE(converter.sawCancelled);
    // The first callback is never called, not even to say that its pick was replaced.
    EXPECT_THAT(answers, ElementsAre("second " + BarMediaSummary::drawing(1, 1).text()));
    EXPECT_EQ(held().size(), 1u) << "only the second pick is kept";
    EXPECT_EQ(bar->steps.size(), 1u);
}

} // namespace
} // namespace vorlane
