// The runner link's methods answered by a runner service, and the listener delegate whose
// connections all share one service and so one loaded extension.
#include "Hosting/RunnerLink/RunnerServiceRequests.h"

#include "Engine/Trust/SignatureReader.h"
#include "Hosting/RunnerLink/SocketRunnerTransport.h"
#include "Platform/Ipc/ServiceListener.h"
#include "Platform/Ipc/SocketServiceConnection.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/MainLoopRun.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const std::string kFixture = VORLANE_RUNNER_FIXTURE_IMAGE_PATH;

using test_support::bytesOf;

using test_support::textOf;

std::shared_ptr<RunnerService> emptyService() {
    return std::make_shared<RunnerService>(std::make_shared<RefusingSignatureReader>());
}

class RunnerServiceRequestsTest : public test_support::ExecutorFixture {};

TEST_F(RunnerServiceRequestsTest, AnswersEachMethodThroughTheService) {
    const auto handler = runnerServiceRequests(emptyService());
    EXPECT_EQ(textOf(finish(handler("poll", bytesOf("not json")))), "[]");
    EXPECT_EQ(textOf(finish(handler("invoke", bytesOf("not json")))), R"({"absent":{}})");
    EXPECT_EQ(textOf(finish(handler("setup", bytesOf("/no/such/image.so")))), "false");
    // The loader would see only the part before the NUL: the fixture itself.
    std::string smuggled = kFixture;
    smuggled.push_back('\0');
    smuggled += "/elsewhere.so";
    EXPECT_EQ(textOf(finish(handler("setup", bytesOf(smuggled)))), "false");
    EXPECT_EQ(textOf(finish(handler("callService", bytesOf("{}")))), "");
    EXPECT_EQ(textOf(finish(handler("setup", bytesOf(kFixture)))), "true");
    EXPECT_THROW((void)runnerServiceRequests(nullptr), std::invalid_argument);
}

platform::Task<std::vector<std::string>> sharedService(std::string socket) {
    RunnerListenerDelegate delegate(emptyService());
    std::vector<std::shared_ptr<platform::ServiceConnection>> served;
    platform::ServiceListener listener(
        socket, [&](std::shared_ptr<platform::ServiceConnection> connection) {
            if (delegate.accept(connection)) {
                served.push_back(std::move(connection));
            }
        });
    SocketRunnerTransport first(platform::connectServiceSocket(socket));
    SocketRunnerTransport second(platform::connectServiceSocket(socket));
    std::vector<std::string> seen;
    seen.push_back(std::to_string((co_await second.pollItems({})).size()));
    seen.push_back((co_await first.setup(kFixture)) ? "first loaded" : "first refused");
    // The other connection finds the same extension loaded, whatever its set-up names.
    seen.push_back((co_await second.setup("/no/such/image.so")) ? "second loaded"
                                                                : "second refused");
    seen.push_back(std::to_string((co_await second.pollItems({})).size()));
    seen.push_back(std::to_string(served.size()));
    co_return seen;
}

TEST(RunnerListenerDelegate, AllItsConnectionsShareOneLoadedExtension) {
    test_support::ScratchFolder folder;
    const auto seen = test_support::runOnMainLoop<std::vector<std::string>>(
        [&] { return sharedService((folder.path() / "shared.sock").string()); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"0", "first loaded", "second loaded", "2", "2"}));
    EXPECT_THROW(RunnerListenerDelegate(nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
