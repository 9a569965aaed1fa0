// The pinned media's canvas realizer: served once the store is known to hold the file, disposed
// when the pin goes or the store loses the file, the kind and natural size measured off the main
// thread, what the background does meanwhile and while suspended, the summary, and the calls a
// media update and a solid update send to the page.
#include "Vorlane/Background/BarMediaCanvas.h"

#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/Worker.h"
#include "Vorlane/Background/BarBackground.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Background/RecordingCanvasPage.h"

#include <QBuffer>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Holding = BarMediaCanvas::Holding;
using ::testing::ElementsAre;

using test_support::bytesOf;

// Encodes a real PNG in memory, so the store and the measuring code get a file that an image
// decoder can open. A failed save is reported by EXPECT_TRUE but does not stop the caller, which
// would then go on with whatever bytes were written.
Bytes png(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    // QImage leaves its pixels uninitialised, so without the fill two calls of one size could give
    // different bytes. The test that puts a deleted file back needs png(6, 3) to produce the same
    // hash twice.
    image.fill(0);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return {data.begin(), data.end()};
}

// Writes the low `count` bytes of the value, most significant first, and drops anything above
// them. For example bigEndian(508, 4) gives 00 00 01 FC. A count of zero gives no bytes, and a
// count above 8 would shift a 64-bit value by 64 or more, which is undefined.
Bytes bigEndian(std::uint64_t value, int count) {
    Bytes bytes;
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The length field counts its own four bytes and the four of the type as well as the payload, so
// the 500-byte "mdat" payload is written as 508. The type must be exactly four characters, or a
// reader would look for the next box in the wrong place.
Bytes box(std::string_view type, const Bytes& payload) {
    return joined({bigEndian(8 + payload.size(), 4), bytesOf(type), payload});
}

// A movie box with one track of the size; after a file-type box the head says it is a video.
Bytes movieBox(std::uint32_t width, std::uint32_t height) {
    // A version byte of zero selects the track header layout whose width and height start 76 bytes
    // into the payload. Both are 16.16 fixed point, hence the shift: 640 becomes 0x02800000,
    // written as 02 80 00 00.
    const Bytes header = joined({Bytes(76, 0), bigEndian(std::uint64_t{width} << 16, 4),
                                 bigEndian(std::uint64_t{height} << 16, 4)});
    return box("moov", box("trak", box("tkhd", header)));
}

Bytes mp4(std::uint32_t width, std::uint32_t height) {
    // The explicit length of 12 keeps the zero bytes inside the brand text; without it the view
    // would end after the first "isom". The movie box comes last, so a reader has to step over the
    // 500 data bytes by box length to find the size.
    return joined({box("ftyp", bytesOf(std::string_view("isom\0\0\0\0isom", 12))),
                   box("mdat", Bytes(500, 9)), movieBox(width, height)});
}

const std::string shaderText = "precision mediump float;\nvoid main() { gl_FragColor = "
                               "vec4(1.0); }\n";

// A canvas page that records every script it is asked to run and answers when told.
class PageCanvas final : public HostedCanvas, public test_support::RecordingCanvasPage {
public:
    // The page reports itself as loaded from the start, so no test has to signal a load before
    // scripts are sent.
    bool isLoading() const override { return false; }
    platform::Task<std::optional<double>> readNumber(std::string) override { return none(); }

private:
    // The co_return makes this a coroutine, which gives readNumber a finished task with no number
    // to hand on.
    static platform::Task<std::optional<double>> none() { co_return std::nullopt; }
};

class RecordingPort final : public CanvasPort {
public:
    // The request and its canvas are stored at the same index, so requests[i] describes
    // canvases[i]. The canvas is shared with the caller, which lets a test read its scripts and
    // answer them while the realizer is using it.
    std::shared_ptr<HostedCanvas> makeCanvas(const CanvasRequest& request) override {
        requests.push_back(request);
        canvases.push_back(std::make_shared<PageCanvas>());
        return canvases.back();
    }
    std::vector<CanvasRequest> requests;
    std::vector<std::shared_ptr<PageCanvas>> canvases;
};

const std::string mediaKey(BundledMaterialExtension::mediaKindConfigKey);

// Wires a media canvas and a bar background together as the bar would, with links that read plain
// fields. A test changes `pinned` or `settings`, calls apply, and looks at what was recorded.
// Changing a field does nothing by itself to the realizer or the installed view until the next
// apply.
class BarMediaCanvasTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        BackgroundServices services;
        services.assets = store;
        services.measurements = measurements;
        services.worker = &worker;
        services.canvases = port;
        build(services);
    }

    // May be called again to swap in other services: it replaces `media` and `background`, but
    // keeps the registry, the bridge and everything recorded so far. A test that rebuilds should
    // therefore do it before pinning anything.
    void build(BackgroundServices services) {
        BarMediaCanvasLinks mediaLinks;
        mediaLinks.setting = [this](const std::string& key) { return setting(key); };
        // Keeps the whole history for the assertions and also writes the token into the settings,
        // because the summary reads the kind back from there. An empty token means that no kind is
        // recorded.
        mediaLinks.recordMediaKind = [this](const std::string& token) {
            recordedKinds.push_back(token);
            settings[mediaKey] = token;
        };
        mediaLinks.floorColor = [] { return CodableColor{0.2, 0.3, 0.4, 1}; };
        // Reads `background` when called, not when the link is made, so it can be set up before
        // the background exists. It must not fire before build has assigned that member. Each
        // change leads to another apply, so an unchanged answer must not report a change or the
        // two would keep calling each other.
        mediaLinks.onFactsChange = [this] {
            ++factsChanges;
            background->apply();
        };
        media =
            BarMediaCanvas::create(materials, services, bridge, std::move(mediaLinks), executor);
        BarBackgroundLinks links;
        links.hostAlive = [this] { return hostAlive; };
        links.pinnedMaterial = [this] { return pinned; };
        links.setting = [this](const std::string& key) { return setting(key); };
        // Null is recorded too: it means the background has no surface to show. back() is thus the
        // current state, and the size of the list counts the calls.
        links.setBackgroundSurface = [this](std::shared_ptr<platform::View> view) {
            installedViews.push_back(std::move(view));
        };
        background = std::make_shared<BarBackground>(materials, HostedSurfaceViews{},
                                                     std::move(links), media);
    }

    // A key that was not set gives nullopt, while a key set to the empty string gives an empty
    // string. The two differ after an unpin, which stores "" under the media kind key.
    std::optional<std::string> setting(const std::string& key) const {
        const auto found = settings.find(key);
        return found == settings.end() ? std::nullopt : std::optional(found->second);
    }

    std::string put(const Bytes& bytes) { return finish(store->store(bytes)).hash; }
    void pin(const std::string& hash) {
        pinned =
            BarMaterial::image(ImageRef::file(hash), MediaFill::fill, BarMaterial::defaultFallback);
    }
    // Applies and lets every read it started come back.
    void applyAndSettle() {
        background->apply();
        // Running to idle covers the follow-up as well: the answer about the file arrives,
        // onFactsChange applies a second time, and that apply can install the media.
        executor.runUntilIdle();
    }
    bool servesMedia() const { return materials->isRealizable("media"); }

    // The store and the measurements are given this worker, and the scratch folder's path, in
    // their initialisers. Members are built in the order they are declared and destroyed in
    // reverse, so both must stay above them.
    platform::InlineWorker worker;
    test_support::ScratchFolder scratch;
    std::shared_ptr<AssetStore> store = std::make_shared<AssetStore>(scratch.path(), worker);
    std::shared_ptr<AssetMeasurements> measurements =
        AssetMeasurements::create(scratch.path(), worker, executor);
    std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>();
    std::shared_ptr<BarMaterialRealizerUnionRegistry> materials =
        BarMaterialRealizerUnionRegistry::create();
    // One bridge serves the media canvas and the solid realizer. Tests also read and set its
    // failure flags directly.
    std::shared_ptr<CanvasBridge> bridge = CanvasBridge::create(executor);
    std::optional<BarMaterial> pinned;
    std::map<std::string, std::string> settings;
    bool hostAlive = true;
    std::vector<std::string> recordedKinds;
    int factsChanges = 0;
    std::vector<std::shared_ptr<platform::View>> installedViews;
    std::shared_ptr<BarMediaCanvas> media;
    std::shared_ptr<BarBackground> background;
};

