// The sealed canvas on Qt WebEngine: an off-the-record profile per view, the scheme's answers
// carried from the owner's callback, a request interceptor that refuses everything else, a page
// that turns down dialogs, windows, file choosers and permissions, and a widget never shown on
// screen whose paintings are read back as frames. Inside the engine's module.
#include "Platform/Web/WebCanvasView.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebEngine.h"
#include "Platform/Web/WebEngineModule.h"
#include "Platform/Web/WebPageCalls.h"

#include <QBuffer>
#include <QChildEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIODevice>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QQuickWidget>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vorlane::platform {

namespace {

std::string urlText(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// The body of an answer, as the engine reads it. The engine (Qt 6.4) takes no status or headers
// from a scheme handler: for a request with a Range header it computes the range itself against
// the device's size, answers 206 with its own Content-Range, seeks a seekable device to the
// range's start for some forms and not for others (the suffix form), and fails badly on a range
// that starts past the end. So an answer of the whole is handed over as a plain seekable device,
// and a partial answer as a device that presents the whole length but hands out the answered
// bytes in order wherever the engine seeks.
class AnswerBody final : public QIODevice {
public:
    AnswerBody(QByteArray bytes, qint64 presentedSize, bool partial, QObject* parent)
        : QIODevice(parent), bytes_(std::move(bytes)), length_(bytes_.size()),
          presented_(presentedSize), partial_(partial) {}
    AnswerBody(const WebFileRange& range, qint64 presentedSize, bool partial, QObject* parent)
        : QIODevice(parent), file_(std::make_unique<QFile>(QString::fromStdString(range.path))),
          offset_(qint64(range.offset)), length_(qint64(range.length)), presented_(presentedSize),
          partial_(partial) {}

    bool open(OpenMode mode) override {
        if (mode & QIODevice::WriteOnly) {
            return false;
        }
        if (file_ && (!file_->open(QIODevice::ReadOnly) || file_->size() < offset_ + length_)) {
            return false;
        }
        return QIODevice::open(mode | QIODevice::Unbuffered);
    }
    void close() override {
        if (file_) {
            file_->close();
        }
        QIODevice::close();
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return partial_ ? presented_ : length_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 at = partial_ ? handedOut_ : pos();
        const qint64 left = length_ - at;
        if (left <= 0) {
            return -1;
        }
        const qint64 count = std::min(maxSize, left);
        qint64 read = 0;
        if (file_) {
            if (!file_->seek(offset_ + at)) {
                return -1;
            }
            read = file_->read(data, count);
        } else {
            std::memcpy(data, bytes_.constData() + at, std::size_t(count));
            read = count;
        }
        if (read > 0) {
            handedOut_ += read;
        }
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    std::unique_ptr<QFile> file_;
    qint64 offset_ = 0;
    qint64 length_ = 0;
    qint64 presented_ = 0;
    bool partial_ = false;
    qint64 handedOut_ = 0;
};

// Reads a decimal number as the engine does: optional plus sign, leading zeros, no other text.
std::optional<std::uint64_t> engineNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + std::uint64_t(c - '0');
    }
    return value;
}

// Whether the engine would read a Range header as one range starting at or past `length`, a
// request it cannot answer without failing (so it must never see a body for it). Its reading is
// more lenient than ours: any case, spaces around the parts, a plus sign.
bool engineFindsRangePastEnd(const std::optional<std::string>& header, std::uint64_t length) {
    if (!header || length == 0) {
        return false;
    }
    std::string text;
    for (const char c : *header) {
        if (c != ' ' && c != '\t') {
            text += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
    }
    if (text.rfind("bytes=", 0) != 0 || text.find(',') != std::string::npos) {
        return false;
    }
    const std::string_view rangeText = std::string_view(text).substr(6);
    const auto dash = rangeText.find('-');
    if (dash == std::string_view::npos || dash == 0) {
        return false;
    }
    const auto first = engineNumber(rangeText.substr(0, dash));
    return first && *first >= length;
}

// The whole length a partial answer stands for: the total of its Content-Range ("bytes a-b/N"),
// else the file's size, else the answer's own length.
qint64 presentedSizeOf(const WebSchemeResponse& answer, qint64 own) {
    if (const auto range = answer.header("Content-Range")) {
        const auto slash = range->rfind('/');
        if (slash != std::string::npos) {
            if (const auto total = engineNumber(std::string_view(*range).substr(slash + 1))) {
                return qint64(*total);
            }
        }
    }
    if (const auto* file = std::get_if<WebFileRange>(&answer.body)) {
        return QFileInfo(QString::fromStdString(file->path)).size();
    }
    return own;
}

WebScriptResult resultOf(const QVariant& answer) {
    WebScriptResult result;
    if (!answer.isValid() || answer.typeId() != QMetaType::QVariantMap) {
        result.error = "no answer from the page";
        return result;
    }
    const QVariantMap map = answer.toMap();
    const QString outcome = map.value(QStringLiteral("vorlaneOutcome")).toString();
    if (outcome == QStringLiteral("value")) {
        result.outcome = WebScriptResult::Outcome::value;
        result.valueJson = map.value(QStringLiteral("value")).toString().toStdString();
        if (result.valueJson.empty()) {
            result.valueJson = "null";
        }
    } else if (outcome == QStringLiteral("thrown")) {
        result.outcome = WebScriptResult::Outcome::thrown;
        result.error = map.value(QStringLiteral("error")).toString().toStdString();
    } else {
        result.error = map.value(QStringLiteral("error")).toString().toStdString();
    }
    return result;
}

// The shortest time between two pictures read back: a picture more often than the screen
// shows one is never seen. A screen that tells no rate is taken as a 60 Hz one.
std::chrono::steady_clock::duration shortestFrameInterval() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen ? screen->refreshRate() : 0.0;
    const double hertz = rate >= 1.0 ? std::min(rate, 240.0) : 60.0;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / hertz));
}

