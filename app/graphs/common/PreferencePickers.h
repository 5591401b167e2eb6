// The picture pickers of a preferences dialog: buttons with a sample image
// beside them, each opening one of the pop-ups (line weights, symbol
// shapes and sizes, symbol sizes of one shape, colours) with its value
// current. The value lives here, not in a control, until the dialog stores
// it. Only one pop-up shows at a time; a mouse press elsewhere on the
// dialog ends it as leaving it does (the pick is taken); Escape in a pop-up
// only closes the pop-up; Enter in a pop-up takes the pick and then closes
// the dialog with OK, as Enter anywhere else does.
#pragma once

#include "graphs/common/core/ColorTables.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace graphs {

class OrderPickerGrid;
class SymbolPickerGrid;
class WeightPickerList;

class PreferencePickers : public QObject {
    Q_OBJECT
  public:
    enum class Kind { Weight, Symbol, Size, Color };

    struct Entry {
        Kind kind = Kind::Weight;
        QPushButton* button = nullptr;
        QLabel* sample = nullptr;
        int value = 0;
        // Symbol and size samples: the colour index they are drawn in (by
        // default the first colour of the background's pair).
        std::function<int()> colorIndex;
        // Size entries: the shape the picker and the sample show.
        std::function<int()> shape;
        // Size entries: the size the sample shows when it is not the value
        // (a size that follows a font); negative for the value.
        std::function<int()> shownSize;
        // Colour entries: the sample shows the ground instead of the colour
        // (a fill that is switched off).
        std::function<bool()> showGround;
    };

    // `tables`: the colours the samples show (the graph state's, not owned).
    PreferencePickers(const ColorTables& tables, QDialog* dialog);
    ~PreferencePickers() override;

    // Adds a button captioned `caption` and its sample to `layout` at
    // (`row`, `column`) and (`row`, `column` + 1); returns the entry's index.
    int add(Kind kind, const QString& caption, QGridLayout* layout, int row, int column = 0);
    Entry& entry(int index) { return entries_[static_cast<std::size_t>(index)]; }
    const Entry& entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    int value(int index) const { return entry(index).value; }
    // Sets a value (clamped to its kind's range) without counting a change.
    void setValue(int index, int value);

    // The dialog's chosen background (0..3) and its one-colour shading box.
    std::function<int()> background;
    std::function<bool()> oneColour;
    // A pick took a new value.
    std::function<void()> changed;

    // The colour of index 0..31 as the dialog shows it: a shade with
    // one-colour shading, else the category colour on the chosen background.
    TColor colorOf(int index) const;
    // Redraws every sample (after a change of background, shading, page).
    void redraw();
    // Opens the pop-up of an entry, as its button does.
    void open(int index);
    // Ends an open pop-up, taking its pick.
    void hide();

    WeightPickerList* weights() const { return weights_; }
    OrderPickerGrid* colours() const { return colours_; }
    SymbolPickerGrid* symbols() const { return symbols_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void picked(int value);
    void drawSample(const Entry& e) const;

    const ColorTables& tables_;
    QDialog* dialog_;
    std::vector<Entry> entries_;
    WeightPickerList* weights_ = nullptr;
    OrderPickerGrid* colours_ = nullptr;
    SymbolPickerGrid* symbols_ = nullptr;
    int open_ = -1; // the entry whose pop-up shows
};

} // namespace graphs
