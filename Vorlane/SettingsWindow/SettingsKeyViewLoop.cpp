#include "Vorlane/SettingsWindow/SettingsKeyViewLoop.h"

#include "Platform/Scheduling/MainThread.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vorlane {

struct SettingsKeyViewLoop::Links {
    struct Link {
        QPointer<QWidget> from;
        QPointer<QWidget> to;
        // Made by `recalculate`, so the next recalculation replaces it.
        bool content = false;
    };
    std::vector<Link> links;

    void prune() {
        links.erase(std::remove_if(links.begin(), links.end(),
                                   [](const Link& link) { return !link.from || !link.to; }),
                    links.end());
    }
    void set(QWidget& from, QWidget& to, bool content) {
        prune();
        for (auto& link : links) {
            if (link.from == &from) {
                link.to = &to;
                link.content = content;
                return;
            }
        }
        links.push_back({&from, &to, content});
    }
    QWidget* next(const QWidget& from) const {
        for (const auto& link : links) {
            if (link.from == &from && link.to) {
                return link.to;
            }
        }
        return nullptr;
    }
    QWidget* previous(const QWidget& to) const {
        for (const auto& link : links) {
            if (link.to == &to && link.from) {
                return link.from;
            }
        }
        return nullptr;
    }
};

namespace {

bool takesKeyboard(const QWidget& view) {
    return (view.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && view.isEnabled() &&
           view.isVisibleTo(view.window());
}

} // namespace

SettingsKeyViewLoop::SettingsKeyViewLoop() : links_(std::make_unique<Links>()) {}

SettingsKeyViewLoop::~SettingsKeyViewLoop() = default;

void SettingsKeyViewLoop::link(QWidget& from, QWidget& to) {
    platform::assertMainThread("SettingsKeyViewLoop::link");
    links_->set(from, to, false);
}

QWidget* SettingsKeyViewLoop::nextKeyView(const QWidget& from) const {
    return links_->next(from);
}

void SettingsKeyViewLoop::recalculate(QWidget& content) {
    platform::assertMainThread("SettingsKeyViewLoop::recalculate");
    auto& links = links_->links;
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&content](const Links::Link& link) {
                                   return link.content || link.from == &content;
                               }),
                links.end());
    // The toolkit's own order over the whole window, kept to the content's views.
    std::vector<QWidget*> views;
    // The chain is a ring over the window's views; the bound only guards a broken one.
    constexpr int bound = 100000;
    QWidget* view = content.nextInFocusChain();
    for (int walked = 0; view != nullptr && view != &content && walked < bound; ++walked) {
        if (std::find(views.begin(), views.end(), view) != views.end()) {
            break;
        }
        if (content.isAncestorOf(view) && takesKeyboard(*view)) {
            views.push_back(view);
        }
        view = view->nextInFocusChain();
    }
    if (views.empty()) {
        return;
    }
    links_->set(content, *views.front(), true);
    for (std::size_t i = 0; i < views.size(); ++i) {
        links_->set(*views[i], *views[(i + 1) % views.size()], true);
    }
}

QWidget* SettingsKeyViewLoop::target(const QWidget& current, bool forward) const {
    const auto step = [this, forward](const QWidget& from) {
        return forward ? links_->next(from) : links_->previous(from);
    };
    QWidget* candidate = step(current);
    std::vector<const QWidget*> seen{&current};
    while (candidate != nullptr && std::find(seen.begin(), seen.end(), candidate) == seen.end()) {
        if (takesKeyboard(*candidate)) {
            return candidate;
        }
        seen.push_back(candidate);
        candidate = step(*candidate);
    }
    return nullptr;
}

std::vector<QWidget*> keyViewChain(const SettingsKeyViewLoop& loop, const QWidget& start,
                                   std::size_t limit) {
    std::vector<QWidget*> chain;
    QWidget* view = loop.nextKeyView(start);
    while (view != nullptr && chain.size() < limit &&
           std::find(chain.begin(), chain.end(), view) == chain.end()) {
        chain.push_back(view);
        view = loop.nextKeyView(*view);
    }
    return chain;
}

} // namespace vorlane
