// The free text labels a user adds to a data graph window ("Add Text
// Label"): created with a prompt text and opened for editing in place,
// dragged by the shared label controller, and edited, re-styled or deleted
// from their pop-up menu (a right click).
#pragma once

#include "graphs/common/TMyLabel.h"

#include <QFont>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

namespace graphs {

class FreeTextLabels {
  public:
    // `host` is the surface the labels lie on; it must be registered with
    // the label controller.
    explicit FreeTextLabels(QWidget* host) : host_(host) {}
    ~FreeTextLabels();

    static const char* const kHint;

    // A new label at (3, top) with the prompt text, opened for editing.
    TMyLabel* Add(const QFont& font, const QColor& colour, int top);
    TMyLabel* At(QPoint p) const;
    // The pop-up menu of a label: Edit, Font, Color, Delete. `changed` runs
    // after any change.
    void PopupMenu(TMyLabel* label, QPoint global, const std::function<void()>& changed);
    void Remove(TMyLabel* label);
    void Clear();
    bool Empty() const { return labels_.empty(); }
    std::size_t Size() const { return labels_.size(); }
    TMyLabel* Label(std::size_t i) const { return labels_[i].get(); }
    // New fonts: every label takes the font's name, size and style; its
    // colour becomes `colour` only when the background changed.
    void SetFonts(const QFont& font, const QColor& colour, bool backgroundChanged);
    // Draws the labels on an output canvas.
    void Paint(QPainter& painter) const;
    void StartEdit(TMyLabel* label) { StartEditOn(host_, label); }

    // What a label's pop-up menu did.
    enum class MenuResult { Nothing, Edited, Changed, Delete };
    // The pop-up menu of a free label lying on `host`: Edit opens it in
    // place, Font and Color change it; Delete is left to the label's owner.
    static MenuResult RunLabelMenu(QWidget* host, TMyLabel* label, QPoint global);
    // Opens a label lying on `host` for editing in place.
    static void StartEditOn(QWidget* host, TMyLabel* label);

  private:
    QWidget* host_;
    std::vector<std::unique_ptr<TMyLabel>> labels_;
};

} // namespace graphs
