// Runner link exchanges as requests of a service connection.
#include "Hosting/RunnerLink/ServiceConnectionLink.h"

#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace vorlane {
namespace {

// Turns link calls into named requests on one shared connection. The send methods check the thread
// and start a coroutine: exchange for plain bytes, setUp for the yes-or-no answer. Each coroutine
// holds its own reference to the connection, so a pending request does not need the link object to
// stay alive.
platform::Task<LinkBytes> exchange(std::shared_ptr<platform::ServiceConnection> connection,
                                   std::string method, LinkBytes request) {
    auto reply = co_await connection->request(std::move(method), std::move(request));
    // An absent reply and a reply of no bytes look the same to the caller.
    co_return reply ? std::move(*reply) : LinkBytes{};
}

platform::Task<bool> setUp(std::shared_ptr<platform::ServiceConnection> connection,
                           std::string imagePath) {
    LinkBytes path(imagePath.begin(), imagePath.end());
    const auto reply = co_await connection->request("setup", std::move(path));
    if (!reply) {
        co_return false;
    }
    // With exceptions turned off, malformed or empty text parses to a discarded value, which is
    // not a boolean. The type test must come first, as get would throw on another type: the reply
    // true gives true, while 1 or "true" in quotes gives false.
    const auto answer = nlohmann::json::parse(reply->begin(), reply->end(), nullptr, false);
    co_return answer.is_boolean() && answer.get<bool>();
}

} // namespace

ServiceConnectionLink::ServiceConnectionLink(
    std::shared_ptr<platform::ServiceConnection> connection)
    : connection_(std::move(connection)) {
    // Tests the member, since the parameter has been moved from; the send methods rely on this and
    // do not check again.
    if (!connection_) {
        throw std::invalid_argument("ServiceConnectionLink: the connection is null");
    }
}

platform::Task<LinkBytes> ServiceConnectionLink::sendPoll(LinkBytes order) {
    platform::assertMainThread("ServiceConnectionLink.sendPoll");
    return exchange(connection_, "poll", std::move(order));
}

platform::Task<LinkBytes> ServiceConnectionLink::sendInvoke(LinkBytes invocation) {
    platform::assertMainThread("ServiceConnectionLink.sendInvoke");
    return exchange(connection_, "invoke", std::move(invocation));
}

platform::Task<LinkBytes> ServiceConnectionLink::sendDecorationIDs() {
    platform::assertMainThread("ServiceConnectionLink.sendDecorationIDs");
    return exchange(connection_, "decorations", LinkBytes{});
}

platform::Task<LinkBytes> ServiceConnectionLink::sendDecorate(LinkBytes request) {
    platform::assertMainThread("ServiceConnectionLink.sendDecorate");
    return exchange(connection_, "decorate", std::move(request));
}

platform::Task<bool> ServiceConnectionLink::sendSetup(std::string imagePath) {
    platform::assertMainThread("ServiceConnectionLink.sendSetup");
    return setUp(connection_, std::move(imagePath));
}

} // namespace vorlane
