// A blocking HTTP client of one request over a raw socket, every wait bounded, for the tests of
// the loopback feed server and its tool: it shows exactly which bytes arrived and when.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vorlane::test_support {

class RawHttpClient {
    using Clock = std::chrono::steady_clock;

public:
    explicit RawHttpClient(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connected_ =
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawHttpClient() { ::close(fd_); }
    RawHttpClient(const RawHttpClient&) = delete;
    RawHttpClient& operator=(const RawHttpClient&) = delete;

    bool connected() const { return connected_; }

    void send(const std::string& request) {
        ASSERT_EQ(::send(fd_, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
    }
    void get(const std::string& target) {
        send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }

    // Reads what arrives within `timeout`; true once the server closed its side.
    bool readFor(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!closed_) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !readOnce(left)) {
                break;
            }
        }
        return closed_;
    }

    // Reads until at least `count` bytes have arrived in all (or the server closed, or the
    // bound passed).
    void readAtLeast(std::size_t count, std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!closed_ && received_.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !readOnce(left)) {
                break;
            }
        }
    }

    // Whether anything is waiting to be read right now.
    bool hasDataNow() const {
        pollfd watched{fd_, POLLIN, 0};
        return ::poll(&watched, 1, 0) > 0;
    }

    const std::string& received() const { return received_; }
    std::optional<std::size_t> headEnd() const {
        const auto end = received_.find("\r\n\r\n");
        return end == std::string::npos ? std::nullopt : std::optional(end + 4);
    }
    std::string statusLine() const { return received_.substr(0, received_.find("\r\n")); }
    std::string body() const {
        const auto end = headEnd();
        return end ? received_.substr(*end) : std::string();
    }

private:
    bool readOnce(std::chrono::milliseconds wait) {
        pollfd watched{fd_, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(wait.count())) <= 0) {
            return false;
        }
        char buffer[8192];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        received_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

} // namespace vorlane::test_support
