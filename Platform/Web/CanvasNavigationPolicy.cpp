// The one top-level navigation a canvas allows.
#include "Platform/Web/CanvasNavigationPolicy.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <QString>
#include <QUrl>

namespace vorlane::platform {

const std::string& assetURLScheme() {
    static const std::string scheme = "vorlane-asset";
    return scheme;
}

bool isWellFormedAssetURL(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QString::fromStdString(assetURLScheme());
}

bool CanvasNavigationPolicy::isPermitted(const std::optional<std::string>& url) {
    if (!url) {
        return false;
    }
    const auto colon = url->find(':');
    return colon != std::string::npos && url->compare(0, colon, assetURLScheme()) == 0 &&
           colon == assetURLScheme().size();
}

WebNavigationVerdict CanvasNavigationPolicy::decide(const WebNavigationAction& action) {
    assertMainThread("CanvasNavigationPolicy.decide");
    if (!isPermitted(action.url)) {
        return WebNavigationVerdict::cancel;
    }
    if (action.targetsMainFrame.value_or(false)) {
        if (hasAllowedMainFrameNavigation_ && !plantedFault(allowsSecondMainFrameNavigationFault)) {
            return WebNavigationVerdict::cancel;
        }
        hasAllowedMainFrameNavigation_ = true;
    }
    return WebNavigationVerdict::allow;
}

} // namespace vorlane::platform