TEST_F(BarMediaCanvasTest, PinnedMediaIsDrawnOnceTheStoreIsKnownToHoldIt) {
    const std::string hash = put(png(7, 5));
    pin(hash);
    background->apply();
    // Nothing is known of the file yet: the panel keeps its own floor and nothing is recorded.
    EXPECT_FALSE(servesMedia());
    // ASSERT is used where the next line would call back() or index into the list, which is
    // undefined on an empty vector.
    ASSERT_EQ(installedViews.size(), 1u);
    EXPECT_EQ(installedViews.back(), nullptr);
    EXPECT_TRUE(recordedKinds.empty());
    // A pin whose file has not been looked up yet counts as nothing chosen, not as unreadable, so
    // a file still being read is not reported as broken.
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::nothingChosen());

    // The single facts change is the answer about the file. It triggers the apply that registers
    // the realizer, records the kind and installs the view.
    executor.runUntilIdle();
    EXPECT_EQ(factsChanges, 1);
    EXPECT_TRUE(servesMedia());
    EXPECT_EQ(media->mediaRealizerHash(), hash);
    EXPECT_THAT(recordedKinds, ElementsAre("image"));
    EXPECT_EQ(background->installedMaterial(), ResolvedBarMaterial::material("media"));
    ASSERT_FALSE(installedViews.empty());
    EXPECT_NE(installedViews.back(), nullptr);
    ASSERT_EQ(port->requests.size(), 1u);
    EXPECT_EQ(port->requests[0],
              (CanvasRequest{"media", MediaCanvasDocument::html(), "vorlane-asset://media/",
                             std::set<std::string>{hash}}));
    EXPECT_EQ(media->lastMediaResolution(), (MediaResolution{hash, MediaDimensions{7, 5}}));
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::drawing(7, 5));

    // Later applies keep the realizer and its surface: nothing is measured or written again.
    const auto generation = materials->generation();
    const auto surface = background->installedSurface();
    applyAndSettle();
    applyAndSettle();
    // The generation moves when a realizer is registered or disposed, so an equal value shows that
    // the realizer was not dropped and made again in between.
    EXPECT_EQ(materials->generation(), generation);
    EXPECT_EQ(background->installedSurface(), surface);
    EXPECT_EQ(factsChanges, 1);
    EXPECT_EQ(recordedKinds.size(), 1u);
    EXPECT_EQ(port->requests.size(), 1u);
}

