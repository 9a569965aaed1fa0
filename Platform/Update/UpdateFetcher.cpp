// The fetcher's thread runs a Qt event loop with the one network manager of its requests; Qt's
// own transfer thread hands every received piece to the thread that owns the reply, so those
// pieces, their reads and their writes to disk all stay here. What the starter hears crosses to
// its executor as posted work: how far a request came, paced by one timer per request, and its
// outcome. Both sides share a request's delivery: the starter's side alone reads or changes its
// callbacks, and once it ended (delivered or cancelled) nothing posted for it runs them.
#include "Platform/Update/UpdateFetcher.h"

#include "Platform/Text/NumberText.h"

#include <QByteArray>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform::update {

// The starter's side of one request; touched on the executor's thread only.
struct FetchDelivery {
    bool ended = false;
    std::function<void(std::uint64_t)> receiving;
    std::function<void(FetchResult)> done;
};

namespace {

// One request on the fetcher's thread.
struct Transfer {
    std::uint64_t id = 0;
    FetchRequest request;
    Executor* executor = nullptr;
    std::shared_ptr<FetchDelivery> delivery;
    std::ofstream file;
    QNetworkReply* reply = nullptr;
    std::vector<std::uint8_t> bytes;
    // Paces what the starter hears: running while a told arrival is less than an interval old.
    std::unique_ptr<QTimer> pace;
    bool arrivedSinceTold = false;
};

std::string text(const QString& value) {
    return value.toStdString();
}

// Why a request ended before its bytes were whole, in words: what the network said, for the
// address as it was written.
std::string networkFailure(QNetworkReply::NetworkError error, const std::string& written,
                           const QString& qtText) {
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
        return "the update server closed the connection";
    case QNetworkReply::ConnectionRefusedError:
        return "the update server at " + written + " refused the connection";
    case QNetworkReply::HostNotFoundError:
        return "the update server of " + written + " was not found";
    case QNetworkReply::TimeoutError:
        return "the connection to the update server timed out";
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return "the network connection was lost";
    case QNetworkReply::SslHandshakeFailedError:
        return "the secure connection to the update server of " + written + " failed";
    default:
        return "the network said \"" + text(qtText) + "\" for " + written;
    }
}

int statusOf(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// Runs on the starter's executor: hands the delivery's callback what it is told, unless the
// request ended there first. The callback is taken out before it runs, since what it does may
// end the request (and clear the delivery) meanwhile.
void tellReceiving(const std::shared_ptr<FetchDelivery>& delivery, std::uint64_t bytes) {
    if (delivery->ended || !delivery->receiving) {
        return;
    }
    auto receiving = delivery->receiving;
    receiving(bytes);
}

void tellDone(const std::shared_ptr<FetchDelivery>& delivery, FetchResult& result) {
    if (delivery->ended) {
        return;
    }
    delivery->ended = true;
    auto done = std::move(delivery->done);
    delivery->receiving = {};
    delivery->done = {};
    if (done) {
        done(std::move(result));
    }
}

} // namespace

// The thread and what lives on it. The manager and the transfers are touched on the thread only.
struct FetchThreadState {
    QThread thread;
    std::unique_ptr<QObject> context; // lives on the thread: work handed to it runs there
    std::unique_ptr<QNetworkAccessManager> manager;
    std::map<std::uint64_t, std::shared_ptr<Transfer>> transfers;

    template <class Work> void run(Work work) {
        QMetaObject::invokeMethod(context.get(), std::move(work), Qt::QueuedConnection);
    }

    // ---- on the thread

