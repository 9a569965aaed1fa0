// Where an extension declares the page its settings show in the settings window.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>

namespace vorlane {

class SettingsPaneRegistrar {
public:
    virtual ~SettingsPaneRegistrar() = default;

    // Declares the page of the calling extension, replacing its earlier one; the token removes it.
    virtual std::shared_ptr<platform::Disposable> registerPage(SettingsPage page) = 0;
};

} // namespace vorlane