// The planted fault of the dialogs: a page's dialogs are shown as the engine shows them.
constexpr std::string_view shownDialogsFault = "canvas-page-shows-dialogs";

// The planted fault of the per-view profile: every view made while it is armed shares one
// profile, and so one cookie store, for the rest of the process.
constexpr std::string_view sharedProfileFault = "canvas-views-share-one-profile";

QWebEngineProfile* sharedFaultProfile() {
    // Never deleted: views come and go while it lives on to the end of the process.
    static QWebEngineProfile* profile = new QWebEngineProfile();
    return profile;
}

// The interceptor last installed on the shared profile, so a view going away uninstalls only
// its own.
QWebEngineUrlRequestInterceptor*& sharedFaultInterceptor() {
    static QWebEngineUrlRequestInterceptor* interceptor = nullptr;
    return interceptor;
}

WebCookie cookieOf(const QNetworkCookie& cookie) {
    return WebCookie{cookie.name().toStdString(), cookie.value().toStdString(),
                     cookie.domain().toStdString(), cookie.path().toStdString()};
}

// A store holds one cookie per name, domain and path; a new one of the same three replaces it.
bool sameCookieSlot(const WebCookie& a, const WebCookie& b) {
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

} // namespace

using WebPageCalls::argumentsLiteral;
using WebPageCalls::callScript;

// The view over the engine: what WebCanvasView promises, kept by one page of the engine.
class SealedWebCanvasView final : public WebCanvasView {
public:
    explicit SealedWebCanvasView(WebCanvasConfiguration configuration);
    ~SealedWebCanvasView() override;

    void loadHtml(std::string html, std::optional<std::string> baseURL) override;
    void loadURL(std::string url) override;
    bool isLoading() const override;
    std::uint64_t loadsFinished() const override;
    bool lastLoadSucceeded() const override;
    std::string url() const override;
    void evaluate(std::string expression, std::function<void(WebScriptResult)> done) override;
    void evaluateScript(std::string script,
                        std::function<void(std::optional<std::string> valueJson)> done) override;
    void inspect(std::string expression, std::function<void(WebScriptResult)> done) override;
    void callFunction(std::string name, std::string argumentsJson,
                      std::function<void(WebScriptResult)> done) override;
    void setCanvasSize(Size size, double scale) override;
    std::shared_ptr<Disposable> observeFrames(std::function<void(const Image&)> handler) override;
    void setFramesHeld(bool held) override;
    const Bitmap* lastFrame() const override {
        return lastFrame_.isNull() ? nullptr : &lastFrame_.bitmap();
    }
    std::uint64_t framesPainted() const override { return framesPainted_; }
    void setCookie(WebCookie cookie, std::string originURL) override;
    const std::vector<WebCookie>& cookies() const override;
    std::shared_ptr<Disposable>
    observeCookies(std::function<void(const WebCookie&)> handler) override;
    const WebCanvasRefusals& refusals() const override;
    bool hasKeyboardFocus() const override;

