#include "tools/Release/ReleaseTool.h"

#include "Platform/Crypto/Base64.h"

#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::release {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string keyText(std::span<const std::uint8_t, 32> key) {
    return platform::base64Encode(key);
}

std::optional<std::array<std::uint8_t, 32>> readKeyText(std::string_view text) {
    const auto bytes = platform::base64Decode(trimmed(text));
    if (!bytes || bytes->size() != 32)
        return std::nullopt;
    std::array<std::uint8_t, 32> key{};
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

void writePrivateKeyFile(const std::filesystem::path& file, const Ed25519PrivateKey& key) {
    // O_EXCL: a key already there is never replaced; the mode is the owner's alone from the
    // moment the file exists.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        throw std::runtime_error("cannot create " + file.string() + " (it may exist already)");
    const std::string text = keyText(key) + "\n";
    const bool written =
        ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed)
        throw std::runtime_error("cannot write " + file.string());
}

Ed25519PrivateKey readPrivateKeyFile(const std::filesystem::path& file) {
    const auto key = readKeyText(readWholeFile(file));
    if (!key)
        throw std::runtime_error(file.string() + " holds no private key");
    return *key;
}

std::string signatureText(const Ed25519PrivateKey& key, std::span<const std::uint8_t> bytes) {
    return platform::base64Encode(platform::ed25519Sign(key, bytes));
}

int runReleaseTool(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    (void)bytesOf;
    if (arguments.empty()) {
        err << "usage: vorlane-release keygen|pack|delta|sign|feed ...\n";
        return 2;
    }
    (void)out;
    err << "vorlane-release: unknown command " << arguments.front() << "\n";
    return 2;
}

} // namespace vorlane::release