    void begin(const std::shared_ptr<Transfer>& transfer) {
        if (!manager) {
            manager = std::make_unique<QNetworkAccessManager>();
        }
        Transfer* t = transfer.get();
        transfers[t->id] = transfer;
        t->pace = std::make_unique<QTimer>();
        t->pace->setSingleShot(true);
        t->pace->setInterval(
            std::chrono::duration_cast<std::chrono::milliseconds>(fetchProgressInterval));
        QObject::connect(t->pace.get(), &QTimer::timeout, t->pace.get(), [this, t] {
            if (t->arrivedSinceTold) {
                tell(*t);
                t->pace->start();
            }
        });
        QNetworkRequest networkRequest(
            QUrl::fromEncoded(QByteArray::fromStdString(t->request.url), QUrl::StrictMode));
        // Never followed: a redirect could lead from https to plain http, or away from the
        // loopback address.
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::ManualRedirectPolicy);
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                    QNetworkRequest::AlwaysNetwork);
        networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        t->reply = manager->get(networkRequest);
        QObject::connect(t->reply, &QNetworkReply::readyRead, t->reply,
                         [this, t] { received(*t); });
        QObject::connect(t->reply, &QNetworkReply::metaDataChanged, t->reply,
                         [this, t] { headersArrived(*t); });
        QObject::connect(t->reply, &QNetworkReply::finished, t->reply,
                         [this, t] { replyFinished(*t); });
    }

    // Something came: the starter hears of it now if it heard nothing for an interval, else when
    // the interval is over; the last of a declared length at once.
    void arrived(Transfer& t) {
        t.arrivedSinceTold = true;
        if (!t.pace->isActive()) {
            tell(t);
            t.pace->start();
        } else if (t.bytes.size() == t.request.limit) {
            tell(t);
        }
    }

    void tell(Transfer& t) {
        t.arrivedSinceTold = false;
        t.executor->post(
            [delivery = t.delivery, bytes = static_cast<std::uint64_t>(t.bytes.size())] {
                tellReceiving(delivery, bytes);
            });
    }

    // A status other than 200 is answered when the request finishes; a declared body longer
    // than allowed is refused before any of it is read.
    void headersArrived(Transfer& t) {
        const int status = statusOf(*t.reply);
        if (status == 200) {
            const QVariant length = t.reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toULongLong() > t.request.limit) {
                end(t, UpdateError::make(t.request.overLimit, t.request.written));
                return;
            }
        }
        arrived(t);
    }

    // False when the request ended.
    bool received(Transfer& t) {
        const int status = statusOf(*t.reply);
        if (status != 0 && status != 200) {
            t.reply->readAll(); // an error page: answered when the request finishes
            arrived(t);
            return true;
        }
        const QByteArray piece = t.reply->readAll();
        if (piece.isEmpty()) {
            return true;
        }
        if (t.bytes.size() + static_cast<std::size_t>(piece.size()) > t.request.limit) {
            end(t, UpdateError::make(t.request.overLimit, t.request.written));
            return false;
        }
        t.bytes.insert(t.bytes.end(), piece.begin(), piece.end());
        if (t.file.is_open()) {
            t.file.write(piece.constData(), piece.size());
        }
        arrived(t);
        return true;
    }

    void replyFinished(Transfer& t) {
        if (!received(t)) {
            return;
        }
        const int status = statusOf(*t.reply);
        const bool answered = status == 200;
        if (status != 0 && !answered) {
            const QString reason =
                t.reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            std::string detail = "the update server answered " + std::to_string(status);
            if (!reason.isEmpty()) {
                detail += " " + text(reason);
            }
            end(t, UpdateError::make(UpdateErrorCode::downloadFailed,
                                     detail + " for " + t.request.written));
            return;
        }
        const bool broken = t.reply->error() != QNetworkReply::NoError || !answered;
        const bool cutShort = t.request.exactLength && t.bytes.size() != t.request.limit;
        if (broken || cutShort) {
            // An answer begun and not ended says how far it came; a closed connection after a
            // short body is the server's doing, whatever Qt calls it.
            std::string why =
                broken ? networkFailure(t.reply->error(), t.request.written, t.reply->errorString())
                       : "the update server closed the connection";
            std::string detail;
            if (t.request.reportsProgress && answered) {
                detail = "the download stopped after " +
                         portionOf(t.bytes.size(), t.request.limit) + "; " + why;
            } else if (answered && cutShort) {
                detail = "only " + std::to_string(t.bytes.size()) + " of " +
                         std::to_string(t.request.limit) + " bytes came from " + t.request.written +
                         "; " + why;
            } else {
                detail = std::move(why);
            }
            end(t, UpdateError::make(UpdateErrorCode::downloadFailed, detail));
            return;
        }
        if (t.file.is_open()) {
            t.file.close();
            if (!t.file) {
                end(t, UpdateError::make(UpdateErrorCode::downloadFailed,
                                         t.request.saveAs.filename().string()));
                return;
            }
        }
        if (t.arrivedSinceTold) {
            tell(t);
        }
        end(t, std::move(t.bytes));
    }

    // Hands the outcome to the starter, once; the reply goes with the request.
    void end(Transfer& t, FetchResult result) {
        auto shared = std::make_shared<FetchResult>(std::move(result));
        t.executor->post([delivery = t.delivery, shared] { tellDone(delivery, *shared); });
        drop(t.id);
    }

    void drop(std::uint64_t id) {
        const auto found = transfers.find(id);
        if (found == transfers.end()) {
            return;
        }
        const std::shared_ptr<Transfer> transfer = std::move(found->second);
        transfers.erase(found);
        if (transfer->reply) {
            QObject::disconnect(transfer->reply, nullptr, nullptr, nullptr);
            transfer->reply->abort();
            transfer->reply->deleteLater();
            transfer->reply = nullptr;
        }
        transfer->pace.reset();
    }

    // The last work of the thread: every request and the manager go, then its loop ends.
    void stop() {
        while (!transfers.empty()) {
            drop(transfers.begin()->first);
        }
        manager.reset();
        QThread::currentThread()->quit();
    }
};

