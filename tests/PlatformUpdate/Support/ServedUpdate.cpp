#include "tests/PlatformUpdate/Support/ServedUpdate.h"

#include "tests/Support/Noise.h"
#include "tools/Release/ReleaseTool.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include <unistd.h>

namespace vorlane::update_test {

namespace {

// Any id but 0 will do: root may write into the root all the same.
constexpr unsigned kStandInUser = 4242;

} // namespace

void writeFile(const fs::path& file, std::string_view text, fs::perms mode) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    fs::permissions(file, mode);
}

std::string noiseText(std::size_t length, std::uint64_t seed) {
    const auto bytes = test_support::noise(length, seed);
    return {bytes.begin(), bytes.end()};
}

unsigned scratchRootUser() {
    return ::geteuid() == 0 ? kStandInUser : static_cast<unsigned>(::geteuid());
}

void giveToScratchRootUser(const fs::path& top) {
    if (::geteuid() != 0)
        return;
    const unsigned user = scratchRootUser();
    const auto give = [user](const fs::path& path) {
        if (::lchown(path.c_str(), user, user) != 0)
            throw std::runtime_error("cannot give " + path.string() + " away");
    };
    give(top);
    for (const auto& entry : fs::recursive_directory_iterator(top))
        give(entry.path());
}

platform::update::UpdateConfiguration versionConfiguration(std::string version, std::int64_t build,
                                                           std::string feedAddress,
                                                           const platform::Ed25519PublicKey& key) {
    platform::update::UpdateConfiguration result;
    result.version = std::move(version);
    result.build = build;
    result.feedAddress = std::move(feedAddress);
    result.trustedKeys = {key};
    result.automaticChecks = false;
    return result;
}

void writeVersionTree(const fs::path& top,
                      const platform::update::UpdateConfiguration& configuration,
                      std::string_view library) {
    writeFile(top / "bin" / "vorlane", "#!/bin/sh\nexit 0\n", fs::perms(0755));
    writeFile(top / "lib" / "libvorlane.so", library);
    writeFile(top / "share" / "vorlane" / "unchanged.txt", noiseText(20'000, 7));
    writeFile(top / "update.json", platform::update::writeUpdateConfiguration(configuration));
}

fs::path installRunningVersion(const fs::path& root,
                               const platform::update::UpdateConfiguration& configuration) {
    const fs::path version = root / "versions" / configuration.version;
    writeVersionTree(version, configuration, "library of " + configuration.version);
    fs::create_directory_symlink(fs::path("versions") / configuration.version, root / "current");
    giveToScratchRootUser(root);
    return version;
}

void serveFeed(const fs::path& served, const platform::Ed25519PrivateKey& key,
               const platform::update::UpdateFeed& feed,
               const std::function<void(std::string&)>& alter) {
    auto signedFeed = release::signFeed(key, feed);
    if (alter)
        alter(signedFeed.bytes);
    writeFile(served / "feed.json", signedFeed.bytes);
    writeFile(served / "feed.json.sig", signedFeed.signature);
}

} // namespace vorlane::update_test
