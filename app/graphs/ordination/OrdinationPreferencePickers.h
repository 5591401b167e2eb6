// The pop-up pickers of the 2D graph preferences. Each picker button has a
// sample beside it and holds its value (a symbol, a size, a line weight, an
// arrowhead size or a colour) until the dialog stores it. A button opens a
// grid of the choices beside it: Enter, a click or leaving the grid takes
// the value, Escape drops it; Enter also closes the dialog with OK.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace graphs {

struct GraphState;

class OrdinationPreferencePickers : public QObject {
    Q_OBJECT
  public:
    enum Kind { SymbolPicker, SizePicker, WeightPicker, ArrowheadPicker, ColorPicker };

    // The grids open on `dialog`; the samples take their colours from `state`.
    OrdinationPreferencePickers(GraphState& state, QWidget* dialog);

    // A button with its sample in the next row of `parent`'s grid layout;
    // `get` and `set` read and write the setting the picker edits.
    void add(QGroupBox* parent, const QString& caption, const QString& setting, Kind kind,
             std::function<int()> get, std::function<void(int)> set);

    QPushButton* button(const QString& setting) const;
    // The value a picker holds (-1 for an unknown setting).
    int value(const QString& setting) const;
    // Every picker's value from its setting, or into it.
    void load();
    void store() const;
    void drawSamples();

    void open(const QString& setting);
    // Takes (or, after Escape, drops) the shown grid's value and hides it;
    // nothing when no grid is shown.
    void close();

    // The shown grid (null when none).
    QTableWidget* grid() const { return grid_; }

    // From the dialog: the background in the controls, whether one-colour
    // shading is on; told of a changed value and of Enter in a grid.
    struct Hooks {
        std::function<int()> background;
        std::function<bool()> oneColour;
        std::function<void()> changed;
        std::function<void()> enter;
    };
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Pick {
        QString setting;
        Kind kind;
        QPushButton* button = nullptr;
        QLabel* sample = nullptr;
        int value = 0;
        std::function<int()> get;
        std::function<void(int)> set;
    };
    Pick* find(const QString& setting);
    const Pick* find(const QString& setting) const;

    GraphState& state_;
    QWidget* dialog_;
    std::vector<Pick> picks_;
    Pick* shown_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool cancelled_ = false; // Escape closed the shown grid
    Hooks hooks_;
};

} // namespace graphs
