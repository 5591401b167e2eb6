// What the symbol-order and colour-order dialogs share: 32 category
// positions, each with a colour (and in the symbol dialog a symbol) picked
// from a pop-up grid and an identifier that can be retyped. OK copies the
// choices to the order arrays of the graph options and the identifiers back
// to the legend; Cancel changes nothing.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "help/core/HelpTopics.h"
#include "graphs/common/core/TGraphOptions.h"

#include <QDialog>
#include <QString>
#include <array>
#include <string>
#include <vector>

class QGridLayout;
class QLineEdit;
class QToolButton;
class QPushButton;

namespace graphs {

class OrderPickerGrid;
class TMyLabel;

class TOrderFormBase : public QDialog {
    Q_OBJECT
  public:
    // Set by the caller before showing: the "Graph Color" being edited, and
    // whether one-colour shades are edited instead of category colours.
    void setColoring(int backgroundSetting, bool shadeMode);
    int backgroundSetting() const { return backgroundSetting_; }
    bool shadeMode() const { return shadeMode_; }
    // The ordination window's category names, when it has categories.
    void setCategoryNames(std::vector<std::string>* names) { categoryNames_ = names; }
    std::vector<std::string>* categoryNames() const { return categoryNames_; }
    // The help page of the Help button (and F1).
    void setHelpTopic(help::Topic topic) { helpTopic_ = topic; }

    int symbolTag(int position) const { return symbolTags_[static_cast<std::size_t>(position)]; }
    int colorTag(int position) const { return colorTags_[static_cast<std::size_t>(position)]; }
    QString identifier(int position) const;
    void setIdentifier(int position, const QString& text);

    // Opens the picker of a position, as a click on its image does.
    void openColorPicker(int position);
    void openSymbolPicker(int position);
    OrderPickerGrid* colorPicker() const { return colorPicker_; }
    OrderPickerGrid* symbolPicker() const { return symbolPicker_; }

    void defaultSymbols();
    void defaultColors();

    void done(int result) override;

  protected:
    TOrderFormBase(GraphState& state, bool withSymbols, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

    // The colour order array this dialog edits.
    virtual OrderArray& colorOrder() const;
    // Where identifiers come from and go back to in hill-tops mode.
    virtual bool hillTops() const { return false; }
    virtual const std::vector<QString>& hillTopTexts() const;
    virtual const std::vector<TMyLabel*>& hillTopLabels() const;

    TColor colorOfIndex(int index) const;
    void redraw();
    void loadIdentifiers();
    // Takes the orders and identifiers on first show (or first pick).
    void ensureLoaded();

    QGridLayout* grid_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    std::vector<QPushButton*> defaultButtons_;
    // The graph state whose orders, shades and draw state this dialog edits.
    GraphState& state_;

  private:
    int backgroundSetting_ = 0;
    bool shadeMode_ = false;
    std::vector<std::string>* categoryNames_ = nullptr;
    help::Topic helpTopic_ = help::ColorOrder;
    bool withSymbols_;
    std::array<int, 32> symbolTags_{};
    std::array<int, 32> colorTags_{};
    std::array<QToolButton*, 32> symbolImages_{};
    std::array<QToolButton*, 32> colorImages_{};
    std::array<QLineEdit*, 32> identifiers_{};
    OrderPickerGrid* colorPicker_ = nullptr;
    OrderPickerGrid* symbolPicker_ = nullptr;
    int pickPosition_ = -1;
    bool loaded_ = false;
};

} // namespace graphs