    struct Engine;

private:
    void queueFrame();
    void takeFrame();

    std::unique_ptr<Engine> engine_;
    HandlerList<Image> frameHandlers_;
    HandlerList<WebCookie> cookieHandlers_;
    Image lastFrame_;
    std::uint64_t framesPainted_ = 0;
};

// Everything of the engine one view owns, in the order it must go: the widget before the page,
// the page before the profile, the profile before its handler and interceptor.
struct SealedWebCanvasView::Engine {
    class SchemeHandler;
    class Interceptor;
    class Page;
    class PaintWatch;

    WebCanvasConfiguration configuration;
    WebCanvasRefusals refusals;
    // What the profile's cookie store reported holding, one entry per name, domain and path.
    std::vector<WebCookie> cookies;
    std::string rootDocument;
    std::optional<std::string> rootURL;
    // The owner's page handed over with no base URL, until its navigation is decided.
    bool ownDataPagePending = false;
    bool loading = false;
    std::uint64_t loadsFinished = 0;
    bool lastLoadSucceeded = false;
    bool grabQueued = false;
    bool grabbing = false;
    // When the latest picture was read back, and the shortest time until the next one.
    std::chrono::steady_clock::time_point lastGrab;
    std::chrono::steady_clock::duration frameInterval = shortestFrameInterval();
    // Pixels per CSS pixel of the page.
    double density = 1.0;

    std::unique_ptr<SchemeHandler> schemeHandler;
    std::unique_ptr<Interceptor> interceptor;
    std::unique_ptr<PaintWatch> paintWatch;
    // The view's own profile; only the planted shared-profile fault leaves it empty and points
    // `profile` at the one every view then shares.
    std::unique_ptr<QWebEngineProfile> ownProfile;
    QWebEngineProfile* profile = nullptr;
    std::unique_ptr<Page> page;
    std::unique_ptr<QWebEngineView> widget;
};

class SealedWebCanvasView::Engine::SchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    explicit SchemeHandler(Engine& engine) : engine_(engine) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        assertMainThread("WebCanvasView.schemeRequest");
        WebSchemeRequest request;
        request.url = urlText(job->requestUrl());
        request.method = job->requestMethod().toStdString();
        const auto fields = job->requestHeaders();
        for (auto field = fields.constBegin(); field != fields.constEnd(); ++field) {
            request.headers.push_back({field.key().toStdString(), field.value().toStdString()});
        }
        // The canvas page itself, once, as the root document of its base URL.
        if (engine_.rootURL && request.url == *engine_.rootURL) {
            engine_.rootURL.reset();
            auto* body = new QBuffer(job);
            body->setData(QByteArray::fromStdString(engine_.rootDocument));
            body->open(QIODevice::ReadOnly);
            job->reply(QByteArrayLiteral("text/html"), body);
            return;
        }
        const std::optional<WebSchemeResponse> answer =
            engine_.configuration.answer ? engine_.configuration.answer(request) : std::nullopt;
        // The engine takes no status of ours: only a success can be carried, with its body.
        if (!answer || answer->status < 200 || answer->status > 299) {
            ++engine_.refusals.failedSchemeRequests;
            job->fail(answer ? QWebEngineUrlRequestJob::RequestFailed
                             : QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        std::string type = answer->header("Content-Type").value_or("application/octet-stream");
        type = type.substr(0, type.find(';'));
        while (!type.empty() && type.back() == ' ') {
            type.pop_back();
        }
        const bool partial = answer->status == 206;
        QIODevice* body = nullptr;
        std::uint64_t whole = 0;
        if (const auto* bytes = std::get_if<std::string>(&answer->body)) {
            const qint64 presented =
                partial ? presentedSizeOf(*answer, qint64(bytes->size())) : qint64(bytes->size());
            whole = std::uint64_t(presented);
            body = new AnswerBody(QByteArray::fromStdString(*bytes), presented, partial, job);
        } else if (const auto* range = std::get_if<WebFileRange>(&answer->body)) {
            const qint64 presented =
                partial ? presentedSizeOf(*answer, qint64(range->length)) : qint64(range->length);
            whole = std::uint64_t(presented);
            body = new AnswerBody(*range, presented, partial, job);
        } else {
            body = new AnswerBody(QByteArray(), 0, false, job);
        }
        if (engineFindsRangePastEnd(request.header("Range"), whole) ||
            !body->open(QIODevice::ReadOnly)) {
            ++engine_.refusals.failedSchemeRequests;
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        job->reply(QByteArray::fromStdString(type), body);
    }

private:
    Engine& engine_;
};

class SealedWebCanvasView::Engine::Interceptor final : public QWebEngineUrlRequestInterceptor {
public:
    explicit Interceptor(Engine& engine) : engine_(engine) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        const auto& configuration = engine_.configuration;
        const bool ownScheme = !configuration.scheme.empty() &&
                               url.scheme() == QString::fromStdString(configuration.scheme);
        const auto& rules = configuration.blockRules;
        if ((!ownScheme && !configuration.letOtherSchemesThrough) ||
            (rules && rules->blocks(urlText(url)))) {
            ++engine_.refusals.blockedRequests;
            info.block(true);
        }
    }

private:
    Engine& engine_;
};

