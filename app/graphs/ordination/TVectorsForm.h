// "Row Pattern Successional Vectors": how the rows of the graph file form
// sequences (by sample unit or by time) and the block length. Offers the
// lengths the row count allows; OK stores them in the shared vector state.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace graphs {

struct GraphState;

// The "Translation" choice of the vector dialogs ("TranslationRadioGroup",
// its buttons "Translation0" to "Translation2") with "Translate all three
// axes" ("TranslateAllAxesCheckBox") under it, both added to `into`. The
// check box is offered while a translation is chosen, the graph has three
// axes and `allAxesOptional` holds.
class VectorTranslationChoice {
  public:
    VectorTranslationChoice(const GraphState& state, QWidget& dialog, QBoxLayout& into, bool allAxesOptional);
    int translation() const;
    bool allAxes() const;

  private:
    QGroupBox* box_;
    QCheckBox* allAxes_;
};
// The questions before a translation: column points and labels off, raw
// scores. False when the user declines; otherwise the settings are made.
bool ConfirmVectorTranslation(int translation, std::int16_t& axisScaling, bool& plotPointsCol,
                              bool& labelPointsCol);
// The questions above, then the translation and "all axes" kept in the
// shared settings; false when the user declines.
bool ApplyVectorTranslation(GraphState& state, int translation, bool allAxes);

class TVectorsForm : public QDialog {
    Q_OBJECT
  public:
    // `choices`: the whole divisors of the row count (2 .. rows - 1).
    TVectorsForm(GraphState& state, const std::vector<int>& choices, int rows, QWidget* parent = nullptr);

    void UpdateObservationsList();
    bool FormCloseQuery();
    void accept() override;

  private:
    GraphState& state_;
    std::vector<int> choices_;
    int rows_ = 0;
    int remembered_ = 0;
    QLabel* observationsLabel_;
    QListWidget* observations_;
    QRadioButton* byTime_;
    std::optional<VectorTranslationChoice> translation_;
};

} // namespace graphs
