// "Color Shading": the ramp of 32 one-colour shades that replaces the
// category colours when one-colour shading is on.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "help/core/HelpTopics.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSpinBox;

namespace graphs {

struct GraphState;

class TGrayScaleForm : public QDialog {
    Q_OBJECT
  public:
    // Edits the shade table and shade settings of `state`.
    explicit TGrayScaleForm(GraphState& state, QWidget* parent = nullptr);

    // The help page of the Help button (and F1).
    void setHelpTopic(help::Topic topic) { helpTopic_ = topic; }

    QSpinBox* startingSpin() const { return starting_; }
    QSpinBox* endingSpin() const { return ending_; }
    QSpinBox* shadesSpin() const { return shades_; }
    QCheckBox* shadesForLinesCheckBox() const { return forLines_; }
    void setBaseColor(int index);
    // 0 dark to light, 1 light to dark; a change swaps the two shades.
    void setShadingOrder(int order);
    int baseColor() const;
    int shadingOrder() const;
    QString startingRangeText() const;
    QString endingRangeText() const;
    const std::array<TColor, kCategoryCount>& workingTable() const { return working_; }
    void defaults();

    void done(int result) override;

  private:
    void change();
    class Preview;

    GraphState& state_;
    help::Topic helpTopic_ = help::GrayScale;
    QButtonGroup* base_ = nullptr;
    QButtonGroup* order_ = nullptr;
    QSpinBox* starting_ = nullptr;
    QSpinBox* ending_ = nullptr;
    QSpinBox* shades_ = nullptr;
    QLabel* startingRange_ = nullptr;
    QLabel* endingRange_ = nullptr;
    QLabel* startingImage_ = nullptr;
    QLabel* endingImage_ = nullptr;
    QCheckBox* forLines_ = nullptr;
    QWidget* preview_ = nullptr;
    std::array<TColor, kCategoryCount> working_{};
    bool updating_ = false;
};

} // namespace graphs
