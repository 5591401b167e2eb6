// The box plot's preferences: Format (groups and legend, output in black
// and white, titles and ticks, background, whiskers and mid-line, box width
// and spacing), Styles (frame and tick type, outlier symbol and colours,
// line weights, jittering of outliers, box colour) and Fonts. Apply shows
// the changes at once and Cancel undoes everything since the dialog opened;
// the three width and spacing boxes take effect as they are edited.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TGraphOptions.h"

#include "graphs/common/GraphPreferencesDialog.h"

#include <QDialog>

#include <array>
#include <map>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QLabel;

namespace graphs {

class GraphFontsPage;
class PreferencePickers;
class BoxplotModel;
class BoxplotView;

class TBoxplotOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    TBoxplotOptionsForm(BoxplotModel& model, BoxplotView& view, QWidget* parent = nullptr);

    void PageControl(int page);

    // Controls by option name ("Whiskers", "BoxWidth", ...), for keys and tests.
    std::map<QString, QCheckBox*> CheckBoxes;
    QSpinBox* BoxWidthSpinEdit = nullptr;
    QSpinBox* BoxSpacingSpinEdit = nullptr;
    QSpinBox* GroupSpacingSpinEdit = nullptr;
    std::array<QRadioButton*, 4> BackgroundButtons{};
    std::array<QRadioButton*, 3> FrameTypeButtons{};
    std::array<QRadioButton*, 3> TickTypeButtons{};
    // The outlier symbol, the outlier and box colours and the four line
    // weights come from pop-up pickers.
    enum {
        OutlierSymbolPicker,
        OutlierColorPicker,
        BoxColorPicker,
        FramePicker,
        TicksPicker,
        LegendFramePicker,
        BoxFramePicker
    };
    PreferencePickers* Pickers = nullptr;
    GraphFontsPage* FontsPage = nullptr;
    QSlider* XTrackBar = nullptr;
    QSlider* YTrackBar = nullptr;
    QCheckBox* EqualJitteringCheckBox = nullptr;
    QLabel* XLabel = nullptr;
    QLabel* YLabel = nullptr;
    std::array<QPushButton*, 5> FontButtons{};
    QPushButton* AllFontsButton = nullptr;
    void AllFontsButtonClick();

    void GetOptions(const TBoxplotOptions& o);
    bool SetOptions() override;
    void Apply();
    // The factory values on the page shown, or on page `tab`.
    void PageDefaults() { PageDefaults(Page()); }
    void PageDefaults(int tab) override;
    void AllDefaults();

  private:
    void RestoreBackup() override;
    // The controls' values into `o`, nothing else.
    void storeControls(TBoxplotOptions& o) const;
    void updateEnabling();
    void updateJitterLabels();
    void spinChanged();
    void updateFontButtons();
    int runDialog(QDialog& dialog);

    BoxplotModel& model_;
    BoxplotView& view_;
    TBoxplotOptions saved_;
    FontsOf<TBoxplotOptions> savedFonts_;
    FontsOf<TBoxplotOptions> dialogFonts_;
    // The group coding the "Symbols and Colors" and "Color Shading" dialogs
    // change, for Cancel.
    TGraphOptions savedGroupCoding_;
    ColorTables savedTables_;
    TGraphOptionExtras savedExtras_;
};

} // namespace graphs