class SealedWebCanvasView::Engine::Page final : public QWebEnginePage {
public:
    Page(Engine& engine, QWebEngineProfile* profile) : QWebEnginePage(profile), engine_(engine) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        WebNavigationAction action;
        if (!url.isEmpty()) {
            action.url = urlText(url);
        }
        action.targetsMainFrame = isMainFrame;
        const auto& decide = engine_.configuration.navigation;
        bool allowed = false;
        if (decide) {
            allowed = decide(action) == WebNavigationVerdict::allow;
        } else {
            allowed = url.scheme() == QString::fromStdString(engine_.configuration.scheme);
        }
        // The owner's page is the first top navigation after it was handed over, or none.
        const bool ownDataPage =
            isMainFrame && engine_.ownDataPagePending && url.scheme() == QStringLiteral("data");
        if (isMainFrame) {
            engine_.ownDataPagePending = false;
        }
        if (!allowed) {
            ++engine_.refusals.cancelledNavigations;
            return false;
        }
        // Script runs only in the page the owner handed over: any other document reached at the
        // top (a stored SVG or page the scheme answers, whatever a lifted rule lets through)
        // runs none of its own, since the engine cannot carry the policy headers that would
        // forbid it there.
        if (isMainFrame) {
            const bool ownPage = (engine_.rootURL && action.url == *engine_.rootURL) ||
                                 ownDataPage || plantedFault(topDocumentRunsScriptFault);
            settings()->setAttribute(QWebEngineSettings::JavascriptEnabled,
                                     engine_.configuration.scriptEnabled && ownPage);
        }
        return true;
    }
    QWebEnginePage* createWindow(WebWindowType) override {
        ++engine_.refusals.windows;
        return nullptr;
    }
    // The planted dialog fault hands each dialog to the engine's own, which shows it and waits
    // for a person in a modal loop of its own.
    void javaScriptAlert(const QUrl& origin, const QString& text) override {
        ++engine_.refusals.dialogs;
        if (plantedFault(shownDialogsFault)) {
            QWebEnginePage::javaScriptAlert(origin, text);
        }
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override {
        ++engine_.refusals.dialogs;
        return plantedFault(shownDialogsFault) && QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value,
                          QString* answer) override {
        ++engine_.refusals.dialogs;
        return plantedFault(shownDialogsFault) &&
               QWebEnginePage::javaScriptPrompt(origin, text, value, answer);
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
        ++engine_.refusals.fileChoosers;
        return {};
    }
    // What the page logs stays with the page.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    Engine& engine_;
};

// Tells the view when the engine's widget painted, and watches for that widget to appear (the
// engine makes it with the first page). The window is never on screen, so its own painting into
// its backing store would draw every picture a second time for nothing: where the engine draws
// without GL its picture waits in the engine's widget until it is read back, so the window's
// paint is taken as the news of a new picture and goes no further. With GL the engine's widget
// composes its picture through that painting, so it runs as it is.
class SealedWebCanvasView::Engine::PaintWatch final : public QObject {
public:
    PaintWatch(bool paintsToWindow, std::function<bool()> reading, std::function<void()> painted)
        : paintsToWindow_(paintsToWindow), reading_(std::move(reading)),
          painted_(std::move(painted)) {}

