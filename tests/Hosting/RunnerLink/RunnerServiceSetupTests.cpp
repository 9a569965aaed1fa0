// The runner service's set-up: an empty service answers the fallbacks, a set-up that fails leaves
// it empty for a later one, a good image loads once and for all, and the service keeps its core
// and image while an exchange is still running.
#include "Hosting/RunnerLink/RunnerService.h"

#include "Engine/Resolution/CapabilityInvocation.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Engine/Trust/SignatureReader.h"
#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"
#include "tests/Support/Bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::itemWith;
using test_support::ScriptedSource;

using test_support::bytesOf;

using test_support::textOf;

std::vector<std::string> idsIn(const LinkBytes& polled) {
    std::vector<std::string> ids;
    const auto items = readLinkArray<WireSourceItem>(polled);
    EXPECT_TRUE(items) << textOf(polled);
    for (const auto& item : items.value_or(std::vector<WireSourceItem>{})) {
        ids.push_back(item.id);
    }
    return ids;
}

const std::vector<std::string> kFixtureItems{"fixture.folder", "fixture.note"};

class RunnerServiceSetupTest : public test_support::ExecutorFixture {
protected:
    std::string poll(const std::string& order) {
        return textOf(finish(service.poll(bytesOf(order))));
    }
    std::string invoke(const std::string& invocation) {
        return textOf(finish(service.invoke(bytesOf(invocation))));
    }
    bool setup(const std::string& path) { return finish(service.setup(path)); }

    RunnerService service{std::make_shared<RefusingSignatureReader>()};
};

TEST_F(RunnerServiceSetupTest, BeforeASetUpPollAndInvokeAnswerTheFallbacks) {
    EXPECT_FALSE(service.isLoaded());
    EXPECT_EQ(poll("[]"), "[]");
    EXPECT_EQ(invoke(R"({"key":"expandable","argumentData":"e30="})"), R"({"absent":{}})");
}

TEST_F(RunnerServiceSetupTest, AFailedSetUpLeavesTheServiceEmptyForALaterOne) {
    for (const std::string& bad :
         {std::string("/nonexistent/fixture.so"), std::string(VORLANE_NO_ENTRY_IMAGE_PATH),
          std::string(VORLANE_RUNNER_REFUSED_IMAGE_PATH)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(setup(bad));
        EXPECT_FALSE(service.isLoaded());
        EXPECT_EQ(poll("[]"), "[]");
    }
    EXPECT_TRUE(setup(VORLANE_RUNNER_FIXTURE_IMAGE_PATH));
    EXPECT_TRUE(service.isLoaded());
    EXPECT_EQ(idsIn(finish(service.poll(bytesOf("[]")))), kFixtureItems)
        << "the live view is left out";
}

TEST_F(RunnerServiceSetupTest, ALoadedServiceKeepsItsExtensionWhateverALaterSetUpNames) {
    ASSERT_TRUE(setup(VORLANE_RUNNER_FIXTURE_IMAGE_PATH));
    for (const std::string& later :
         {std::string("/nonexistent/fixture.so"), std::string(VORLANE_RUNNER_REFUSED_IMAGE_PATH),
          std::string(VORLANE_TEST_IMAGE_PATH)}) {
        SCOPED_TRACE(later);
        EXPECT_TRUE(setup(later));
        EXPECT_EQ(idsIn(finish(service.poll(bytesOf("[]")))), kFixtureItems);
    }
}

TEST_F(RunnerServiceSetupTest, TheFixturesCapabilitiesAnswerThroughTheService) {
    ASSERT_TRUE(setup(VORLANE_RUNNER_FIXTURE_IMAGE_PATH));
    const auto result = [&](const std::string& key, const std::string& argument) {
        const CapabilityInvocation invocation{key, bytesOf(argument), std::nullopt};
        const auto answer = readLinkRecord<CapabilityInvocationResult>(
            finish(service.invoke(*writeLinkRecord(invocation))));
        EXPECT_TRUE(answer);
        return answer.value_or(CapabilityInvocationResult::absent());
    };
    EXPECT_EQ(result("expandable", "{}"),
              CapabilityInvocationResult::value(
                  bytesOf(R"({"children":["fixture:folder/a","fixture:folder/b"]})")));
    EXPECT_EQ(result("accept-drop", R"({"paths":["/tmp/a"]})"),
              CapabilityInvocationResult::value(bytesOf(R"({"paths":["/tmp/a"]})")));
    EXPECT_EQ(result("activate", "{}"), CapabilityInvocationResult::value(bytesOf("{}")));
    EXPECT_EQ(result("missing", "{}"), CapabilityInvocationResult::absent());
}

// Each connection has a service of its own; the services share the process, not their extensions.
TEST_F(RunnerServiceSetupTest, TwoServicesServeTwoImagesIndependently) {
    auto other = std::make_unique<RunnerService>(std::make_shared<RefusingSignatureReader>());
    ASSERT_TRUE(setup(VORLANE_RUNNER_FIXTURE_IMAGE_PATH));
    ASSERT_TRUE(finish(other->setup(VORLANE_TEST_IMAGE_PATH)));
    EXPECT_EQ(finish(other->poll(bytesOf("[]"))), bytesOf("[]")) << "that image has no sources";
    EXPECT_EQ(idsIn(finish(service.poll(bytesOf("[]")))), kFixtureItems);

    other.reset();
    EXPECT_EQ(idsIn(finish(service.poll(bytesOf("[]")))), kFixtureItems);
}

TEST_F(RunnerServiceSetupTest, AServiceOverACoreIsLoadedFromTheStart) {
    auto source = std::make_shared<ScriptedSource>(
        "s", std::vector<SourceItem>{itemWith("mine", "id:mine", CapabilitySet())});
    RunnerService overCore{test_support::loadedCore({source})};
    EXPECT_TRUE(overCore.isLoaded());
    EXPECT_TRUE(finish(overCore.setup("/nonexistent/fixture.so")));
    EXPECT_EQ(idsIn(finish(overCore.poll(bytesOf("[]")))), std::vector<std::string>{"mine"});
}

// The connection may let go of its service while a poll is still being answered: the poll keeps
// the core (and its image) until it has its reply.
TEST_F(RunnerServiceSetupTest, AServiceDestroyedMidPollLetsThePollFinish) {
    auto source = std::make_shared<ScriptedSource>(
        "s", std::vector<SourceItem>{itemWith("mine", "id:mine", CapabilitySet())});
    auto core = test_support::loadedCore({source});
    std::weak_ptr<RunnerCore> watched = core;
    auto owned = std::make_unique<RunnerService>(std::move(core));
    auto polling = owned->poll(bytesOf("[]"));
    ASSERT_FALSE(polling.isReady());
    owned.reset();
    EXPECT_FALSE(watched.expired()) << "the running poll holds the core";
    EXPECT_EQ(idsIn(finish(std::move(polling))), std::vector<std::string>{"mine"});
    EXPECT_TRUE(watched.expired()) << "and lets go of it once answered";
}

} // namespace
} // namespace vorlane
