// The runner's image loader: open, enter, load, and close again on every failure.
#include "Hosting/RunnerLink/RunnerImageLoader.h"

#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Platform/Scheduling/MainThread.h"

#include <optional>
#include <string>
#include <utility>

namespace vorlane {

namespace {

using Entry = Extension* (*)();

// The extension's core when its load was ready, else null. Everything the image supplied (the
// extension, the candidate that holds it, a core that did not take it) is gone when this returns.
std::shared_ptr<RunnerCore> loadInFreshCore(Entry entry, const std::filesystem::path& image,
                                            const SignatureReader& reader,
                                            std::shared_ptr<HostServiceTransport> hostServices) {
    std::shared_ptr<Extension> extension(entry());
    if (!extension) {
        return nullptr;
    }
    std::optional<std::string> digest;
    if (const auto facts = reader.readFacts(image)) {
        digest = facts->imageHash;
    }
    const ExtensionCandidate candidate(
        extension->manifest(), [extension] { return extension; }, image, std::move(digest));
    auto core = std::make_shared<RunnerCore>(std::move(hostServices), nullptr);
    if (core->load(candidate) != RunnerLoadStatus::ready()) {
        return nullptr;
    }
    return core;
}

} // namespace

std::unique_ptr<LoadedRunner>
RunnerImageLoader::loadRunner(const std::filesystem::path& image, const SignatureReader& reader,
                              std::shared_ptr<HostServiceTransport> hostServices) {
    platform::assertMainThread("RunnerImageLoader.loadRunner");
    auto opened = platform::DynamicImage::open(image, platform::DynamicImage::Binding::nowLocal);
    if (!opened) {
        return nullptr;
    }
    const auto entry =
        reinterpret_cast<Entry>(opened->symbol(std::string(runnerImageEntrySymbolName)));
    if (!entry) {
        opened->close();
        return nullptr;
    }
    auto core = loadInFreshCore(entry, image, reader, std::move(hostServices));
    if (!core) {
        opened->close();
        return nullptr;
    }
    return std::make_unique<LoadedRunner>(std::move(core), std::move(opened));
}

} // namespace vorlane
