// Fakes for the tests of the application, held-file, trash, volume and status item sources: an
// application service, a membership reader, a file probe, an extension context that records
// what an activation registers, and the services those sources reach.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionContext.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Files/FileProbe.h"
#include "Sources/Windows/AppService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::held_test {

// Answers icons and names from tables and records every question and activation in one log.
class FakeApps final : public AppService, public HostService {
public:
    platform::Task<std::optional<std::string>> appIconToken(std::string bundleID) override {
        log.push_back("icon " + bundleID);
        const auto found = icons.find(bundleID);
        co_return found == icons.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    platform::Task<std::optional<std::string>>
    installedApplicationName(std::string bundleID) override {
        log.push_back("name " + bundleID);
        const auto found = names.find(bundleID);
        co_return found == names.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::vector<std::string> runningApps() const override { return {}; }
    platform::Task<void> activate(std::string bundleID) override {
        activated.push_back(bundleID);
        co_return;
    }
    // Activated as activate() is, with the command line it was handed noted in `keptStarts`.
    platform::Task<void>
    activateKept(std::string bundleID,
                 std::optional<std::vector<std::string>> commandLine) override {
        keptStarts.emplace_back(bundleID, commandLine);
        activated.push_back(bundleID);
        co_return;
    }
    platform::Task<void> hide(std::string) override { co_return; }
    platform::Task<void> hideOthers(std::string) override { co_return; }

    std::vector<std::pair<std::string, std::optional<std::vector<std::string>>>> keptStarts;
    std::map<std::string, std::string> icons;
    std::map<std::string, std::string> names;
    std::vector<std::string> log;
    std::vector<std::string> activated;
};

class FakeMembership final : public MembershipReader, public HostService {
public:
    MembershipOverride current() const override { return value; }

    void add(const std::string& token) { value.added.push_back(ItemIdentity{token}); }
    void remove(const std::string& token) { value.removed.insert(ItemIdentity{token}); }

    MembershipOverride value;
};

// Paths it knows answer from its tables; unknown paths are plain unreadable files.
class FakeFileProbe final : public FileProbe {
public:
    std::optional<std::string> applicationIdentifier(const std::string& path) const override {
        const auto found = applications.find(path);
        return found == applications.end() ? std::nullopt
                                           : std::optional<std::string>(found->second);
    }
    std::optional<bool> isDirectory(const std::string& path) const override {
        const auto found = directories.find(path);
        return found == directories.end() ? std::nullopt : std::optional<bool>(found->second);
    }

    std::map<std::string, std::string> applications;
    std::map<std::string, bool> directories;
};

// Records registered sources (keeping them alive, as the host does), their disposals and
// signals; can be told to refuse the next registration.
class RecordingSources final : public SourceRegistration {
public:
    std::shared_ptr<platform::Disposable>
    registerSource(std::shared_ptr<ItemSource> source) override {
        if (refuse) {
            throw std::runtime_error("refused");
        }
        registered.push_back(source);
        auto disposals = disposals_;
        const std::string id = source->id();
        return std::make_shared<Token>([disposals, id] { disposals->push_back(id); });
    }
    void signal(const std::string& sourceID) override { signals.push_back(sourceID); }

    const std::vector<std::string>& disposed() const { return *disposals_; }

    bool refuse = false;
    std::vector<std::shared_ptr<ItemSource>> registered;
    std::vector<std::string> signals;

private:
    class Token final : public platform::Disposable {
    public:
        explicit Token(std::function<void()> onDispose) : onDispose_(std::move(onDispose)) {}
        void dispose() override {
            if (onDispose_) {
                std::exchange(onDispose_, nullptr)();
            }
        }

    private:
        std::function<void()> onDispose_;
    };

    std::shared_ptr<std::vector<std::string>> disposals_ =
        std::make_shared<std::vector<std::string>>();
};

class RecordingPages final : public SettingsPaneRegistrar {
public:
    std::shared_ptr<platform::Disposable> registerPage(SettingsPage page) override {
        pages.push_back(std::move(page));
        return std::make_shared<platform::NullDisposable>();
    }
    std::vector<SettingsPage> pages;
};

// A context with a table of host services; it records sources, pages and contributions and
// answers null for every registry these extensions do not use.
class FakeContext final : public ExtensionContext {
public:
    std::shared_ptr<SourceRegistration> sources() override { return sourceRegistry; }
    std::shared_ptr<LayoutRegistry> layout() override { return nullptr; }
    std::shared_ptr<CommandRegistry> commands() override { return nullptr; }
    std::shared_ptr<ViewFactoryRegistry> viewFactories() override { return nullptr; }
    std::shared_ptr<HostServiceRegistry> hostServices() override { return nullptr; }
    std::shared_ptr<ExpansionRegistry> expansion() override { return nullptr; }
    std::shared_ptr<ChromeRegistry> chrome() override { return nullptr; }
    std::shared_ptr<SettingsPaneRegistrar> settingsPane() override { return pageRegistry; }
    std::shared_ptr<InputBindingRegistry> inputBindings() override { return nullptr; }
    std::shared_ptr<GestureBindingRegistry> gestureBindings() override { return nullptr; }
    std::shared_ptr<BarSurfaceBindingRegistry> barSurfaceBindings() override { return nullptr; }
    std::shared_ptr<HostService> service(const std::string& key) override {
        looked.push_back(key);
        const auto found = services.find(key);
        return found == services.end() ? nullptr : found->second;
    }
    std::shared_ptr<platform::Disposable> contribute(const Contribution& contribution) override {
        contributions.push_back(contribution);
        return std::make_shared<platform::NullDisposable>();
    }
    void invalidateDecoration(const std::string&) override {}

    // Whether the activation left anything registered.
    bool registeredNothing() const {
        return sourceRegistry->registered.empty() && pageRegistry->pages.empty() &&
               contributions.empty();
    }

    std::map<std::string, std::shared_ptr<HostService>> services;
    std::vector<std::string> looked;
    std::vector<Contribution> contributions;
    std::shared_ptr<RecordingSources> sourceRegistry = std::make_shared<RecordingSources>();
    std::shared_ptr<RecordingPages> pageRegistry = std::make_shared<RecordingPages>();
};

// A host service of no interface the extensions look for.
inline std::shared_ptr<HostService> unrelatedService() {
    return makeHostService(std::make_shared<int>(7));
}

// The key of the missing-service error the activation throws, or absent when it goes through.
template <class Error>
std::optional<std::string> missingServiceOf(Extension& extension,
                                            const std::shared_ptr<ExtensionContext>& context) {
    try {
        extension.activate(context);
    } catch (const Error& error) {
        return error.serviceKey();
    }
    return std::nullopt;
}

// The order's item of the application's first window, in "primary", carrying its "app:" trait.
inline OrderedItem windowOrderItem(const std::string& bundleID) {
    return OrderedItem{"item.window.window:" + bundleID + ":1",
                       ItemIdentity{"window:" + bundleID + ":1"}, "primary",
                       TextSet{"app:" + bundleID}};
}

inline std::vector<std::string> idsOf(const std::vector<SourceItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

} // namespace vorlane::held_test
