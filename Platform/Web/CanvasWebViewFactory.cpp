// The canvas web view, sealed as every canvas needs it.
#include "Platform/Web/CanvasWebViewFactory.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/CanvasContentRuleList.h"

namespace vorlane::platform::CanvasWebViewFactory {

CanvasWebView makeWebView(WebSchemeAnswer answer, std::string pageScript) {
    assertMainThread("CanvasWebViewFactory.makeWebView");
    auto policy = std::make_shared<CanvasNavigationPolicy>();
    WebCanvasConfiguration configuration;
    configuration.scriptEnabled = scriptEnabled;
    configuration.scheme = assetURLScheme();
    configuration.answer = std::move(answer);
    configuration.userScripts.push_back(std::move(pageScript));
    configuration.blockRules = CanvasContentRuleList::compiled();
    configuration.navigation = [policy](const WebNavigationAction& action) {
        return policy->decide(action);
    };
    return CanvasWebView{WebCanvasView::make(std::move(configuration)), policy};
}

} // namespace vorlane::platform::CanvasWebViewFactory
