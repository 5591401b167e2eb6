// The scatterplot matrix's set-up dialog: the quantitative variables of the
// matrix (or of the main and second matrices) to plot, 3 to 20 of them.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

namespace tavrel::app {
struct SlotTable;
} // namespace tavrel::app

namespace graphs {

struct TScatterMatrixRecord;

class TScatterMatrixSetupForm : public QDialog {
    Q_OBJECT
  public:
    // `source`: 0 main, 1 second, 2 traits, 3 main and second matrices.
    TScatterMatrixSetupForm(TScatterMatrixRecord& record, tavrel::app::SlotTable& table, int source,
                            QWidget* parent = nullptr);

    int SelectedCount() const;
    void UpdateSelectedLabel();
    void accept() override;

  private:
    TScatterMatrixRecord& record_;
    // The variable lists, each null when its matrix is not offered.
    QListWidget* mainList_ = nullptr;
    QListWidget* secondList_ = nullptr;
    QLabel* selected_ = nullptr;
    tavrel::app::SlotTable& table_;
    int slot_;
};

} // namespace graphs