    void watch(QObject* object) {
        object->installEventFilter(this);
        for (QObject* child : object->children()) {
            if (child->isWidgetType()) {
                watch(child);
            }
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && child->isWidgetType()) {
                watch(child);
            }
        } else if (event->type() == QEvent::Paint && !paintsToWindow_ && !reading_()) {
            painted_();
            return true;
        } else if (event->type() == QEvent::Paint || event->type() == QEvent::Resize) {
            painted_();
        }
        return QObject::eventFilter(object, event);
    }

private:
    bool paintsToWindow_;
    std::function<bool()> reading_;
    std::function<void()> painted_;
};

std::shared_ptr<WebCanvasView> makeSealedWebCanvasView(WebCanvasConfiguration configuration) {
    return std::make_shared<SealedWebCanvasView>(std::move(configuration));
}

namespace {

// Script as the configuration says; no window, clipboard, plug-in, file or remote reach; no
// scroll bars or error pages; media and drawing as a canvas needs them.
void sealSettings(QWebEngineSettings& settings, bool scriptEnabled) {
    settings.setAttribute(QWebEngineSettings::JavascriptEnabled, scriptEnabled);
    settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings.setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings.setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    settings.setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings.setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings.setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings.setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings.setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings.setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings.setAttribute(QWebEngineSettings::WebGLEnabled, true);
    settings.setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, true);
}

// Every permission, full screen, file system and protocol handler request is refused and counted.
void refusePageRequests(QWebEnginePage& page, WebCanvasRefusals& refusals) {
    QObject::connect(&page, &QWebEnginePage::featurePermissionRequested,
                     [&refusals, &page](const QUrl& origin, QWebEnginePage::Feature feature) {
                         ++refusals.permissions;
                         page.setFeaturePermission(origin, feature,
                                                   QWebEnginePage::PermissionDeniedByUser);
                     });
    QObject::connect(&page, &QWebEnginePage::fullScreenRequested,
                     [&refusals](QWebEngineFullScreenRequest request) {
                         ++refusals.permissions;
                         request.reject();
                     });
    QObject::connect(&page, &QWebEnginePage::fileSystemAccessRequested,
                     [&refusals](QWebEngineFileSystemAccessRequest request) {
                         ++refusals.permissions;
                         request.reject();
                     });
    QObject::connect(&page, &QWebEnginePage::registerProtocolHandlerRequested,
                     [&refusals](QWebEngineRegisterProtocolHandlerRequest request) {
                         ++refusals.permissions;
                         request.reject();
                     });
}

// The configuration's scripts, run in the page's own world once its document is ready.
void addUserScripts(QWebEnginePage& page, const std::vector<std::string>& userScripts) {
    for (std::size_t i = 0; i < userScripts.size(); ++i) {
        QWebEngineScript script;
        script.setName(QStringLiteral("vorlane-user-script-%1").arg(i));
        script.setSourceCode(QString::fromStdString(userScripts[i]));
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setRunsOnSubFrames(false);
        script.setWorldId(QWebEngineScript::MainWorld);
        page.scripts().insert(script);
    }
}

} // namespace

