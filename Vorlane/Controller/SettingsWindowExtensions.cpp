#include "Vorlane/Controller/SettingsWindowExtensions.h"

#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/Extensions/ExtensionsManagerModel.h"
#include "Hosting/Extensions/RunnerExtensionHost.h"

#include <optional>
#include <utility>

namespace vorlane {
namespace {

class ProgramWindowExtensions final : public SettingsWindowExtensions {
public:
    ProgramWindowExtensions(std::weak_ptr<const void> bar, std::weak_ptr<ExtensionScanning> scanner,
                            std::weak_ptr<RunnerExtensionHost> runners)
        : bar_(std::move(bar)), scanner_(std::move(scanner)), runners_(std::move(runners)) {}

    // Every verb ends with a rescan, so the page's next read shows what came of it.
    std::vector<InstalledExtension> installedExtensions() const override {
        const auto manager = extensionsManager();
        return manager ? manager->rows() : std::vector<InstalledExtension>{};
    }
    void setExtensionEnabled(bool enabled, const std::string& id) override {
        if (auto manager = extensionsManager()) {
            manager->setEnabled(enabled, id);
        }
    }
    void consentExtension(const std::string& id) override {
        if (auto manager = extensionsManager()) {
            manager->consent(id);
        }
    }
    void removeExtension(const std::string& id) override {
        if (auto manager = extensionsManager()) {
            manager->remove(id);
        }
    }
    void setOnExtensionStatusChange(std::function<void()> callback) override {
        // What the extensions folder holds changed too.
        if (const auto found = scanner()) {
            found->setFolderChangeObserver(callback);
        }
        if (const auto runners = bar_.expired() ? nullptr : runners_.lock()) {
            runners->setStatusObserver([callback = std::move(callback)](const std::string&) {
                if (callback) {
                    callback();
                }
            });
        }
    }

private:
    std::shared_ptr<ExtensionScanner> scanner() const {
        const auto scanning = bar_.expired() ? nullptr : scanner_.lock();
        return scanning ? scanning->folderScanner() : nullptr;
    }
    std::optional<ExtensionsManagerModel> extensionsManager() const {
        auto scanner = this->scanner();
        return scanner ? std::optional<ExtensionsManagerModel>(std::in_place, std::move(scanner))
                       : std::nullopt;
    }

    std::weak_ptr<const void> bar_;
    std::weak_ptr<ExtensionScanning> scanner_;
    std::weak_ptr<RunnerExtensionHost> runners_;
};

} // namespace

std::shared_ptr<SettingsWindowExtensions>
makeSettingsWindowExtensions(std::weak_ptr<const void> bar,
                             std::weak_ptr<ExtensionScanning> scanner,
                             std::weak_ptr<RunnerExtensionHost> runners) {
    return std::make_shared<ProgramWindowExtensions>(std::move(bar), std::move(scanner),
                                                     std::move(runners));
}

} // namespace vorlane