TEST_F(BarMediaCanvasTest, EachKindOfFileGetsItsTokenPageSizeAndSummary) {
    const struct {
        const char* name;
        Bytes bytes;
        // The token falls back to "image" when the content names no kind. That is why the
        // container without a file-type box is an image here, even though its size comes from the
        // movie box.
        std::string kind;
        std::string document;
        // Empty for a page, a shader and bytes that cannot be read. Fractional sizes are rounded
        // to the nearest whole number, so 10.6 by 20.5 is reported as 11 by 21.
        std::optional<MediaDimensions> dimensions;
        // Having no size makes an image unreadable, but not a page or a shader, which have no
        // natural size to report.
        BarMediaSummary summary;
    } cases[] = {
        {"a picture", png(30, 12), "image", MediaCanvasDocument::html(), MediaDimensions{30, 12},
         BarMediaSummary::drawing(30, 12)},
        {"a vector image of a fractional size",
         bytesOf("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
                 "width=\"10.6\" height=\"20.5\"><rect width=\"4\" height=\"4\"/></svg>"),
         "svg", MediaCanvasDocument::html(), MediaDimensions{11, 21},
         BarMediaSummary::drawing(11, 21)},
        {"a video, sized by its container", mp4(640, 360), "video", MediaCanvasDocument::html(),
         MediaDimensions{640, 360}, BarMediaSummary::drawing(640, 360)},
        {"a container no image decoder reads, with no head that names it",
         joined({box("free", Bytes(16, 0)), movieBox(320, 240)}), "image",
         MediaCanvasDocument::html(), MediaDimensions{320, 240},
         BarMediaSummary::drawing(320, 240)},
        {"a web page", bytesOf("<!doctype html><html><body>hello</body></html>"), "html",
         MediaCanvasDocument::html(), std::nullopt, BarMediaSummary::drawingDocument()},
        {"a shader", bytesOf(shaderText), "shader", ShaderCanvasDocument::html(), std::nullopt,
         BarMediaSummary::drawingShader()},
        {"bytes of nothing the bar reads", bytesOf("just some words, no picture"), "image",
         MediaCanvasDocument::html(), std::nullopt, BarMediaSummary::unreadable()},
    };
    // The cases share one fixture, so each also replaces the file pinned by the one before. Checks
    // look at back() because the lists grow from case to case, with an empty token recorded
    // between two kinds. A failed ASSERT ends the whole test, not just its case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hash = put(c.bytes);
        pin(hash);
        applyAndSettle();
        EXPECT_EQ(media->mediaRealizerHash(), hash);
        ASSERT_FALSE(recordedKinds.empty());
        EXPECT_EQ(recordedKinds.back(), c.kind);
        ASSERT_FALSE(port->requests.empty());
        EXPECT_EQ(port->requests.back().htmlDocument, c.document);
        EXPECT_EQ(port->requests.back().permittedHashes, std::set<std::string>{hash});
        EXPECT_EQ(media->lastMediaResolution(), (MediaResolution{hash, c.dimensions}));
        EXPECT_EQ(background->backgroundCanvasKind(), c.summary);
    }
}

