/*
 * Owns the text labels a user puts on a host widget and keeps each one registered with the shared
 * drag controller for as long as it is in the list. Adding and removing therefore touch both, and
 * a label leaves the controller before it is destroyed. The order of the list is the stacking
 * order, with the last added on top.
 */
#include "graphs/data/FreeTextLabels.h"

#include "graphs/common/LabelDragController.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace graphs {

const char* const FreeTextLabels::kHint =
    "Right click added text labels to edit, change font/color, or delete";

FreeTextLabels::~FreeTextLabels() {
    Clear();
}

// The label is registered and stored before editing starts, because the double click that opens
// the editor is handled before StartEdit returns. The list keeps ownership of the returned label.
TMyLabel* FreeTextLabels::Add(const QFont& font, const QColor& colour, int top) {
    auto l = std::make_unique<TMyLabel>();
    l->Name = QStringLiteral("TextLabel");
    l->Left = 3;
    l->Top = top;
    l->setFont(font);
    l->FontColor = colour;
    l->setText(QStringLiteral("Enter text and then drag to position"));
    l->Visible = true;
    TMyLabel* added = l.get();
    LabelDragController::instance().addLabel(host_, added);
    labels_.push_back(std::move(l));
    host_->update();
    StartEdit(added);
    return added;
}

void FreeTextLabels::StartEditOn(QWidget* host, TMyLabel* label) {
    // In-place editing opens the way a double click on the label opens it.
    const QPointF at = QPointF(label->bounds().center());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, host->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(host, &dbl);
}

// Searches from the end because Paint draws the last label on top; of two overlapping labels the
// later one is found.
TMyLabel* FreeTextLabels::At(QPoint p) const {
    for (auto it = labels_.rbegin(); it != labels_.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(p))
            return it->get();
    return nullptr;
}

FreeTextLabels::MenuResult FreeTextLabels::RunLabelMenu(QWidget* host, TMyLabel* label, QPoint global) {
    QMenu menu(host);
    menu.setObjectName(QStringLiteral("TextLabelPopupMenu"));
    QAction* edit = menu.addAction(QStringLiteral("Edit"));
    QAction* font = menu.addAction(QStringLiteral("Font"));
    QAction* color = menu.addAction(QStringLiteral("Color"));
    QAction* del = menu.addAction(QStringLiteral("Delete"));
    // A dismissed menu gives null, which matches no action and ends as Nothing.
    QAction* chosen = menu.exec(global);
    if (chosen == edit) {
        StartEditOn(host, label);
        return MenuResult::Edited;
    }
    if (chosen == font) {
        // The chooser works on a copy, so cancelling leaves the label as it was.
        QFont f = label->Font;
        if (!platform::ui().chooseFont(f))
            return MenuResult::Nothing;
        label->setFont(f);
        return MenuResult::Changed;
    }
    if (chosen == color) {
        QColor c = label->FontColor;
        if (!platform::ui().chooseColor(c))
            return MenuResult::Nothing;
        label->FontColor = c;
        return MenuResult::Changed;
    }
    return chosen == del ? MenuResult::Delete : MenuResult::Nothing;
}

// Opening the editor is not yet a change, so Edited returns before the callback. After Delete the
// label pointer is dead and must not be used by the caller.
void FreeTextLabels::PopupMenu(TMyLabel* label, QPoint global, const std::function<void()>& changed) {
    const MenuResult result = RunLabelMenu(host_, label, global);
    if (result == MenuResult::Delete)
        Remove(label);
    else if (result != MenuResult::Changed)
        return;
    host_->update();
    if (changed)
        changed();
}

void FreeTextLabels::Remove(TMyLabel* label) {
    for (auto it = labels_.begin(); it != labels_.end(); ++it)
        if (it->get() == label) {
            // Must come before the erase, which destroys the label and would leave the controller
            // with a dead pointer.
            LabelDragController::instance().removeLabel(host_, label);
            labels_.erase(it);
            return;
        }
}

void FreeTextLabels::Clear() {
    for (auto& l : labels_)
        LabelDragController::instance().removeLabel(host_, l.get());
    labels_.clear();
}

void FreeTextLabels::SetFonts(const QFont& font, const QColor& colour, bool backgroundChanged) {
    for (auto& l : labels_) {
        l->setFont(font);
        if (backgroundChanged)
            l->FontColor = colour;
    }
}

void FreeTextLabels::Paint(QPainter& painter) const {
    for (const auto& l : labels_)
        if (l->Visible)
            l->paint(painter);
}

} // namespace graphs