std::string portionOf(std::uint64_t bytes, std::uint64_t whole) {
    const auto megabytes = [](std::uint64_t count) {
        return formatFixed(static_cast<double>(count) / 1'000'000.0, 1);
    };
    return megabytes(bytes) + " of " + megabytes(whole) + " MB";
}

FetchHandle::FetchHandle(FetchHandle&& other) noexcept
    : delivery_(std::move(other.delivery_)), thread_(std::move(other.thread_)), id_(other.id_) {}

FetchHandle& FetchHandle::operator=(FetchHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        delivery_ = std::move(other.delivery_);
        thread_ = std::move(other.thread_);
        id_ = other.id_;
    }
    return *this;
}

FetchHandle::~FetchHandle() {
    cancel();
}

void FetchHandle::cancel() {
    const auto delivery = std::move(delivery_);
    delivery_.reset();
    if (!delivery || delivery->ended) {
        return;
    }
    delivery->ended = true;
    delivery->receiving = {};
    delivery->done = {};
    if (const auto thread = thread_.lock()) {
        thread->run([state = thread.get(), id = id_] { state->drop(id); });
    }
}

UpdateFetcher::UpdateFetcher() = default;

UpdateFetcher::~UpdateFetcher() {
    if (!thread_) {
        return;
    }
    thread_->run([state = thread_.get()] { state->stop(); });
    thread_->thread.wait();
    // Its thread has ended: nothing runs on the context any more.
    thread_->context.reset();
}

FetchHandle UpdateFetcher::start(FetchRequest request, Executor& executor,
                                 std::function<void(std::uint64_t)> receiving,
                                 std::function<void(FetchResult)> done) {
    if (!thread_) {
        thread_ = std::make_shared<FetchThreadState>();
        thread_->context = std::make_unique<QObject>();
        thread_->context->moveToThread(&thread_->thread);
        thread_->thread.setObjectName(QStringLiteral("update-fetch"));
        thread_->thread.start();
    }
    FetchHandle handle;
    handle.delivery_ = std::make_shared<FetchDelivery>();
    handle.delivery_->receiving = std::move(receiving);
    handle.delivery_->done = std::move(done);
    handle.thread_ = thread_;
    handle.id_ = nextId_++;

    auto transfer = std::make_shared<Transfer>();
    transfer->id = handle.id_;
    transfer->request = std::move(request);
    transfer->executor = &executor;
    transfer->delivery = handle.delivery_;
    if (!transfer->request.saveAs.empty()) {
        transfer->file.open(transfer->request.saveAs, std::ios::binary | std::ios::trunc);
        if (!transfer->file) {
            auto failure = std::make_shared<FetchResult>(UpdateError::make(
                UpdateErrorCode::downloadFailed, transfer->request.saveAs.filename().string()));
            executor.post([delivery = handle.delivery_, failure] { tellDone(delivery, *failure); });
            return handle;
        }
    }
    thread_->run([state = thread_.get(), transfer] { state->begin(transfer); });
    return handle;
}

} // namespace vorlane::platform::update