TEST_F(BarMediaCanvasTest, UnpinningDisposesTheRealizerAndEmptiesTheKind) {
    const std::string hash = put(bytesOf(shaderText));
    pin(hash);
    applyAndSettle();
    ASSERT_TRUE(servesMedia());
    const auto generation = materials->generation();

    pinned.reset();
    applyAndSettle();
    EXPECT_FALSE(servesMedia());
    EXPECT_NE(materials->generation(), generation);
    EXPECT_EQ(media->mediaRealizerHash(), std::nullopt);
    // The empty token is written when the realizer goes, so the settings do not keep naming the
    // kind of a file that is no longer drawn.
    EXPECT_THAT(recordedKinds, ElementsAre("shader", ""));
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::nothingChosen());
    // The background draws the settings' choice again, not the media.
    EXPECT_NE(background->installedMaterial(), ResolvedBarMaterial::material("media"));
    EXPECT_NE(installedViews.back(), nullptr);
}

TEST_F(BarMediaCanvasTest, AHashTheStoreDoesNotHoldLeavesNoSurfaceAndIsUnreadable) {
    // A file that is held is pinned first, to show that moving the pin to an absent one takes the
    // old picture away and does not leave it on screen.
    const std::string held = put(png(4, 4));
    pin(held);
    applyAndSettle();
    ASSERT_TRUE(servesMedia());

    const std::string absent(64, 'c');
    pin(absent);
    applyAndSettle();
    EXPECT_FALSE(servesMedia());
    EXPECT_EQ(media->holding(absent), Holding::missing);
    // The only new entry is the empty one from the first file's realizer going. The absent file
    // gets no kind of its own.
    EXPECT_THAT(recordedKinds, ElementsAre("image", ""));
    EXPECT_EQ(installedViews.back(), nullptr);
    // The failed lookup is remembered together with its hash. That is how the summary can tell
    // "looked and found nothing" from "not looked yet".
    EXPECT_EQ(media->lastMediaResolution(), (MediaResolution{absent, std::nullopt}));
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::unreadable());

    // Applying again changes nothing: the answer is the same, so nothing asks to apply again.
    const int changes = factsChanges;
    applyAndSettle();
    EXPECT_EQ(factsChanges, changes);
    EXPECT_EQ(installedViews.back(), nullptr);
}

