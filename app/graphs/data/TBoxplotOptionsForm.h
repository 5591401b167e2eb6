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

#include "base/FieldBindings.h"
#include "graphs/common/GraphPreferencesDialog.h"

#include <QDialog>

#include <map>

class QCheckBox;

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
    // The check boxes by option name ("Whiskers", "GrayScale", ...).
    std::map<QString, QCheckBox*> checks_;
    PreferencePickers* pickers_ = nullptr;
    GraphFontsPage* fontsPage_ = nullptr;
    FieldBindings<TBoxplotOptions> fields_;
};

} // namespace graphs
