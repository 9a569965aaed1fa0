// An extension image for the runner's tests, the runner program's tests and the end-to-end tests:
// its extension ("app.vorlane.test-runner-fixture", declaring itemSource) registers one item
// source, "app.vorlane.test-runner-fixture.items", which answers three items in this order,
// whatever order it is polled with:
//
//   "fixture.folder"  identity "fixture:folder", section "primary", at the end; an icon look
//                     (host image "folder") with the title "Downloads"; capability keys
//                     "expandable" and "accept-drop". "expandable" answers the bytes of
//                     {"children":["fixture:folder/a","fixture:folder/b"]}; "accept-drop" answers
//                     the argument bytes it was given, unchanged.
//   "fixture.clock"   identity "fixture:clock"; a live view ("clock"), which cannot cross the
//                     runner link, so a runner's poll leaves it out.
//   "fixture.note"    identity "fixture:note", section "primary", at the end; a composed look
//                     labelled "Note"; capability key "activate", answering the bytes of {}.
//
// Crashing on purpose, for the tests of a runner that dies (both read at each poll):
//   VORLANE_FIXTURE_ABORT_ON_POLL=N      abort() on the N-th poll of this process (N from 1). While
//                                        it is set, the polls so far are counted in the process's
//                                        environment as VORLANE_FIXTURE_POLL_COUNT, so the count
//                                        survives the image being closed and opened again.
//   VORLANE_FIXTURE_CRASH_FILE=<path>    abort() on a poll while a file exists at <path>,
//                                        removing it first: each file written is one crash.
//
// Like every image it links none of the layers; the program that opens it supplies them.
#include "Engine/Extensions/Extension.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

constexpr const char* kExtensionID = "app.vorlane.test-runner-fixture";

CapabilityBytes bytesOf(const std::string& text) {
    return CapabilityBytes(text.begin(), text.end());
}

platform::Task<CapabilityBytes> answerBytes(CapabilityBytes bytes) {
    co_return bytes;
}

// A whole decimal number, or -1.
long long wholeNumber(const char* text) {
    if (text == nullptr || *text == '\0') {
        return -1;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return *end == '\0' ? value : -1;
}

// This poll's number in the process, kept where it outlives the image: in the environment.
long long countPoll() {
    const long long sofar = wholeNumber(std::getenv("VORLANE_FIXTURE_POLL_COUNT"));
    const long long number = (sofar < 0 ? 0 : sofar) + 1;
    ::setenv("VORLANE_FIXTURE_POLL_COUNT", std::to_string(number).c_str(), 1);
    return number;
}

void abortIfAsked() {
    if (const char* nth = std::getenv("VORLANE_FIXTURE_ABORT_ON_POLL")) {
        const long long wanted = wholeNumber(nth);
        if (countPoll() == wanted) {
            std::abort();
        }
    }
    if (const char* file = std::getenv("VORLANE_FIXTURE_CRASH_FILE")) {
        std::error_code error;
        if (*file != '\0' && std::filesystem::remove(file, error)) {
            std::abort();
        }
    }
}

SourceItem item(std::string id, std::string identity, RenderSpec render) {
    SourceItem made = SourceItem::forTest(std::move(id), ItemIdentity{std::move(identity)},
                                          Placement{"primary", ItemPlacement::end()}, {});
    made.render = std::move(render);
    return made;
}

std::vector<SourceItem> fixtureItems() {
    SourceItem folder =
        item("fixture.folder", "fixture:folder",
             RenderSpec::icon(ImageRef::hostImage("folder"), std::string("Downloads")));
    (void)folder.capabilities.vendRaw("expandable", [](CapabilityBytes) {
        return answerBytes(bytesOf(R"({"children":["fixture:folder/a","fixture:folder/b"]})"));
    });
    (void)folder.capabilities.vendRaw(
        "accept-drop", [](CapabilityBytes argument) { return answerBytes(argument); });

    SourceItem clock =
        item("fixture.clock", "fixture:clock", RenderSpec::liveView("clock", RenderAttributes{}));

    RenderAttributes noteLook;
    noteLook.label = "Note";
    SourceItem note = item("fixture.note", "fixture:note", RenderSpec::composed(noteLook));
    (void)note.capabilities.vendRaw("activate",
                                    [](CapabilityBytes) { return answerBytes(bytesOf("{}")); });

    std::vector<SourceItem> items;
    items.push_back(std::move(folder));
    items.push_back(std::move(clock));
    items.push_back(std::move(note));
    return items;
}

platform::Task<std::vector<SourceItem>> answerItems() {
    co_return fixtureItems();
}

class FixtureSource final : public ItemSource {
public:
    std::string id() const override { return std::string(kExtensionID) + ".items"; }
    bool readsOrder() const override { return false; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        abortIfAsked();
        return answerItems();
    }
};

class FixtureExtension final : public Extension {
public:
    FixtureExtension() {
        manifest_.id = kExtensionID;
        manifest_.name = "Runner fixture";
        manifest_.contributes = {ContributionKind::itemSource};
        manifest_.minimumHostVersion = SemanticVersion{1, 0, 0};
        manifest_.version = SemanticVersion{1, 0, 0};
        manifest_.userMayDisable = true;
        manifest_.strings.en = {{"title", "Runner fixture"}};
    }

    const ExtensionManifest& manifest() const override { return manifest_; }

    void activate(std::shared_ptr<ExtensionContext> context) override {
        (void)context->sources()->registerSource(std::make_shared<FixtureSource>());
    }

private:
    ExtensionManifest manifest_;
};

} // namespace

// The entry every extension image exports: an owned extension object.
extern "C" __attribute__((visibility("default"))) vorlane::Extension*
vorlane_runner_extension_entry() {
    return new FixtureExtension();
}
