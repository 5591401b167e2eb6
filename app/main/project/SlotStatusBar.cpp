#include "main/project/SlotStatusBar.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "base/StdText.h"

#include "main/project/SlotPanel.h"
#include "main/project/TTextForm.h"
#include "main/core/MainWindowLayout.h"
#include "main/core/MenuState.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <array>

namespace app = tavrel::app;

namespace {

using stdtext::q;

// The file a slot's window shows. The result window shows a fresh
// RESULT.TXT after a run while its slot keeps the results file it was last
// saved or appended to; the panel names what the user sees.
QString shownFile(const app::TChildParams& r, bool fullPath) {
    if (r.slotNumber == app::ResultSlot)
        if (const auto* text = dynamic_cast<const TTextForm*>(r.window); text && !text->filePath(0).isEmpty())
            return fullPath ? text->filePath(0) : QFileInfo(text->filePath(0)).fileName();
    // An empty slot keeps only the folder it last used.
    return r.fileName.empty() ? QString() : q(fullPath ? app::ShownFilePath(r) : app::ShownFileName(r));
}

QString slotPanelCaption(int slot) {
    static const char* const captions[6] = {" Main:", " Second:", " Traits:", "Row:", "Col:", " Result:"};
    return QString::fromLatin1(captions[slot]);
}

} // namespace

SlotStatusBar::SlotStatusBar(QStatusBar& bar, app::SlotTable& table, Actions actions)
    : table_(table), actions_(std::move(actions)) {
    bar.setSizeGripEnabled(false);
    auto* strip = new QWidget(&bar);
    strip->setObjectName(QStringLiteral("BottomPanel"));
    for (int k = 0; k < 6; ++k) {
        panels_[k] = new SlotPanel(k, slotPanelCaption(k), strip);
        panels_[k]->setObjectName(QString::fromLatin1(app::MenuSlotKeys[k]) + QStringLiteral("Panel"));
        QObject::connect(panels_[k], &SlotPanel::clicked, strip,
                         [this](int slot) { actions_.panelClicked(slot); });
        QObject::connect(panels_[k], &SlotPanel::filesDropped, strip,
                         [this](int slot, const QStringList& files) { actions_.filesDropped(slot, files); });
    }
    appendBtn_ = new QPushButton(QStringLiteral("F4 Append Results"), strip);
    appendBtn_->setObjectName(QStringLiteral("AppendResultsBtn"));
    // The button is for the mouse (F4 is its key): holding the keyboard
    // focus, a Space or Return meant for the window would append the results.
    appendBtn_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(appendBtn_, &QPushButton::clicked, strip, [this] { actions_.appendResults(); });
    strip->setMinimumHeight(appendBtn_->sizeHint().height());
    bar.addWidget(strip, 1);
}

void SlotStatusBar::UpdatePanels() {
    static const char* const saveAsCaptions[6] = {
        "Main: ", "Second: ", "Traits: ", "Graph Row: ", "Graph Col: ", "Result: "};
    for (int k = 0; k < 6; ++k) {
        const app::TChildParams& r = table_.record(k);
        panels_[k]->setText(QStringLiteral(" ") + q(r.name) + QStringLiteral(":") + shownFile(r, false));
        const QString shownPath = shownFile(r, true);
        QString hint = shownPath.isEmpty() ? QString() : shownPath + QStringLiteral("\n");
        hint += QStringLiteral("Click to open a new file\nOr drag and drop a file from the file manager");
        panels_[k]->setToolTip(hint);
        if (k < 3 || k == 3 || k == 4)
            if (QAction* a = actions_.action(QStringLiteral("SaveAs") + QLatin1String(app::MenuSlotKeys[k])))
                a->setText(QString::fromLatin1(saveAsCaptions[k]) + q(r.fileName));
    }
    if (QAction* a = actions_.action(QStringLiteral("SaveAsResult")))
        a->setText(QStringLiteral("Result: ") + shownFile(table_.record(app::ResultSlot), false));
    // The panels' widths follow their new texts.
    FormResize();
}

void SlotStatusBar::FormResize() {
    if (!appendBtn_)
        return;
    QWidget* strip = appendBtn_->parentWidget();
    const int W = strip->width();
    const int B = appendBtn_->sizeHint().width();
    // Each panel as wide as its text where the bar allows, so that a slot's
    // file name shows whole.
    std::array<int, 6> wanted{};
    for (int k = 0; k < 6; ++k)
        wanted[k] = panels_[k]->sizeHint().width();
    const std::array<app::LayoutRect, 6> rects = app::PanelLayout(W, B, wanted);
    const int h = strip->height();
    for (int k = 0; k < 6; ++k)
        panels_[k]->setGeometry(rects[k].left, 0, std::max(rects[k].width, 0), h);
    appendBtn_->setGeometry(W - B, 0, B, h);
}
