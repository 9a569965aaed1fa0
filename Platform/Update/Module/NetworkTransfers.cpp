// The transfers' thread runs a Qt event loop with the one network manager of its requests; Qt's
// own transfer thread hands every received piece to the thread that owns the reply, so those
// pieces, their reads and their writes to disk all stay here. What the starter hears goes through
// the calls it handed over, on this thread: how far a request came, paced by one timer per
// request, and its outcome. Inside the update network module.
//
// A request costs a bounded amount whatever the server sends: Qt reads at most one piece ahead of
// what was taken from the reply, a piece goes to its file (or, for a small request, to memory)
// before the next is read, and every refusal aborts the reply, which closes its connection.
#include "Platform/Update/NetworkTransfers.h"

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

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform::update {

namespace {

// One request on the transfers' thread.
struct Transfer {
    std::shared_ptr<TransferStart> start;
    QNetworkReply* reply = nullptr;
    // Ours alone: the reply's own connections (to the thread that reads its socket) must stay,
    // or aborting it would no longer reach that thread and close the connection.
    std::vector<QMetaObject::Connection> heard;
    std::vector<std::uint8_t> bytes;        // a request kept in memory
    std::uint64_t received = 0;             // every byte of the body taken from the reply
    std::optional<std::uint64_t> announced; // the Content-Length of the server's head
    // Paces what the starter hears: running while a told arrival is less than an interval old.
    std::unique_ptr<QTimer> pace;
    bool arrivedSinceTold = false;

    const FetchRequest& request() const { return start->request; }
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

TransferEnd failed(UpdateErrorCode code, std::string detail) {
    return TransferEnd{.bytes = {}, .failure = code, .detail = std::move(detail)};
}

TransferEnd tooLong(const Transfer& t) {
    TransferEnd end = failed(t.request().overLimit, t.request().written);
    end.overLimit = true;
    end.received = t.received;
    end.announced = t.announced;
    return end;
}

class QtNetworkTransfers final : public NetworkTransfers {
public:
    explicit QtNetworkTransfers(PortionWords portion) : portion_(portion) {
        context_ = std::make_unique<QObject>();
        context_->moveToThread(&thread_);
        thread_.setObjectName(QStringLiteral("update-fetch"));
        thread_.start();
    }

    ~QtNetworkTransfers() override {
        run([this] { stop(); });
        thread_.wait();
        // Its thread has ended: nothing runs on the context any more.
        context_.reset();
    }

    QtNetworkTransfers(const QtNetworkTransfers&) = delete;
    QtNetworkTransfers& operator=(const QtNetworkTransfers&) = delete;

    void begin(std::shared_ptr<TransferStart> start) override {
        run([this, start = std::move(start)] { beginHere(start); });
    }

    void drop(std::uint64_t id) override {
        run([this, id] { dropHere(id); });
    }

private:
    template <class Work> void run(Work work) {
        QMetaObject::invokeMethod(context_.get(), std::move(work), Qt::QueuedConnection);
    }

    // ---- on the thread

    void beginHere(const std::shared_ptr<TransferStart>& start) {
        if (!manager_) {
            manager_ = std::make_unique<QNetworkAccessManager>();
        }
        auto transfer = std::make_shared<Transfer>();
        transfer->start = start;
        Transfer* t = transfer.get();
        transfers_[start->id] = std::move(transfer);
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
            QUrl::fromEncoded(QByteArray::fromStdString(t->request().url), QUrl::StrictMode));
        // Never followed: a redirect could lead from https to plain http, or away from the
        // loopback address.
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::ManualRedirectPolicy);
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                    QNetworkRequest::AlwaysNetwork);
        networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        t->reply = manager_->get(networkRequest);
        t->reply->setReadBufferSize(static_cast<qint64>(fetchPieceBytes));
        t->heard = {
            QObject::connect(t->reply, &QNetworkReply::readyRead, t->reply,
                             [this, t] { received(*t); }),
            QObject::connect(t->reply, &QNetworkReply::metaDataChanged, t->reply,
                             [this, t] { headersArrived(*t); }),
            QObject::connect(t->reply, &QNetworkReply::finished, t->reply,
                             [this, t] { replyFinished(*t); }),
        };
    }

    // Something came: the starter hears of it now if it heard nothing for an interval, else when
    // the interval is over; the last of a declared length at once.
    void arrived(Transfer& t) {
        t.arrivedSinceTold = true;
        if (!t.pace->isActive()) {
            tell(t);
            t.pace->start();
        } else if (t.received == t.request().limit) {
            tell(t);
        }
    }

    static void tell(Transfer& t) {
        t.arrivedSinceTold = false;
        if (t.start->receiving) {
            t.start->receiving(t.received);
        }
    }

    // A status other than 200 ends the request at once, none of its page read; a declared body
    // longer than allowed is refused before any of it is read.
    void headersArrived(Transfer& t) {
        const int status = statusOf(*t.reply);
        if (status != 0 && status != 200) {
            refuseAnswer(t, status);
            return;
        }
        if (status == 200) {
            const QVariant length = t.reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid()) {
                t.announced = length.toULongLong();
                if (*t.announced > t.request().limit) {
                    end(t, tooLong(t));
                    return;
                }
            }
        }
        arrived(t);
    }

    void refuseAnswer(Transfer& t, int status) {
        const QString reason =
            t.reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        std::string detail = "the update server answered " + std::to_string(status);
        if (!reason.isEmpty()) {
            detail += " " + text(reason);
        }
        end(t, failed(UpdateErrorCode::downloadFailed, detail + " for " + t.request().written));
    }

    // Takes what came, a piece at a time: each piece is counted against the limit before it is
    // kept or written. False when the request ended.
    bool received(Transfer& t) {
        const int status = statusOf(*t.reply);
        if (status != 0 && status != 200) {
            refuseAnswer(t, status);
            return false;
        }
        bool any = false;
        for (;;) {
            const QByteArray piece = t.reply->read(static_cast<qint64>(fetchPieceBytes));
            if (piece.isEmpty()) {
                break;
            }
            any = true;
            t.received += static_cast<std::uint64_t>(piece.size());
            if (t.received > t.request().limit) {
                end(t, tooLong(t));
                return false;
            }
            if (t.start->file.is_open()) {
                t.start->file.write(piece.constData(), piece.size());
                if (!t.start->file) {
                    end(t, failed(UpdateErrorCode::downloadFailed,
                                  "it could not be written to " +
                                      t.request().saveAs.filename().string()));
                    return false;
                }
            } else {
                t.bytes.insert(t.bytes.end(), piece.begin(), piece.end());
            }
        }
        if (any) {
            arrived(t);
        }
        return true;
    }

    void replyFinished(Transfer& t) {
        if (!received(t)) {
            return;
        }
        const FetchRequest& request = t.request();
        const int status = statusOf(*t.reply);
        const bool answered = status == 200;
        const bool broken = t.reply->error() != QNetworkReply::NoError || !answered;
        const bool cutShort = request.exactLength && t.received != request.limit;
        if (broken || cutShort) {
            // An answer begun and not ended says how far it came; a closed connection after a
            // short body is the server's doing, whatever Qt calls it.
            std::string why =
                broken ? networkFailure(t.reply->error(), request.written, t.reply->errorString())
                       : "the update server closed the connection";
            std::string detail;
            if (request.reportsProgress && answered) {
                detail = "the download stopped after " + portion_(t.received, request.limit) +
                         "; " + why;
            } else if (answered && cutShort) {
                detail = "only " + std::to_string(t.received) + " of " +
                         std::to_string(request.limit) + " bytes came from " + request.written +
                         "; " + why;
            } else {
                detail = std::move(why);
            }
            end(t, failed(UpdateErrorCode::downloadFailed, detail));
            return;
        }
        if (t.start->file.is_open()) {
            t.start->file.close();
            if (!t.start->file) {
                end(t, failed(UpdateErrorCode::downloadFailed,
                              "it could not be written to " + request.saveAs.filename().string()));
                return;
            }
        }
        if (t.arrivedSinceTold) {
            tell(t);
        }
        end(t, TransferEnd{.bytes = std::move(t.bytes), .failure = std::nullopt, .detail = {}});
    }

    // Hands the outcome to the starter, once; the reply goes with the request.
    void end(Transfer& t, TransferEnd outcome) {
        const std::shared_ptr<TransferStart> start = t.start;
        dropHere(start->id);
        if (start->ended) {
            start->ended(std::move(outcome));
        }
    }

    void dropHere(std::uint64_t id) {
        const auto found = transfers_.find(id);
        if (found == transfers_.end()) {
            return;
        }
        const std::shared_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        if (transfer->reply) {
            for (const auto& connection : transfer->heard) {
                QObject::disconnect(connection);
            }
            transfer->reply->abort();
            transfer->reply->deleteLater();
            transfer->reply = nullptr;
        }
        transfer->pace.reset();
    }

    // The last work of the thread: every request and the manager go, then its loop ends.
    void stop() {
        while (!transfers_.empty()) {
            dropHere(transfers_.begin()->first);
        }
        manager_.reset();
        QThread::currentThread()->quit();
    }

    PortionWords portion_;
    QThread thread_;
    std::unique_ptr<QObject> context_; // lives on the thread: work handed to it runs there
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::map<std::uint64_t, std::shared_ptr<Transfer>> transfers_;
};

} // namespace

} // namespace vorlane::platform::update

extern "C" __attribute__((visibility("default"))) vorlane::platform::update::NetworkTransfers*
vorlane_update_network_transfers(vorlane::platform::update::PortionWords portion) {
    return new vorlane::platform::update::QtNetworkTransfers(portion);
}
