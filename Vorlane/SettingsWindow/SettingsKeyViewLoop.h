// The settings window's own keyboard traversal: explicit links from each view to the view Tab
// moves to next. The pages' views form one loop, reached from the content view, in the order the
// toolkit tabs through them; other views (the step header's two buttons) may be linked into loops
// of their own, which the pages' loop never enters. A view without a link is left to the toolkit.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

class QWidget;

namespace vorlane {

class SettingsKeyViewLoop {
public:
    SettingsKeyViewLoop();
    ~SettingsKeyViewLoop();
    SettingsKeyViewLoop(const SettingsKeyViewLoop&) = delete;
    SettingsKeyViewLoop& operator=(const SettingsKeyViewLoop&) = delete;

    // Tab from `from` goes to `to` (replacing any link of `from`); a link to or from a view that
    // is gone counts as none.
    void link(QWidget& from, QWidget& to);
    QWidget* nextKeyView(const QWidget& from) const;

    // Drops the links of the content's loop and links again: `content` to the first view inside
    // it that takes the keyboard by Tab (enabled, shown within its window), each such view to the
    // next in the toolkit's order, the last back to the first. Links of views outside `content`
    // stay. Without such a view the content links to nothing.
    void recalculate(QWidget& content);

    // Where Tab (or Shift-Tab, `forward` false) from `current` lands: the next (or previous)
    // linked view that can take the keyboard now, skipping those that cannot; null when
    // `current` has no link or none of its loop can.
    QWidget* target(const QWidget& current, bool forward) const;

private:
    struct Links;
    std::unique_ptr<Links> links_;
};

// The chain from `start`'s link on: each linked view in turn, ending at a view without a link,
// at a view already in the list, or once the list holds `limit` views. `start` itself is not in
// the list unless the chain comes back to it.
std::vector<QWidget*> keyViewChain(const SettingsKeyViewLoop& loop, const QWidget& start,
                                   std::size_t limit = 200);

} // namespace vorlane