SealedWebCanvasView::SealedWebCanvasView(WebCanvasConfiguration configuration)
    : engine_(std::make_unique<Engine>()) {
    assertMainThread("WebCanvasView.init");
    Engine& engine = *engine_;
    engine.configuration = std::move(configuration);
    engine.schemeHandler = std::make_unique<Engine::SchemeHandler>(engine);
    engine.interceptor = std::make_unique<Engine::Interceptor>(engine);

    // Off the record: cookies, storage and caches live in memory, for this view alone.
    if (plantedFault(sharedProfileFault)) {
        engine.profile = sharedFaultProfile();
    } else {
        engine.ownProfile = std::make_unique<QWebEngineProfile>();
        engine.profile = engine.ownProfile.get();
    }
    engine.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    engine.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    engine.profile->setSpellCheckEnabled(false);
    // Installed before anything loads, so no request goes by unseen.
    engine.profile->setUrlRequestInterceptor(engine.interceptor.get());
    if (!engine.ownProfile) {
        sharedFaultInterceptor() = engine.interceptor.get();
    }
    if (!engine.configuration.scheme.empty()) {
        const QByteArray scheme = QByteArray::fromStdString(engine.configuration.scheme);
        if (!engine.ownProfile) {
            engine.profile->removeUrlScheme(scheme);
        }
        engine.profile->installUrlSchemeHandler(scheme, engine.schemeHandler.get());
    }

    engine.page = std::make_unique<Engine::Page>(engine, engine.profile);
    // Tied to the page, so a shared profile stops calling into a view that went away.
    QObject::connect(engine.profile, &QWebEngineProfile::downloadRequested, engine.page.get(),
                     [&engine](QWebEngineDownloadRequest* download) {
                         ++engine.refusals.downloads;
                         download->cancel();
                     });
    QObject::connect(engine.profile->cookieStore(), &QWebEngineCookieStore::cookieAdded,
                     engine.page.get(), [this](const QNetworkCookie& cookie) {
                         const WebCookie added = cookieOf(cookie);
                         auto& held = engine_->cookies;
                         std::erase_if(held, [&added](const WebCookie& kept) {
                             return sameCookieSlot(kept, added);
                         });
                         held.push_back(added);
                         cookieHandlers_.callEach(added);
                     });
    QObject::connect(engine.profile->cookieStore(), &QWebEngineCookieStore::cookieRemoved,
                     engine.page.get(), [this](const QNetworkCookie& cookie) {
                         const WebCookie removed = cookieOf(cookie);
                         std::erase_if(engine_->cookies, [&removed](const WebCookie& kept) {
                             return sameCookieSlot(kept, removed);
                         });
                     });
    sealSettings(*engine.page->settings(), engine.configuration.scriptEnabled);
    engine.page->setBackgroundColor(Qt::transparent);

    QWebEnginePage* page = engine.page.get();
    refusePageRequests(*page, engine.refusals);
    QObject::connect(page, &QWebEnginePage::loadStarted, [&engine] { engine.loading = true; });
    QObject::connect(page, &QWebEnginePage::loadFinished, [&engine](bool succeeded) {
        engine.loading = false;
        ++engine.loadsFinished;
        engine.lastLoadSucceeded = succeeded;
    });

    addUserScripts(*page, engine.configuration.userScripts);

    // Never on screen: no window for the window manager, no focus, no pointer; the engine still
    // paints it, and what it paints is read back.
    engine.widget = std::make_unique<QWebEngineView>();
    QWebEngineView& widget = *engine.widget;
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    widget.setFocusPolicy(Qt::NoFocus);
    widget.setContextMenuPolicy(Qt::NoContextMenu);
    widget.setAcceptDrops(false);
    widget.setPage(page);
    engine.paintWatch = std::make_unique<Engine::PaintWatch>(
        !webEngineDrawsWithoutGL(), [this] { return engine_->grabbing; }, [this] { queueFrame(); });
    engine.paintWatch->watch(&widget);
    widget.resize(1, 1);
    // The engine draws into a texture child it adds once the page has a view. A window made
    // without such a child is made again for GL when it comes, and that second one is mapped
    // whatever the widget asked: a stray 1x1 window on the desktop. With a texture child of its
    // own there when it is first shown, the window is made for GL from the start, and unmapped.
    auto forGL = std::make_unique<QQuickWidget>(&widget);
    widget.show();
    forGL.reset();
}

SealedWebCanvasView::~SealedWebCanvasView() {
    Engine& engine = *engine_;
    engine.widget.reset();
    engine.paintWatch.reset();
    engine.page.reset();
    if (!engine.ownProfile) {
        if (!engine.configuration.scheme.empty() &&
            engine.profile->urlSchemeHandler(QByteArray::fromStdString(
                engine.configuration.scheme)) == engine.schemeHandler.get()) {
            engine.profile->removeUrlSchemeHandler(engine.schemeHandler.get());
        }
        if (sharedFaultInterceptor() == engine.interceptor.get()) {
            engine.profile->setUrlRequestInterceptor(nullptr);
            sharedFaultInterceptor() = nullptr;
        }
    }
    engine.ownProfile.reset();
}

void SealedWebCanvasView::loadHtml(std::string html, std::optional<std::string> baseURL) {
    assertMainThread("WebCanvasView.loadHtml");
    Engine& engine = *engine_;
    engine.loading = true;
    if (baseURL) {
        const QUrl url(QString::fromStdString(*baseURL), QUrl::StrictMode);
        if (url.isValid() && url.scheme() == QString::fromStdString(engine.configuration.scheme)) {
            engine.rootDocument = std::move(html);
            engine.rootURL = urlText(url);
            engine.page->load(url);
            return;
        }
    }
    engine.ownDataPagePending = true;
    engine.page->setHtml(QString::fromStdString(html));
}

