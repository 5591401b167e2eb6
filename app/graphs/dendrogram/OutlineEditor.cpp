/*
 * Lets the user draw, recolour, reweight and delete outlines around blocks of heat map cells, and
 * paints them. The constructor builds a pop-up menu whose commands work on the window's outline
 * list, on the preferences in the options, or on the outline found under the last clicked cell.
 * Drawing goes through a small state machine: the menu command arms it, Press starts a band,
 * MoveTo stretches it, and Release stores it or Cancel drops it. The list is reached through a
 * pointer that may be null, and the window is told of changes through optional callbacks.
 */
#include "graphs/dendrogram/OutlineEditor.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace graphs {

OutlineEditor::OutlineEditor(TDendrogramOptions& options, QWidget* owner)
    : QObject(owner), options_(options), owner_(owner) {
    menu_ = new QMenu(owner);
    // Looks the record up by index at each use instead of keeping a pointer, because push_back and
    // erase on the list can move the records. It gives null when there is no list or the index no
    // longer fits it, so handlers test the result.
    const auto selected = [this]() -> OutlineRecord* {
        if (!Outlines || selected_ < 0 || selected_ >= static_cast<int>(Outlines->size()))
            return nullptr;
        return &(*Outlines)[static_cast<std::size_t>(selected_)];
    };
    // The commands of the selected outline need one under the mouse; those
    // of all outlines need any.
    const auto anySelected = [this] { return selected_ >= 0; };
    const auto anyOutline = [this] { return Outlines && !Outlines->empty(); };
    const auto command = [](const char* name, const char* text, std::function<void()> handler,
                            std::function<bool()> enabled = {}) {
        tavrel::app::Command c;
        c.name = name;
        c.text = text;
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        return c;
    };
    // The first item shows the cell's names (set as the menu pops up); it
    // runs nothing.
    QAction* names = menu_->addAction(QString());
    names->setObjectName(QStringLiteral("CellNames"));
    names->setEnabled(false);
    // The names item is entered as a command as well, with an empty handler and an enabled test
    // that answers false, so it stays a plain caption. PopUp finds it by this name to set its
    // text.
    commands_.table().add(command(
        "CellNames", "", [] {}, [] { return false; }));
    commands_.bind(names, "CellNames", this);
    commands_.add(menu_,
                  command("OutlineHelp", "Help", [] { help::HelpService::show(help::DendrogramOutline); }),
                  this);
    commands_.add(menu_,
                  command("StartOutline", "Start Drawing Outline",
                          [this] {
                              // Arming alone draws nothing: the band starts with the next Press,
                              // and ArmedChanged lets the window show the mode meanwhile.
                              armed_ = true;
                              if (ArmedChanged)
                                  ArmedChanged(true);
                          }),
                  this);
    commands_.add(menu_,
                  command("OutlineWhole", "Outline Entire Row Or Column",
                          [this] {
                              if (OutlineWhole)
                                  OutlineWhole();
                              changed();
                          }),
                  this);
    commands_.add(menu_,
                  command("OutlineColorPreference", "Change Outline Color Preference",
                          [this] {
                              TColor c = static_cast<TColor>(options_.BoxDrawColor);
                              // The preference is read when a band is stored in Release, so
                              // existing outlines keep their colour and no repaint is asked for.
                              if (chooseColour(c))
                                  options_.BoxDrawColor = static_cast<std::int32_t>(c);
                          }),
                  this);
    commands_.add(menu_,
                  command(
                      "SelectedOutlineColor", "Change Selected Outline Color",
                      [this, selected] {
                          // The colour is edited in place in the record; a cancelled dialog leaves
                          // it as it was and skips the repaint.
                          if (OutlineRecord* o = selected(); o && chooseColour(o->Color))
                              changed();
                      },
                      anySelected),
                  this);
    commands_.add(menu_,
                  command(
                      "AllOutlineColors", "Change All Outline Colors",
                      [this] {
                          if (!Outlines || Outlines->empty())
                              return;
                          // The dialog opens once, on the preferred colour, and its answer goes to
                          // the whole list and becomes the preference, so outlines drawn later
                          // match.
                          TColor c = static_cast<TColor>(options_.BoxDrawColor);
                          if (!chooseColour(c))
                              return;
                          for (OutlineRecord& o : *Outlines)
                              o.Color = c;
                          options_.BoxDrawColor = static_cast<std::int32_t>(c);
                          changed();
                      },
                      anyOutline),
                  this);
    // The kind picks what a weight command changes: 0 the preference, 1 the selected outline, 2
    // the whole list together with the preference.
    const struct {
        const char* name;
        const char* caption;
        int kind;
        std::function<bool()> enabled;
    } weights[] = {{"OutlineWeightPreference", "Change Outline Weight Preference", 0, {}},
                   {"SelectedOutlineWeight", "Change Selected Outline Weight", 1, anySelected},
                   {"AllOutlineWeights", "Change All Outline Weights", 2, anyOutline}};
    for (const auto& w : weights) {
        QMenu* sub = commands_.addSubmenu(menu_, command(w.name, w.caption, {}, w.enabled));
        for (int weight = 1; weight <= 9; ++weight) {
            // The digit makes the command name unique within the table: weight 3 of the preference
            // submenu is "OutlineWeightPreference3".
            const std::string name = w.name + std::to_string(weight);
            const std::string text = std::to_string(weight);
            const int kind = w.kind;
            tavrel::app::Command c = command(name.c_str(), text.c_str(), [this, kind, weight, selected] {
                if (kind == 0) {
                    options_.WeightBoxes = static_cast<std::int16_t>(weight);
                } else if (kind == 1) {
                    if (OutlineRecord* o = selected())
                        o->Weight = weight;
                } else if (Outlines && !Outlines->empty()) {
                    for (OutlineRecord& o : *Outlines)
                        o.Weight = weight;
                    options_.WeightBoxes = static_cast<std::int16_t>(weight);
                }
                changed();
            });
            c.checkable = true;
            if (kind == 0)
                c.checked = [this, weight] { return weight == options_.WeightBoxes; };
            else if (kind == 1)
                c.checked = [this, weight, selected] {
                    // With nothing selected, no weight is ticked.
                    const OutlineRecord* o = selected();
                    return o && o->Weight == weight;
                };
            commands_.add(sub, std::move(c), this);
        }
    }
    commands_.add(menu_,
                  command(
                      "DeleteSelectedOutline", "Delete Selected Outline",
                      [this, selected] {
                          if (!selected())
                              return;
                          Outlines->erase(Outlines->begin() + selected_);
                          // After the erase the old index would point at the following outline or
                          // past the end, so the selection is dropped.
                          selected_ = -1;
                          changed();
                      },
                      anySelected),
                  this);
    commands_.add(menu_,
                  command(
                      "DeleteAllOutlines", "Delete All Outlines",
                      [this] {
                          if (Outlines)
                              Outlines->clear();
                          selected_ = -1;
                          changed();
                      },
                      anyOutline),
                  this);
}

