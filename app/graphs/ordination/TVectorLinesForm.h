// "Manual Successional Vectors": the user assembles series of row points
// in the order of their sequence, by dragging them from "Available Points"
// into "Series Points" or with the arrow buttons. The dialog edits the
// shared series as the user works; OK checks that some series holds two
// points and keeps the translation; Cancel puts every series back as it was
// when the dialog opened. A drag within "Series Points" moves the selected
// block to the drop position; a drag back to "Available Points" removes it.
#pragma once

#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/TVectorsForm.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QListWidget;

namespace graphs {

struct GraphState;

// The graph window that opens the dialog: the three-dimensional graph
// always translates all three axes.
enum class VectorDialogOwner { Graph2D, Graph3D };

class TVectorLinesForm : public QDialog {
    Q_OBJECT
  public:
    // `pointNames`: the row points in list order. `openFile` and `saveFile`
    // are the owner's file commands.
    TVectorLinesForm(GraphState& state, const QStringList& pointNames, std::function<void()> openFile,
                     std::function<void()> saveFile, QWidget* parent = nullptr,
                     VectorDialogOwner owner = VectorDialogOwner::Graph2D);

    void UpdateLinesList();        // the series list from the shared series
    void UpdateLinePointsList();   // the selected series' points
    void UpdateCurrentLinesList(); // the selected series from its points list
    void UpdateButtons();
    void AddButtonClick();
    void RemoveButtonClick();
    void AddSeriesClick();
    void DeleteSeriesClick();
    void ClearAllClick();
    void AddAllClick();
    void RemoveAllClick();
    // The drag within the series points: the selected items go to `drop`.
    void MovePoints(int dragStart, int drop);
    // A drop of available points (`rows`, in list order) on the series
    // points at item `at`, or after the last item when `at` is -1.
    void InsertAvailablePoints(const QList<int>& rows, int at);

    bool FormCloseQuery();
    void accept() override;
    void reject() override;

  private:
    GraphState& state_;
    int current() const;
    VectorDialogOwner owner_;
    // The series as they were when the dialog opened, for Cancel.
    VectorSeriesState opened_;
    QListWidget* available_;
    QListWidget* lines_;
    QListWidget* seriesPoints_;
    std::optional<VectorTranslationChoice> translation_;
    std::function<void()> updateButtons_;
};

} // namespace graphs
