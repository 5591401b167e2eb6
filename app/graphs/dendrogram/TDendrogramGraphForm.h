// "Cluster Analysis Dendrogram": the tree of a one-way cluster analysis
// from the dendrogram file the clustering library writes. The window reads
// its file each time it is shown, codes the rows by a grouping variable of
// the second matrix when the names match, lets the user flip nodes, shift
// and rename rows, and prints the tree across several pages.
#pragma once

#include "graphs/dendrogram/ClusterWindowSeams.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/DendrogramPainter.h"
#include "graphs/dendrogram/core/DendrogramLayout.h"
#include "graphs/dendrogram/core/DendrogramTree.h"

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenuBar;
class QPrinter;

namespace graphs {

struct GraphState;

class DendrogramView;
class GraphOutput;
class TLegendPlot;
class TMyLabel;
class TextLabelSet;

// What the window asks of the main window.
struct DendrogramHost : SecondMatrixHost {
    std::function<QString()> CurrentFile;
    std::function<void(const QString&)> SetCurrentFile; // empty: the file proved invalid
    std::function<bool()> OpenADendrogram;              // the open dialog; true when chosen
    std::function<void(const QString&)> AddToHistory;
    std::function<int(const QString&)> CheckReservedFileName; // 6 ask again, 2 cancel, else go on
    std::function<bool(const QString&, const QString&)> CopyFile;
};

class TDendrogramGraphForm : public GraphWindow, public ClusterWindowSeams<DendrogramHost> {
    Q_OBJECT
  public:
    TDendrogramGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                         tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    ~TDendrogramGraphForm() override;

    // Reads the current file; true when the dendrogram is loaded.
    bool ReadDendrogram();
    bool Loaded() const { return loaded_; }
    DendrogramTree& Tree() { return tree_; }
    const DendrogramLayout& Layout() const { return layout_; }
    int RowShift() const { return rowShift_; }
    void SetRowShift(int shift);
    DendrogramView* View() const { return view_; }

    // The layout pass, and the one drawing routine onto any painter.
    void DendrogramPaintBoxResize();
    void PaintAndDraw(QPainter& painter, bool blackAndWhite, const DendrogramPaintRequest& request);

    // Flips the branches of fusion k (as the right button on its node).
    bool FlipNode(int k);
    // " (N items: not the rows or columns of the main matrix F)" for a tree
    // of other data than the main matrix; empty otherwise.
    QString otherDataNote() const;
    // The hint of a node: distance, information remaining, group counts.
    QString NodeHint(int k) const;
    // The fusion whose node lies under a point of the drawing, or -1.
    int NodeAt(QPoint p) const;

    // Prints pages `from`..`to` (1-based) of `pages`, each as a print job
    // of its own on `printer`; returns the number of jobs made.
    int PrintPages(QPrinter& printer, int pages, int from, int to);
    // The page count suggested for a printer page of `pageHeight` pixels
    // at `printerDpi`.
    int SuggestedPages(int pageHeight, int printerDpi) const;
    // Group coding of the rows: the categories of the selected variable.
    const std::vector<std::string>& Categories() const { return groups_.categories; }
    const DendrogramRowStyle& RowStyle() const { return style_; }

    // The title the user can drag, the group legend's box (dragged as a
    // whole) and the free text labels, all in viewport coordinates.
    TMyLabel& TitleLabel() const { return *titleLabel_; }
    TLegendPlot& LegendBox() const { return *legend_; }
    TextLabelSet& TextLabels() const { return *textLabels_; }
    // "&Add Text Label".
    void TextSpeedButtonClick();
    // A double click on the group legend: its symbols and colours.
    void LegendEdit();

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    GraphState& state_;
    void buildMenus();
    void invalidFile(int line);
    void makeColorList();
    DendrogramMetrics measure() const;
    void OpenDataClick();
    void SaveDataAsClick();
    void PrintClick();
    void SelectGroupClick();
    void PreferencesClick();
    void ReorderCategoriesClick();
    void UpdatePreferences();
    void mouseMoved(QPoint p);
    void mousePressed(QPoint p, Qt::MouseButton button);
    void mouseReleased(QPoint p, Qt::MouseButton button);
    void editRowLabel(QPoint p);
    void finishEdit(bool store);
    void setNormalHint();
    void placeLabels();
    QSize pageExtent(int pages) const;
    void paintPage(QPainter& p, bool blackAndWhite, const PageBand& band);
    bool onLabel(QPoint viewportPoint) const;
    QPoint toViewport(QPoint drawingPoint) const;
    int runDialog(QDialog& d);

    DendrogramTree tree_;
    DendrogramLayout layout_;
    DendrogramRowStyle style_;
    DendrogramGroups groups_{state_};
    bool loaded_ = false;
    int rowShift_ = 0;
    int preferencesTab_ = 0;
    int marked_ = -1;
    bool dragging_ = false;
    int dragY_ = 0;
    int editPosition_ = -1;
    bool editing_ = false;
    QMenuBar* menuBar_ = nullptr;
    DendrogramView* view_ = nullptr;
    QLineEdit* rowEdit_ = nullptr;
    std::unique_ptr<TMyLabel> titleLabel_;
    std::unique_ptr<TLegendPlot> legend_;
    std::unique_ptr<TextLabelSet> textLabels_;
    bool legendMoved_ = false;
    bool reading_ = false;
    bool askedAboutShades_ = false;
    QPoint legendPos_; // drawing coordinates
};

} // namespace graphs