QAction* OutlineEditor::action(const QString& name) const {
    return commands_.action(name);
}

void OutlineEditor::changed() {
    if (Repaint)
        Repaint();
}

// The colour is written back only when the dialog is accepted, so callers can pass a field of a
// live record directly.
bool OutlineEditor::chooseColour(TColor& colour) {
    QColor c = toQColor(colour);
    if (!platform::ui().chooseColor(c))
        return false;
    colour = fromQColor(c);
    return true;
}

void OutlineEditor::Reset() {
    armed_ = drawing_ = false;
    selected_ = -1;
    lastCell_ = QPoint(-1, -1);
}

// Order matters: Cancel ends a band or armed state first, then the selection is found, and refresh
// comes last because the enabled and checked tests read that selection.
void OutlineEditor::aboutToPopUp() {
    Cancel();
    // The last outline over the cell in list order is the one selected.
    selected_ = -1;
    if (Outlines)
        for (int i = static_cast<int>(Outlines->size()) - 1; i >= 0 && selected_ < 0; --i)
            if ((*Outlines)[static_cast<std::size_t>(i)].contains(lastCell_.x(), lastCell_.y()))
                selected_ = i;
    commands_.refresh();
}

void OutlineEditor::PopUp(QPoint cell, const QString& names, QPoint global) {
    lastCell_ = cell;
    action(QStringLiteral("CellNames"))->setText(names);
    aboutToPopUp();
    if (RunPopup)
        RunPopup(*menu_, global);
    else
        menu_->exec(global);
}

