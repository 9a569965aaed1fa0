// The engine is readied before the application object exists, as the program does; the
// WebGL tests under a real X server add the switches that give software WebGL.
#include "tests/PlatformWeb/Support/WebTestSupport.h"

#include "Platform/Web/WebCanvasView.h"
#include "Platform/Web/WebEngine.h"
#include "tests/PlatformWeb/Support/WebMClip.h"

#include <QApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace vorlane::platform::testing {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return pumpEventsUntil(condition, limit);
}

LoopbackListener::LoopbackListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (socket_ < 0 ||
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, 64) != 0) {
        ADD_FAILURE() << "no loopback listener";
        return;
    }
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
}

LoopbackListener::~LoopbackListener() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

int LoopbackListener::connections() {
    for (;;) {
        const int peer = ::accept(socket_, nullptr, nullptr);
        if (peer < 0) {
            break;
        }
        ++accepted_;
        ::close(peer);
    }
    return accepted_;
}

std::optional<double> playheadOf(WebCanvasView& view) {
    std::optional<WebScriptResult> result;
    view.evaluate("document.getElementById('vorlane-media-frame').contentDocument"
                  ".getElementById('vorlane-wrapped-video').currentTime",
                  [&result](WebScriptResult answer) { result = std::move(answer); });
    if (!waitUntil([&] { return result.has_value(); }, std::chrono::seconds(5)) ||
        result->outcome != WebScriptResult::Outcome::value) {
        return std::nullopt;
    }
    const auto value = nlohmann::json::parse(result->valueJson, nullptr, false);
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

namespace {

class WebEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        WebEngineOptions options;
        if (std::getenv("VORLANE_TEST_SOFTWARE_WEBGL")) {
            options.extraSwitches = {"--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"};
        }
        prepareWebEngine(options);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "PlatformWebTests";
    static inline char* argv_[] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new WebEnvironment);

} // namespace

} // namespace vorlane::platform::testing
