// How a capability call forwarded to the runner program fails on the host: the runner gave no
// answer for the key, or its handler ran and failed.
#pragma once

#include <exception>
#include <string>

namespace vorlane {

class TransportAbsence : public std::exception {
public:
    enum class Case { keyNotVendedByRunner };

    // The runner answered absent for the capability key.
    static TransportAbsence keyNotVendedByRunner(std::string key);

    Case value() const { return Case::keyNotVendedByRunner; }
    const std::string& key() const { return key_; }

    bool operator==(const TransportAbsence& other) const { return key_ == other.key_; }
    // For logs only: "keyNotVendedByRunner(<key>)".
    const char* what() const noexcept override { return diagnostic_.c_str(); }

private:
    explicit TransportAbsence(std::string key);

    std::string key_;
    std::string diagnostic_;
};

class TransportFailure : public std::exception {
public:
    enum class Case { handlerThrew };

    // The runner's handler for the key failed with this text.
    static TransportFailure handlerThrew(std::string key, std::string text);

    Case value() const { return Case::handlerThrew; }
    const std::string& key() const { return key_; }
    const std::string& text() const { return text_; }

    bool operator==(const TransportFailure& other) const {
        return key_ == other.key_ && text_ == other.text_;
    }
    // For logs only: "handlerThrew(<key>): <text>".
    const char* what() const noexcept override { return diagnostic_.c_str(); }

private:
    TransportFailure(std::string key, std::string text);

    std::string key_;
    std::string text_;
    std::string diagnostic_;
};

} // namespace vorlane