void SealedWebCanvasView::loadURL(std::string url) {
    assertMainThread("WebCanvasView.loadURL");
    engine_->loading = true;
    engine_->page->load(QUrl(QString::fromStdString(url)));
}

bool SealedWebCanvasView::isLoading() const {
    return engine_->loading;
}

std::uint64_t SealedWebCanvasView::loadsFinished() const {
    return engine_->loadsFinished;
}

bool SealedWebCanvasView::lastLoadSucceeded() const {
    return engine_->lastLoadSucceeded;
}

std::string SealedWebCanvasView::url() const {
    return urlText(engine_->page->url());
}

void SealedWebCanvasView::evaluate(std::string expression,
                                   std::function<void(WebScriptResult)> done) {
    assertMainThread("WebCanvasView.evaluate");
    const std::string script =
        "(function(){try{var v=(" + expression +
        ");return {vorlaneOutcome:'value',value:JSON.stringify(v===undefined?null:v)};}"
        "catch(e){return {vorlaneOutcome:'thrown',error:String(e)};}})()";
    QPointer<QWebEnginePage> page(engine_->page.get());
    engine_->page->runJavaScript(QString::fromStdString(script), QWebEngineScript::MainWorld,
                                 [page, done = std::move(done)](const QVariant& answer) {
                                     if (done) {
                                         done(page ? resultOf(answer) : WebScriptResult{});
                                     }
                                 });
}

void SealedWebCanvasView::evaluateScript(
    std::string script, std::function<void(std::optional<std::string> valueJson)> done) {
    assertMainThread("WebCanvasView.evaluateScript");
    QPointer<QWebEnginePage> page(engine_->page.get());
    engine_->page->runJavaScript(
        QString::fromStdString(script), QWebEngineScript::MainWorld,
        [page, done = std::move(done)](const QVariant& answer) {
            if (!done) {
                return;
            }
            // The engine hands back no value for a script that threw or ended undefined.
            if (!page || !answer.isValid()) {
                done(std::nullopt);
                return;
            }
            const QJsonValue value = QJsonValue::fromVariant(answer);
            const QByteArray wrapped =
                QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
            // "[...]" around the one value.
            done(wrapped.mid(1, wrapped.size() - 2).toStdString());
        });
}

void SealedWebCanvasView::inspect(std::string expression,
                                  std::function<void(WebScriptResult)> done) {
    assertMainThread("WebCanvasView.inspect");
    const std::string script =
        "(function(){try{var v=(" + expression +
        ");return {vorlaneOutcome:'value',value:JSON.stringify(v===undefined?null:v)};}"
        "catch(e){return {vorlaneOutcome:'thrown',error:String(e)};}})()";
    QPointer<QWebEnginePage> page(engine_->page.get());
    engine_->page->runJavaScript(QString::fromStdString(script), QWebEngineScript::ApplicationWorld,
                                 [page, done = std::move(done)](const QVariant& answer) {
                                     if (done) {
                                         done(page ? resultOf(answer) : WebScriptResult{});
                                     }
                                 });
}

void SealedWebCanvasView::callFunction(std::string name, std::string argumentsJson,
                                       std::function<void(WebScriptResult)> done) {
    assertMainThread("WebCanvasView.callFunction");
    const auto arguments = argumentsLiteral(argumentsJson);
    if (!arguments) {
        if (done) {
            WebScriptResult refused;
            refused.error = "the arguments are no JSON array";
            done(refused);
        }
        return;
    }
    QPointer<QWebEnginePage> page(engine_->page.get());
    engine_->page->runJavaScript(QString::fromStdString(callScript(name, *arguments)),
                                 QWebEngineScript::MainWorld,
                                 [page, done = std::move(done)](const QVariant& answer) {
                                     if (done) {
                                         done(page ? resultOf(answer) : WebScriptResult{});
                                     }
                                 });
}

void SealedWebCanvasView::setFramesHeld(bool held) {
    assertMainThread("WebCanvasView.setFramesHeld");
    Engine& engine = *engine_;
    if (!engine.widget || engine.widget->isHidden() == held) {
        return;
    }
    engine.widget->setVisible(!held);
}

