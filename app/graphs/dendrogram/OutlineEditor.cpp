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
    const auto add = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> f) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [f] { f(); });
        actions_[QString::fromLatin1(name)] = a;
        return a;
    };
    const auto selected = [this]() -> OutlineRecord* {
        if (!Outlines || selected_ < 0 || selected_ >= static_cast<int>(Outlines->size()))
            return nullptr;
        return &(*Outlines)[static_cast<std::size_t>(selected_)];
    };
    add(menu_, "CellNames", "", [] {})->setEnabled(false);
    add(menu_, "OutlineHelp", "Help", [] { help::HelpService::show(help::DendrogramOutline); });
    add(menu_, "StartOutline", "Start Drawing Outline", [this] {
        armed_ = true;
        if (ArmedChanged)
            ArmedChanged(true);
    });
    add(menu_, "OutlineWhole", "Outline Entire Row Or Column", [this] {
        if (OutlineWhole)
            OutlineWhole();
        changed();
    });
    add(menu_, "OutlineColorPreference", "Change Outline Color Preference", [this] {
        TColor c = static_cast<TColor>(options_.BoxDrawColor);
        if (chooseColour(c))
            options_.BoxDrawColor = static_cast<std::int32_t>(c);
    });
    add(menu_, "SelectedOutlineColor", "Change Selected Outline Color", [this, selected] {
        if (OutlineRecord* o = selected(); o && chooseColour(o->Color))
            changed();
    });
    add(menu_, "AllOutlineColors", "Change All Outline Colors", [this] {
        if (!Outlines || Outlines->empty())
            return;
        TColor c = static_cast<TColor>(options_.BoxDrawColor);
        if (!chooseColour(c))
            return;
        for (OutlineRecord& o : *Outlines)
            o.Color = c;
        options_.BoxDrawColor = static_cast<std::int32_t>(c);
        changed();
    });
    const struct {
        const char* name;
        const char* caption;
        int kind;
    } weights[] = {{"OutlineWeightPreference", "Change Outline Weight Preference", 0},
                   {"SelectedOutlineWeight", "Change Selected Outline Weight", 1},
                   {"AllOutlineWeights", "Change All Outline Weights", 2}};
    for (const auto& w : weights) {
        QMenu* sub = menu_->addMenu(QString::fromLatin1(w.caption));
        sub->setObjectName(QString::fromLatin1(w.name));
        actions_[QString::fromLatin1(w.name)] = sub->menuAction();
        for (int weight = 1; weight <= 9; ++weight) {
            QAction* a = sub->addAction(QString::number(weight));
            a->setObjectName(QString::fromLatin1(w.name) + QString::number(weight));
            a->setCheckable(true);
            const int kind = w.kind;
            connect(a, &QAction::triggered, this, [this, kind, weight, selected] {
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
            actions_[a->objectName()] = a;
        }
    }
    add(menu_, "DeleteSelectedOutline", "Delete Selected Outline", [this, selected] {
        if (!selected())
            return;
        Outlines->erase(Outlines->begin() + selected_);
        selected_ = -1;
        changed();
    });
    add(menu_, "DeleteAllOutlines", "Delete All Outlines", [this] {
        if (Outlines)
            Outlines->clear();
        selected_ = -1;
        changed();
    });
}

QAction* OutlineEditor::action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void OutlineEditor::changed() {
    if (Repaint)
        Repaint();
}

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

void OutlineEditor::aboutToPopUp() {
    Cancel();
    for (const char* n : {"SelectedOutlineColor", "SelectedOutlineWeight", "DeleteSelectedOutline"})
        action(QString::fromLatin1(n))->setEnabled(false);
    const bool any = Outlines && !Outlines->empty();
    for (const char* n : {"AllOutlineColors", "AllOutlineWeights", "DeleteAllOutlines"})
        action(QString::fromLatin1(n))->setEnabled(any);
    // The last outline over the cell in list order is the one selected.
    selected_ = -1;
    if (Outlines)
        for (int i = static_cast<int>(Outlines->size()) - 1; i >= 0 && selected_ < 0; --i)
            if ((*Outlines)[static_cast<std::size_t>(i)].contains(lastCell_.x(), lastCell_.y()))
                selected_ = i;
    for (int w = 1; w <= 9; ++w) {
        action(QStringLiteral("OutlineWeightPreference") + QString::number(w))
            ->setChecked(w == options_.WeightBoxes);
        action(QStringLiteral("SelectedOutlineWeight") + QString::number(w))
            ->setChecked(selected_ >= 0 && (*Outlines)[static_cast<std::size_t>(selected_)].Weight == w);
    }
    if (selected_ >= 0)
        for (const char* n : {"SelectedOutlineColor", "SelectedOutlineWeight", "DeleteSelectedOutline"})
            action(QString::fromLatin1(n))->setEnabled(true);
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
    if (drawing_ && cell != end_) {
        end_ = cell;
        changed();
    }
}

void OutlineEditor::Release() {
    if (drawing_ && Outlines) {
        const TDendrogramOptions& o = options_;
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
    if (band)
        changed();
}

void OutlineEditor::Paint(QPainter& p, const OutlineGrid& g, bool bw, bool output, const QColor& fore) const {
    const int L = std::max(1, g.lineSpacing);
    const auto box = [&](OutlineRecord r, int w) {
        r.rectify();
        // The line lies inside the outlined cells.
        const QPoint a(g.origin.x() + L * r.StartColumn + w / 2, g.origin.y() + L * r.StartRow + w / 2);
        const QPoint b(g.origin.x() + L * r.EndColumn + L - 1 - (w - 1) / 2 - 1,
                       g.origin.y() + L * r.EndRow + L - 1 - (w - 1) / 2 - 1);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(a, b));
    };
    if (Outlines)
        for (const OutlineRecord& rec : *Outlines) {
            OutlineRecord r = rec;
            r.rectify();
            if (r.EndRow < g.firstRow || r.EndColumn < g.firstColumn)
                continue;
            r.StartRow = std::max(r.StartRow, g.firstRow);
            r.StartColumn = std::max(r.StartColumn, g.firstColumn);
            const int w = std::max(1, r.Weight);
            p.setPen(QPen(bw ? fore : toQColor(r.Color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            box(r, w);
        }
    if (!output && drawing_) {
        p.setPen(QPen(fore, 1, Qt::DashLine));
        box(OutlineRecord{start_.x(), start_.y(), end_.x(), end_.y(), 0, 1}, 1);
    }
}

} // namespace graphs
