// The settings window's ports as a check's own data feeds them: each member answers what the
// function given answers, or as the port of a bar without that part when none was given. The
// window holds the settings port weakly: whoever feeds one keeps it for as long as its reading.
#pragma once

#include "Vorlane/Settings/SettingsWindowPorts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::seam {

class FedWindowSettings final : public SettingsWindowSettings {
public:
    std::function<std::vector<SectionOverviewRow>()> sections;
    std::function<std::vector<SectionOverviewRow>(const std::vector<std::string>&)> arrange;
    std::function<std::vector<SettingsListRow>()> library;
    std::function<AssetSweepStatus()> sweepStatus;

    void writeSetting(const std::string&, const std::string&, const std::string&) override {}
    SettingsStepPresentation stepPresentation() const override { return {}; }
    std::vector<SectionOverviewRow> sectionOverviewRows() const override {
        return sections ? sections() : std::vector<SectionOverviewRow>{};
    }
    std::vector<SectionOverviewRow> arrangeSections(const std::vector<std::string>& ids) override {
        return arrange ? arrange(ids) : std::vector<SectionOverviewRow>{};
    }
    std::vector<SettingsListRow> mediaLibraryRows() const override {
        return library ? library() : std::vector<SettingsListRow>{};
    }
    AssetSweepStatus mediaSweepStatus() const override {
        return sweepStatus ? sweepStatus() : AssetSweepStatus::nothingToReclaim();
    }
};

class FedWindowExtensions final : public SettingsWindowExtensions {
public:
    std::function<std::vector<InstalledExtension>()> installed;
    std::function<void(bool, const std::string&)> setEnabled;

    std::vector<InstalledExtension> installedExtensions() const override {
        return installed ? installed() : std::vector<InstalledExtension>{};
    }
    void setExtensionEnabled(bool enabled, const std::string& id) override {
        if (setEnabled) {
            setEnabled(enabled, id);
        }
    }
};

} // namespace vorlane::seam
