#pragma once

#include <QString>

#include <cstdint>

namespace vt {

// How many pixels one load may decode in all: a theme file's pictures, or a form file's pictures
// together with the areas of its buttons. A picture is charged before its pixels are allocated,
// so a small hostile file that declares huge pictures is refused after a bounded amount of work
// and memory, however each picture stays under the per-picture cap.
//
// A load opens a LoadBudget for its file; while it lives, Picture::fromBmp charges every picture
// it decodes to it. The caller names what is being read (setItem) so that the error can say which
// picture or control went over. Budgets do not nest: an inner one is charged alone while it lives,
// and the outer one again afterwards. Without a budget only the per-picture cap applies.
//
// The limit is 64 Mi pixels (256 MB as 32-bit pixels): far beyond any theme or form we make (the
// largest sample theme decodes to well under one Mi pixel), far below what makes a machine swap.
class LoadBudget {
public:
    static constexpr std::int64_t kPixelLimit = std::int64_t {64} * 1024 * 1024;
    // A picture, and a control, may be at most this many pixels on a side.
    static constexpr std::int32_t kMaxSide = 16384;

    // `fileName` names the file in messages ("the theme file \"x.vqs\""). The loaders take the limit
    // from their caller, kPixelLimit unless lowered (tests lower it to show the bound with small pictures).
    LoadBudget(QString fileName, std::int64_t limit);
    ~LoadBudget();
    LoadBudget(const LoadBudget&) = delete;
    LoadBudget& operator=(const LoadBudget&) = delete;

    // What is read now, for messages: "picture 9", "control \"cmd_ok\"".
    void setItem(const QString& item) { m_item = item; }
    // Adds width x height pixels, or raises RuntimeError(OutOfMemory) naming the file, the item
    // and the limit when the total would pass it. Negative sizes count as 0.
    void charge(std::int64_t width, std::int64_t height);
    std::int64_t used() const { return m_used; }

    // The budget of the load in progress, or nullptr.
    static LoadBudget* current();

private:
    QString m_fileName;
    QString m_item;
    std::int64_t m_limit;
    std::int64_t m_used = 0;
    LoadBudget* m_outer;
};

} // namespace vt