TEST_F(BarMediaCanvasTest, AFileTheStoreLosesIsNoLongerServedAndOnePutBackIsServedAgain) {
    const std::string hash = put(png(6, 3));
    pin(hash);
    applyAndSettle();
    ASSERT_TRUE(servesMedia());

    // Deleting the file does not by itself reach the background. The next apply asks the store
    // again, so an earlier answer that the file was held is not kept for good.
    ASSERT_TRUE(finish(store->deleteAsset(hash)));
    applyAndSettle();
    EXPECT_FALSE(servesMedia());
    EXPECT_EQ(installedViews.back(), nullptr);
    EXPECT_THAT(recordedKinds, ElementsAre("image", ""));
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::unreadable());

    // The hash follows from the bytes, so storing the same picture again makes the unchanged pin
    // valid, and applying is enough to bring it back.
    EXPECT_EQ(put(png(6, 3)), hash);
    applyAndSettle();
    EXPECT_TRUE(servesMedia());
    EXPECT_NE(installedViews.back(), nullptr);
    EXPECT_THAT(recordedKinds, ElementsAre("image", "", "image"));
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::drawing(6, 3));
}

TEST_F(BarMediaCanvasTest, WithoutAStoreNothingIsServedAndPinnedMediaIsUnreadable) {
    // Replaces what SetUp built with a pair that has no store, measurements, worker or canvas
    // port.
    build(BackgroundServices{});
    pin(std::string(64, 'a'));
    applyAndSettle();
    EXPECT_FALSE(servesMedia());
    EXPECT_TRUE(recordedKinds.empty());
    EXPECT_EQ(installedViews.back(), nullptr);
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::unreadable());
    // There is no apply before the next check: the summary looks at the pin each time it is asked.
    pinned.reset();
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::nothingChosen());
}

TEST_F(BarMediaCanvasTest, WhileSuspendedTheRealizerFollowsThePinButNothingIsInstalled) {
    const std::string first = put(png(4, 4));
    pin(first);
    applyAndSettle();
    ASSERT_TRUE(servesMedia());
    background->suspend("your media");
    // Counted after suspend, so a view handed over by the suspend itself does not affect the later
    // comparisons.
    const auto handed = installedViews.size();

    const std::string second = put(bytesOf(shaderText));
    pin(second);
    applyAndSettle();
    EXPECT_EQ(media->mediaRealizerHash(), second);
    // The first file's realizer went as soon as the pin moved; the second came once measured.
    EXPECT_THAT(recordedKinds, ElementsAre("image", "", "shader"));
    EXPECT_EQ(installedViews.size(), handed);
    EXPECT_EQ(background->installedSurface(), nullptr);

    pinned.reset();
    applyAndSettle();
    EXPECT_FALSE(servesMedia());
    EXPECT_THAT(recordedKinds, ElementsAre("image", "", "shader", ""));
    EXPECT_EQ(installedViews.size(), handed);

    // Pinned again while still suspended, so that resume has a registered realizer to install
    // from.
    pin(second);
    applyAndSettle();
    ASSERT_TRUE(background->resume());
    EXPECT_EQ(background->installedMaterial(), ResolvedBarMaterial::material("media"));
    EXPECT_NE(installedViews.back(), nullptr);
}

TEST_F(BarMediaCanvasTest, AMediaUpdateSendsTheFiveCallsWithTheFilesAddressKindAndSource) {
    settings[std::string(BundledMaterialExtension::fillConfigKey)] = "tile";
    // A speed of 250 reaches the page as 100, both in the shader call and in the speed call below.
    settings[std::string(BundledMaterialExtension::playbackSpeedConfigKey)] = "250";
    settings[std::string(BundledMaterialExtension::colorAConfigKey)] =
        CodableColor{1, 0, 0, 1}.settingsToken();
    const std::string hash = put(bytesOf(shaderText));
    pin(hash);
    applyAndSettle();
    ASSERT_EQ(port->canvases.size(), 1u);
    const auto canvas = port->canvases[0];
    // The apply's update and the one after the page loaded each start a sequence; answered in
    // the order they ask, the two go step by step side by side.
    while (!canvas->pending.empty()) {
        // Even when every call is answered with false, the later ones are still sent: a refused
        // media call does not cut the sequence short.
        canvas->answer("false");
    }
    const CodableColor floor{0.2, 0.3, 0.4, 1};
    // This local hides the fixture's `media` member for the rest of the test.
    const std::string media = CanvasBridgeScript::media("vorlane-asset://media/" + hash, "shader",
                                                        MediaFill::tile, floor);
    // Only the first colour was set, so the second is expected to be the default one.
    const std::string shader = CanvasBridgeScript::shader(
        CodableColor{1, 0, 0, 1}, BundledMaterialExtension::defaultColorB, 100, floor, shaderText);
    const std::string shaderRead = CanvasBridgeScript::shaderFailureRead();
    const std::string pageRead = CanvasBridgeScript::pageFailureRead();
    const std::string speed = CanvasBridgeScript::playbackSpeed(100);
    EXPECT_THAT(canvas->scripts, ElementsAre(media, media, shader, shader, shaderRead, shaderRead,
                                             pageRead, pageRead, speed, speed));
    // The surface itself is filled with the floor colour, the same one the page is told about.
    const auto fill = background->installedSurface()->fill();
    EXPECT_EQ(fill, (platform::SRGBColor{0.2, 0.3, 0.4, 1}));
}