void SealedWebCanvasView::setCanvasSize(Size size, double scale) {
    assertMainThread("WebCanvasView.setCanvasSize");
    Engine& engine = *engine_;
    // The page keeps its size in CSS pixels (points) and paints at the screen's density: the
    // widget is that many pixels and the page zoomed by it (within the engine's zoom band).
    engine.density = clampToBand(scale, 0.25, 5.0);
    const int width =
        std::max(1, int(std::lround(clampToBand(size.width, 0.0, 16384.0) * engine.density)));
    const int height =
        std::max(1, int(std::lround(clampToBand(size.height, 0.0, 16384.0) * engine.density)));
    engine.page->setZoomFactor(engine.density);
    engine.widget->resize(width, height);
}

std::shared_ptr<Disposable>
SealedWebCanvasView::observeFrames(std::function<void(const Image&)> handler) {
    assertMainThread("WebCanvasView.observeFrames");
    if (!lastFrame_.isNull()) {
        handler(lastFrame_);
    }
    const auto id = frameHandlers_.add(std::move(handler));
    return makeRegistryToken<WebCanvasView>(weak_from_this(), [id](WebCanvasView& view) {
        static_cast<SealedWebCanvasView&>(view).frameHandlers_.remove(id);
    });
}

void SealedWebCanvasView::setCookie(WebCookie cookie, std::string originURL) {
    assertMainThread("WebCanvasView.setCookie");
    QNetworkCookie stored(QByteArray::fromStdString(cookie.name),
                          QByteArray::fromStdString(cookie.value));
    stored.setDomain(QString::fromStdString(cookie.domain));
    stored.setPath(QString::fromStdString(cookie.path));
    engine_->profile->cookieStore()->setCookie(stored, QUrl(QString::fromStdString(originURL)));
}

const std::vector<WebCookie>& SealedWebCanvasView::cookies() const {
    return engine_->cookies;
}

std::shared_ptr<Disposable>
SealedWebCanvasView::observeCookies(std::function<void(const WebCookie&)> handler) {
    assertMainThread("WebCanvasView.observeCookies");
    const auto id = cookieHandlers_.add(std::move(handler));
    return makeRegistryToken<WebCanvasView>(weak_from_this(), [id](WebCanvasView& view) {
        static_cast<SealedWebCanvasView&>(view).cookieHandlers_.remove(id);
    });
}

const WebCanvasRefusals& SealedWebCanvasView::refusals() const {
    return engine_->refusals;
}

bool SealedWebCanvasView::hasKeyboardFocus() const {
    const QWidget& widget = *engine_->widget;
    if (widget.hasFocus()) {
        return true;
    }
    const auto children = widget.findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [](const QWidget* child) { return child->hasFocus(); });
}

// Paintings that come while a read is queued are read together by it, and a read waits until the
// screen could show a new picture: a page painting faster than the screen shows (a video's
// compositor ticks at the display's rate whatever the video's own) costs one read per shown
// picture. The read always comes after the latest painting, so the last picture is never lost.
void SealedWebCanvasView::queueFrame() {
    Engine& engine = *engine_;
    if (engine.grabbing || engine.grabQueued) {
        return;
    }
    engine.grabQueued = true;
    const auto due = engine.lastGrab + engine.frameInterval;
    const auto now = std::chrono::steady_clock::now();
    const auto wait =
        due > now ? std::chrono::ceil<std::chrono::milliseconds>(due - now).count() : 0;
    QTimer::singleShot(int(wait), engine.widget.get(), [this] {
        engine_->grabQueued = false;
        takeFrame();
    });
}

// The widget paints straight into the picture's own pixels (the kit's 0xAARRGGBB words are the
// toolkit's premultiplied ARGB32 in memory), and the picture is handed on shared: one copy of
// the page's drawing per frame, where a grab, its conversion and a copy into a bitmap made three.
void SealedWebCanvasView::takeFrame() {
    Engine& engine = *engine_;
    QWidget& widget = *engine.widget;
    const double ratio = widget.devicePixelRatioF();
    const int width = int(std::lround(widget.width() * ratio));
    const int height = int(std::lround(widget.height() * ratio));
    if (width <= 0 || height <= 0) {
        return;
    }
    Bitmap bitmap = Bitmap::blank(width, height, ratio * engine.density);
    QImage target(reinterpret_cast<uchar*>(bitmap.pixels.data()), width, height,
                  qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    engine.grabbing = true;
    engine.lastGrab = std::chrono::steady_clock::now();
    widget.render(&target, QPoint(), QRegion(widget.rect()),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    engine.grabbing = false;
    lastFrame_ = Image(std::move(bitmap));
    ++framesPainted_;
    frameHandlers_.callEach(lastFrame_);
}

} // namespace vorlane::platform
