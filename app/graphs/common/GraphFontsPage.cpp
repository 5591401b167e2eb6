/*
 * Keeps parallel lists, so one index picks a button, its sample and its font. Both click handlers
 * take the same path: ask for a font, write it into the stored fonts, redraw the samples, then
 * call changed if it is set. A cancelled dialog returns before anything is written.
 */
#include "graphs/common/GraphFontsPage.h"

#include "base/DialogControls.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TAllFontsForm.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace graphs {

GraphFontsPage::GraphFontsPage(const QStringList& captions, QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(captions[i], this);
        auto* sample = new QLabel(this);
        sample->setObjectName(QStringLiteral("FontSample%1").arg(i));
        layout->addWidget(button, i, 0);
        layout->addWidget(sample, i, 1);
        buttons_.push_back(button);
        samples_.push_back(sample);
        connect(button, &QPushButton::clicked, this, [this, i] { FontButtonClick(i); });
    }
    allFonts_ = NewControl<QPushButton>(this, "AllFontsButton", QStringLiteral("All Fonts"));
    layout->addWidget(allFonts_, static_cast<int>(captions.size()), 0);
    connect(allFonts_, &QPushButton::clicked, this, [this] { AllFontsButtonClick(); });
    layout->setRowStretch(static_cast<int>(captions.size()) + 1, 1);
    // One font per button from the start, because showSamples indexes fonts_ by the sample count
    // without a check.
    fonts_.resize(buttons_.size());
}

void GraphFontsPage::FontButtonClick(int i) {
    TGraphFont& stored = fonts_[static_cast<std::size_t>(i)];
    QFont font = makeGraphFont(stored);
    // The dialog starts from the stored point size. Qt rejects a point size of zero or less, so a
    // stored 0 opens as 1.
    font.setPointSize(std::max(1, static_cast<int>(stored.size)));
    if (!platform::ui().chooseFont(font))
        return;
    takeGraphFont(stored, font);
    showSamples();
    if (changed)
        changed();
}

void GraphFontsPage::AllFontsButtonClick() {
    // Which parts to set first, then the font, preset with the first font's.
    TAllFontsForm parts(this);
    // The test for an empty list keeps front() below from being called on nothing.
    if ((runDialog ? runDialog(parts) : parts.exec()) != QDialog::Accepted || fonts_.empty())
        return;
    QFont font = makeGraphFont(fonts_.front());
    font.setPointSize(std::max(1, static_cast<int>(fonts_.front().size)));
    if (!platform::ui().chooseFont(font))
        return;
    // The closed form still holds the answers, and Apply uses them on each font in turn.
    for (TGraphFont& f : fonts_)
        parts.Apply(font, f);
    showSamples();
    if (changed)
        changed();
}

void GraphFontsPage::showSamples() {
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const TGraphFont& f = fonts_[i];
        samples_[i]->setFont(makeGraphFont(f));
        samples_[i]->setText(platform::fromFileText(f.name) + QStringLiteral(" Size: ") +
                             QString::number(f.size));
    }
}

} // namespace graphs