TEST_F(BarMediaCanvasTest, AnImageGetsNoShaderSourceAndAFailedPageMakesAPageUnreadable) {
    const std::string image = put(png(3, 3));
    pin(image);
    applyAndSettle();
    ASSERT_EQ(port->canvases.size(), 1u);
    auto canvas = port->canvases[0];
    ASSERT_EQ(canvas->scripts.size(), 2u);
    EXPECT_EQ(canvas->scripts[0],
              CanvasBridgeScript::media("vorlane-asset://media/" + image, "image", MediaFill::fill,
                                        CodableColor{0.2, 0.3, 0.4, 1}));
    // Answers the first of the two waiting media calls, so that sequence alone moves on and its
    // shader call becomes the third script.
    canvas->answer("true");
    ASSERT_EQ(canvas->scripts.size(), 3u);
    // The shader call is sent for an image too, with null as its last argument in place of a
    // source.
    EXPECT_THAT(canvas->scripts[2], ::testing::EndsWith("null);}return true;}catch(e){return "
                                                        "false;}})()"));

    const std::string page = put(bytesOf("<html><body>a page</body></html>"));
    pin(page);
    applyAndSettle();
    ASSERT_EQ(port->canvases.size(), 2u);
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::drawingDocument());
    canvas = port->canvases[1];
    // Two sequences side by side: media, shader, shader failure read (false), page failure read
    // (true).
    for (const char* answer : {"true", "true", "true", "true", "false", "false", "true", "true"}) {
        // Eight answers take both sequences through four steps each. The fifth call, the playback
        // speed, is left waiting because nothing here depends on it.
        canvas->answer(answer);
    }
    EXPECT_FALSE(bridge->shaderCompileFailed());
    EXPECT_TRUE(bridge->pageDrawFailed());
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::unreadable());

    // A size recorded for the pinned file does not outweigh a page kind's failure.
    const std::string picture = put(png(8, 2));
    pin(picture);
    applyAndSettle();
    ASSERT_EQ(background->backgroundCanvasKind(), BarMediaSummary::drawing(8, 2));
    // Written straight into the settings with no apply. The page failure noted earlier is still
    // set: it was ignored while the kind was "image" and counts as soon as the kind is "html",
    // although the file has a size of 8 by 2.
    settings[mediaKey] = "html";
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::unreadable());
    // Clearing the flag on the bridge is enough to change the summary, which shows that it is
    // worked out when asked and not stored.
    bridge->notePageDrawFailed(false);
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::drawingDocument());
}