// Both ends start on the pressed cell, so a release without any move gives an outline of one cell.
// The cell is remembered even when not armed.
bool OutlineEditor::Press(QPoint cell) {
    lastCell_ = cell;
    if (!armed_)
        return false;
    start_ = end_ = cell;
    drawing_ = true;
    changed();
    return true;
}

void OutlineEditor::MoveTo(QPoint cell) {
    // Moves within the same cell change nothing, so they cost no repaint.
    if (drawing_ && cell != end_) {
        end_ = cell;
        changed();
    }
}

void OutlineEditor::Release() {
    if (drawing_ && Outlines) {
        const TDendrogramOptions& o = options_;
        // Colour and weight are copied from the preferences at this moment, the weight raised to
        // at least 1. Later changes of preference do not reach the record by themselves.
        OutlineRecord r{start_.x(),
                        start_.y(),
                        end_.x(),
                        end_.y(),
                        static_cast<TColor>(o.BoxDrawColor),
                        std::max(1, static_cast<int>(o.WeightBoxes))};
        if (StoreRectified)
            r.rectify();
        Outlines->push_back(r);
    }
    // Taken before the flags fall, so ArmedChanged reports only a real end of the mode. One arming
    // gives one outline, as armed_ is cleared too.
    const bool was = drawing_ || armed_;
    armed_ = drawing_ = false;
    if (was && ArmedChanged)
        ArmedChanged(false);
    changed();
}

void OutlineEditor::Cancel() {
    const bool was = drawing_ || armed_;
    const bool band = drawing_;
    armed_ = drawing_ = false;
    if (was && ArmedChanged)
        ArmedChanged(false);
    // Only a visible band leaves something to wipe; disarming alone needs no repaint.
    if (band)
        changed();
}

void OutlineEditor::Paint(QPainter& p, const OutlineGrid& g, bool bw, bool output, const QColor& fore) const {
    const int L = std::max(1, g.lineSpacing);
    const auto box = [&](OutlineRecord r, int w) {
        // Puts the corners in order on a copy, since the band may have been dragged up or left.
        r.rectify();
        // The line lies inside the outlined cells.
        const QPoint a(g.origin.x() + L * r.StartColumn + w / 2, g.origin.y() + L * r.StartRow + w / 2);
        // drawRect puts its far line one pixel beyond the QRect, hence the last - 1. With spacing
        // 12, weight 3 and column 2 alone, the corners are 25 and 33, the lines are centred on 25
        // and 34, and the pen covers 24 to 26 and 33 to 35, just inside the cell's 24 to 35.
        const QPoint b(g.origin.x() + L * r.EndColumn + L - 1 - (w - 1) / 2 - 1,
                       g.origin.y() + L * r.EndRow + L - 1 - (w - 1) / 2 - 1);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(a, b));
    };
    if (Outlines)
        for (const OutlineRecord& rec : *Outlines) {
            // Works on a copy so the list keeps its corners as stored. They must be ordered before
            // the tests below, which take the end as the larger corner.
            OutlineRecord r = rec;
            r.rectify();
            if (r.EndRow < g.firstRow || r.EndColumn < g.firstColumn)
                continue;
            // An outline reaching above or left of the first shown cell is cut there and still
            // gets a closed box.
            r.StartRow = std::max(r.StartRow, g.firstRow);
            r.StartColumn = std::max(r.StartColumn, g.firstColumn);
            const int w = std::max(1, r.Weight);
            p.setPen(QPen(bw ? fore : toQColor(r.Color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            box(r, w);
        }
    // The band has no record in the list yet, so it is drawn from start_ and end_, dashed, and
    // left out of printed or saved output.
    if (!output && drawing_) {
        p.setPen(QPen(fore, 1, Qt::DashLine));
        box(OutlineRecord{start_.x(), start_.y(), end_.x(), end_.y(), 0, 1}, 1);
    }
}

} // namespace graphs
