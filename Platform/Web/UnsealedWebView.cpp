// The unsealed control view over the web engine, inside the engine's module.
#include "Platform/Web/UnsealedWebView.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/WebEngineModule.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vorlane::platform {

namespace {

class LiveUnsealedWebView final : public UnsealedWebView {
public:
    LiveUnsealedWebView() : engine_(std::make_unique<Engine>()) {}
    ~LiveUnsealedWebView() override;

    void loadHtml(const std::string& html) override;
    bool isLoading() const override;
    std::uint64_t windowNumber() const override;
    Size size() const override;
    bool hasKeyboardFocus() const override;

    struct Engine {
        std::unique_ptr<QWebEngineProfile> profile;
        std::unique_ptr<QWebEnginePage> page;
        std::unique_ptr<QWebEngineView> widget;
        bool loading = false;
    };
    std::unique_ptr<Engine> engine_;
};

} // namespace

std::unique_ptr<UnsealedWebView> makeLiveUnsealedWebView(const Rect& frame) {
    auto made = std::make_unique<LiveUnsealedWebView>();
    LiveUnsealedWebView::Engine& engine = *made->engine_;
    engine.profile = std::make_unique<QWebEngineProfile>();
    engine.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    engine.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    engine.page = std::make_unique<QWebEnginePage>(engine.profile.get());
    QObject::connect(engine.page.get(), &QWebEnginePage::loadStarted,
                     [&engine] { engine.loading = true; });
    QObject::connect(engine.page.get(), &QWebEnginePage::loadFinished,
                     [&engine](bool) { engine.loading = false; });
    engine.widget = std::make_unique<QWebEngineView>();
    engine.widget->setWindowFlag(Qt::FramelessWindowHint);
    engine.widget->setPage(engine.page.get());
    // Toolkit coordinates: the top-left corner, y down from the primary screen's top.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double screenHeight = primary ? primary->geometry().height() : 0.0;
    const int width = std::max(1, int(frame.size.width));
    const int height = std::max(1, int(frame.size.height));
    engine.widget->setGeometry(
        int(frame.origin.x), int(screenHeight - frame.origin.y - frame.size.height), width, height);
    engine.widget->show();
    engine.widget->activateWindow();
    return made;
}

LiveUnsealedWebView::~LiveUnsealedWebView() {
    engine_->widget.reset();
    engine_->page.reset();
    engine_->profile.reset();
}

void LiveUnsealedWebView::loadHtml(const std::string& html) {
    assertMainThread("UnsealedWebView.loadHtml");
    engine_->loading = true;
    engine_->page->setHtml(QString::fromStdString(html), QUrl(QStringLiteral("about:blank")));
}

bool LiveUnsealedWebView::isLoading() const {
    return engine_->loading;
}

std::uint64_t LiveUnsealedWebView::windowNumber() const {
    const QWindow* window = engine_->widget->windowHandle();
    return window ? std::uint64_t(window->winId()) : 0;
}

Size LiveUnsealedWebView::size() const {
    return Size{double(engine_->widget->width()), double(engine_->widget->height())};
}

bool LiveUnsealedWebView::hasKeyboardFocus() const {
    const QWidget& widget = *engine_->widget;
    if (widget.hasFocus()) {
        return true;
    }
    const auto children = widget.findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [](const QWidget* child) { return child->hasFocus(); });
}

} // namespace vorlane::platform