TEST_F(BarMediaCanvasTest, AShaderThePagesGraphicsCannotDrawIsBlamedOnTheGraphicsNotTheFile) {
    pin(put(bytesOf(shaderText)));
    applyAndSettle();
    ASSERT_EQ(port->canvases.size(), 1u);
    const auto canvas = port->canvases[0];
    // The failure read's answer, for each of the two sequences side by side: no WebGL at all,
    // then a source that did not compile.
    const auto answerFailureReads = [&canvas](const char* failure) {
        while (!canvas->pending.empty()) {
            // Scripts are answered in the order they were sent, so the oldest one waiting sits at
            // the number sent minus the number pending. With six sent and two pending that is
            // index 4, the first shader failure read.
            const bool read = canvas->scripts[canvas->scripts.size() - canvas->pending.size()] ==
                              CanvasBridgeScript::shaderFailureRead();
            // The page failure read is answered with true as well. In the first round the summary
            // still names the graphics, so a page failure does not take precedence for a shader.
            canvas->answer(read ? failure : "true");
        }
    };
    // The inner quotes are part of the answer: the page returns a JSON string here, whereas the
    // plain true in the second round means that the source did not compile.
    answerFailureReads("\"unsupported\"");
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::shadersUnavailable());
    EXPECT_EQ(background->backgroundCanvasKind().text(),
              "Your shader cannot be drawn here: this computer's graphics cannot draw shaders.");

    // The update is sent during apply itself, so its scripts are already waiting to be answered
    // without running the executor.
    background->apply();
    answerFailureReads("true");
    EXPECT_EQ(background->backgroundCanvasKind(), BarMediaSummary::unreadable());
    EXPECT_EQ(background->backgroundCanvasKind().text(), "Your media could not be read.");
}

TEST_F(BarMediaCanvasTest, TheSolidCanvasIsSentItsColourThroughTheBridge) {
    settings[std::string(BundledMaterialExtension::materialConfigKey)] = "solid";
    // Nothing is pinned, so the material named in the settings is drawn. The returned token keeps
    // the registration and is disposed at the end of the test.
    const auto token = materials->registerRealizer(makeSolidCanvasRealizer(
        SolidCanvasDocument::html(), port,
        [] {
            return CodableColor{0.5, 0.25, 1, 1};
        },
        executor, bridge));
    applyAndSettle();
    ASSERT_EQ(port->canvases.size(), 1u);
    const auto& scripts = port->canvases[0]->scripts;
    // Once from the apply, once when the page had loaded.
    EXPECT_THAT(scripts, ElementsAre(CanvasBridgeScript::solid({0.5, 0.25, 1, 1}),
                                     CanvasBridgeScript::solid({0.5, 0.25, 1, 1})));
    token->dispose();
}

TEST(MediaKindTokenTest, TheTokenOfBytesFollowsTheirContentType) {
    const struct {
        const char* name;
        std::optional<Bytes> bytes;
        std::string token;
    } cases[] = {
        {"no bytes", std::nullopt, "image"},
        {"a picture", png(2, 2), "image"},
        {"a video", mp4(2, 2), "video"},
        {"a vector image", bytesOf("<?xml version=\"1.0\"?><svg></svg>"), "svg"},
        {"a web page", bytesOf("<!DOCTYPE html><p>x</p>"), "html"},
        {"a shader", bytesOf(shaderText), "shader"},
        {"anything else", bytesOf("plain words"), "image"},
    };
    // Absent bytes and unrecognised bytes both give "image", so callers get a usable token in
    // either case. The upper-case doctype here and the lower-case one in the earlier table are
    // both read as a page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mediaKindToken(c.bytes), c.token);
    }
}

TEST(MediaKindTokenTest, AShaderKeepsItsTextOnlyWhenItIsWellFormedUtf8) {
    EXPECT_EQ(storedMediaFacts(bytesOf(shaderText)).shaderSource, shaderText);
    // The byte C3 opens a two-byte UTF-8 sequence, and nothing follows it, so the text as a whole
    // is malformed.
    const std::string broken = shaderText + "\xC3";
    const StoredMediaFacts facts = storedMediaFacts(bytesOf(broken));
    // The kind is decided apart from the decoding: the file is still a shader, but it has no
    // source that could be sent to the page.
    EXPECT_EQ(facts.kindToken, "shader");
    EXPECT_EQ(facts.shaderSource, std::nullopt);
    // Markup that merely contains the words of a shader is not taken for one, so it yields no
    // source.
    EXPECT_EQ(storedMediaFacts(bytesOf("<html>void main gl_FragColor</html>")).shaderSource,
              std::nullopt);
}

} // namespace
} // namespace vorlane
