/*
 * Owns the free text labels placed on a host widget and handles adding, editing, restyling,
 * deleting and drawing them. Each label is also registered by raw pointer with the shared drag
 * controller, so it has to be unregistered before it is freed. Edits to font, colour or membership
 * go through changed(), which tells the owner and repaints the host; Clear() and MoveAll() leave
 * that to the caller.
 */
#include "graphs/common/TextLabelSet.h"

#include "graphs/common/LabelDragController.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace graphs {

TextLabelSet::~TextLabelSet() {
    Clear();
}

// The callback runs before the repaint is requested; either may be absent.
void TextLabelSet::changed() const {
    if (Changed)
        Changed();
    if (host_)
        host_->update();
}

TMyLabel* TextLabelSet::Add(const QFont& font, const QColor& colour, QPoint at) {
    auto label = std::make_unique<TMyLabel>();
    label->Name = QStringLiteral("TextLabel");
    label->Left = at.x();
    label->Top = at.y();
    label->setFont(font);
    label->FontColor = colour;
    label->setText(NewText());
    label->Visible = true;
    // The raw pointer stays valid after the move below, because moving the unique_ptr does not
    // move the label.
    TMyLabel* added = label.get();
    LabelDragController::instance().addLabel(host_, added);
    labels_.push_back(std::move(label));
    changed();
    // Comes last, so the label is registered and in the set before the editor is asked to open on
    // it.
    Edit(added);
    return added;
}

void TextLabelSet::Delete(TMyLabel* label) {
    const auto it =
        std::find_if(labels_.begin(), labels_.end(), [label](const auto& l) { return l.get() == label; });
    // A pointer that is not in this set is ignored.
    if (it == labels_.end())
        return;
    // Must precede erase(), which frees the label.
    LabelDragController::instance().removeLabel(host_, label);
    labels_.erase(it);
    changed();
}

void TextLabelSet::Clear() {
    for (const auto& l : labels_)
        LabelDragController::instance().removeLabel(host_, l.get());
    labels_.clear();
}

TMyLabel* TextLabelSet::At(QPoint p) const {
    // Searches backwards because later labels are drawn over earlier ones, so the topmost label
    // under the point wins.
    for (auto it = labels_.rbegin(); it != labels_.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(p))
            return it->get();
    return nullptr;
}

void ShowTextLabelMenu(QWidget* parent, QPoint globalPos, const TextLabelMenuActions& actions) {
    QMenu menu(parent);
    QAction* edit = menu.addAction(QStringLiteral("Edit"));
    QAction* font = menu.addAction(QStringLiteral("Font"));
    QAction* color = menu.addAction(QStringLiteral("Color"));
    QAction* del = menu.addAction(QStringLiteral("Delete"));
    // Waits for a choice and returns null when the menu is dismissed, in which case no action
    // runs.
    QAction* chosen = menu.exec(globalPos);
    if (chosen == edit)
        actions.edit();
    else if (chosen == font)
        actions.font();
    else if (chosen == color)
        actions.color();
    else if (chosen == del)
        actions.remove();
}

void OpenTextLabelEditor(QWidget* host, TMyLabel* label) {
    // Opens the editor by sending the host a left double click at the label's centre, the same
    // event a user's double click would produce. sendEvent() delivers it before returning.
    const QPointF at = QPointF(label->bounds().center());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, host->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(host, &dbl);
}

bool ChooseTextLabelFont(TMyLabel* label) {
    // The chooser works on a copy, so cancelling leaves the label as it was.
    QFont f = label->Font;
    if (!platform::ui().chooseFont(f))
        return false;
    label->setFont(f);
    return true;
}

bool ChooseTextLabelColor(TMyLabel* label) {
    QColor c = label->FontColor;
    if (!platform::ui().chooseColor(c))
        return false;
    label->FontColor = c;
    return true;
}

void TextLabelSet::Popup(TMyLabel* label, QPoint globalPos) {
    // The Delete entry frees the label, so a caller must not use its pointer after this returns.
    ShowTextLabelMenu(host_, globalPos,
                      {[this, label] { Edit(label); }, [this, label] { ChooseFont(label); },
                       [this, label] { ChooseColor(label); }, [this, label] { Delete(label); }});
}

void TextLabelSet::Edit(TMyLabel* label) {
    OpenTextLabelEditor(host_, label);
}

void TextLabelSet::ChooseFont(TMyLabel* label) {
    if (ChooseTextLabelFont(label))
        changed();
}

void TextLabelSet::ChooseColor(TMyLabel* label) {
    if (ChooseTextLabelColor(label))
        changed();
}

void TextLabelSet::MoveAll(int dx, int dy) {
    for (const auto& l : labels_)
        l->moveBy(dx, dy);
}

void TextLabelSet::DrawOnOutput(QPainter& painter, bool blackAndWhite, const QColor& foreground,
                                QPoint origin) const {
    painter.save();
    for (const auto& l : labels_) {
        if (!l->Visible || l->text().isEmpty())
            continue;
        painter.setFont(l->Font);
        // In black and white every label takes the foreground colour, whatever its own.
        painter.setPen(blackAndWhite ? foreground : l->FontColor);
        // drawText() places the baseline, while Top is the upper edge, so the ascent is added: Top
        // 50, origin y 20 and ascent 12 give y = 42.
        painter.drawText(QPoint(l->Left - origin.x(), l->Top - origin.y() + QFontMetrics(l->Font).ascent()),
                         l->text());
    }
    painter.restore();
}

} // namespace graphs
