// "Row Pattern Successional Vectors": how the rows of the graph file form
// sequences (by sample unit or by time) and the block length. Offers the
// lengths the row count allows; OK stores them in the shared vector state.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QRadioButton;
class QGroupBox;
class QCheckBox;

namespace graphs {

struct GraphState;

// The "Translation" choice of the vector dialogs and the choice made.
QGroupBox* makeVectorTranslationBox(const GraphState& state, QWidget* parent);
int chosenTranslation(const QGroupBox* box);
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
    QLabel* ObservationsLabel = nullptr;
    QListWidget* ObservationsListBox = nullptr;
    QGroupBox* EntitesGroupedByRadioGroup = nullptr;
    QRadioButton* SampleUnitButton = nullptr;
    QRadioButton* TimeButton = nullptr;
    QGroupBox* TranslationRadioGroup = nullptr;
    QCheckBox* TranslateAllAxesCheckBox = nullptr;

    void UpdateObservationsList();
    bool FormCloseQuery();
    void accept() override;

  private:
    GraphState& state_;
    std::vector<int> choices_;
    int rows_ = 0;
    int remembered_ = 0;
};

} // namespace graphs
