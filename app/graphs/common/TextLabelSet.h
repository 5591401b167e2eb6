// The free text labels a user adds to a graph window ("Add Text Label"):
// created over the window's drawing surface, moved and edited in place by
// the label drag controller, and changed through their right-button menu
// (Edit, Font, Color, Delete). The window draws them into its pictures and
// prints with DrawOnOutput, so what the user placed is what gets saved.
#pragma once

#include "graphs/common/TMyLabel.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

namespace graphs {

// The right-button menu of a free text label ("Edit", "Font", "Color",
// "Delete"): runs the action the user picks, nothing when the menu is left.
struct TextLabelMenuActions {
    std::function<void()> edit, font, color, remove;
};
void ShowTextLabelMenu(QWidget* parent, QPoint globalPos, const TextLabelMenuActions& actions);
// Opens in-place editing of a label lying on `host`, the way a double click
// on the label opens it.
void OpenTextLabelEditor(QWidget* host, TMyLabel* label);
// The font dialog (name, size and style change; the colour stays) and the
// colour dialog for a label: true when the user chose.
bool ChooseTextLabelFont(TMyLabel* label);
bool ChooseTextLabelColor(TMyLabel* label);

class TextLabelSet {
  public:
    // `host` is the surface the labels lie on; the window registers it with
    // the label drag controller before adding labels.
    explicit TextLabelSet(QWidget* host) : host_(host) {}
    ~TextLabelSet();
    TextLabelSet(const TextLabelSet&) = delete;
    TextLabelSet& operator=(const TextLabelSet&) = delete;

    static QString NewText() { return QStringLiteral("Enter text and then drag to position"); }
    static QString Hint() {
        return QStringLiteral("Right click added text labels to edit, change font/color, or delete");
    }

    // A new label at `at` (host coordinates), opened for editing at once.
    TMyLabel* Add(const QFont& font, const QColor& colour, QPoint at);
    void Delete(TMyLabel* label);
    void Clear();
    // The topmost label under a host point, or null.
    TMyLabel* At(QPoint p) const;
    // The right-button menu of a label at a global point.
    void Popup(TMyLabel* label, QPoint globalPos);
    void Edit(TMyLabel* label);
    void ChooseFont(TMyLabel* label);
    void ChooseColor(TMyLabel* label);
    // Moves every label (the surface scrolled under them).
    void MoveAll(int dx, int dy);
    // Draws the labels on an output canvas: `origin` is subtracted from
    // their host positions; black and white draws them in `foreground`.
    void DrawOnOutput(QPainter& painter, bool blackAndWhite, const QColor& foreground, QPoint origin) const;

    const std::vector<std::unique_ptr<TMyLabel>>& Labels() const { return labels_; }
    bool Empty() const { return labels_.empty(); }

    // Told after a label was added, deleted or changed.
    std::function<void()> Changed;

  private:
    void changed() const;

    QWidget* host_;
    std::vector<std::unique_ptr<TMyLabel>> labels_;
};

} // namespace graphs
