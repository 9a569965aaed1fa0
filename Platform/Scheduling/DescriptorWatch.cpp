// The descriptor watch over Qt's event dispatcher.
#include "Platform/Scheduling/DescriptorWatch.h"

#include "Platform/Scheduling/MainThread.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>

namespace vorlane::platform {
namespace {

class ReadableWatch final : public DescriptorWatch {
public:
    ReadableWatch(int descriptor, QAbstractEventDispatcher& dispatcher,
                  std::function<void()> onReadable, std::function<void()> beforeWait)
        : notifier_(descriptor, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_,
                         [onReadable = std::move(onReadable)] { onReadable(); });
        // The dispatcher outlives this watch as a sender, so the notifier is named as context;
        // without it the dispatcher would go on calling beforeWait after the watch had ended.
        QObject::connect(&dispatcher, &QAbstractEventDispatcher::aboutToBlock, &notifier_,
                         [beforeWait = std::move(beforeWait)] { beforeWait(); });
    }
    // The notifier is the context of both connections: they go with it.
    ~ReadableWatch() override { assertMainThread("ReadableWatch.end"); }

private:
    QSocketNotifier notifier_;
};

// Needs no hook before the wait, unlike the readable watch. A descriptor with room reports itself
// writable again and again, so the watch should be kept only while bytes are left to send;
// otherwise the loop keeps waking for nothing.
class WritableWatch final : public DescriptorWatch {
public:
    WritableWatch(int descriptor, std::function<void()> onWritable)
        : notifier_(descriptor, QSocketNotifier::Write) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_,
                         [onWritable = std::move(onWritable)] { onWritable(); });
    }
    ~WritableWatch() override { assertMainThread("WritableWatch.end"); }

private:
    QSocketNotifier notifier_;
};

} // namespace

std::unique_ptr<DescriptorWatch> watchReadable(int descriptor, std::function<void()> onReadable,
                                               std::function<void()> beforeWait) {
    assertMainThread("watchReadable");
    // Qt answers with the dispatcher of the calling thread, which is null where that thread has
    // none.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // A negative descriptor, such as the -1 of a failed open, also gives null, so callers must
    // test the result before relying on the watch.
    if (descriptor < 0 || dispatcher == nullptr) {
        return nullptr;
    }
    return std::make_unique<ReadableWatch>(descriptor, *dispatcher, std::move(onReadable),
                                           std::move(beforeWait));
}

std::unique_ptr<DescriptorWatch> watchWritable(int descriptor, std::function<void()> onWritable) {
    assertMainThread("watchWritable");
    // The dispatcher is only tested for here, since the notifier finds it through its thread and
    // no signal of the dispatcher itself is connected.
    if (descriptor < 0 || QAbstractEventDispatcher::instance() == nullptr) {
        return nullptr;
    }
    return std::make_unique<WritableWatch>(descriptor, std::move(onWritable));
}

} // namespace vorlane::platform
