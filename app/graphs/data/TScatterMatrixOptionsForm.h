// The scatterplot matrix's preferences: point symbol and colour, frame
// weight, background, title, tool bar, black-and-white output, one-colour
// shading, GIF transparency, the jitter percentages and the three fonts.
// Apply shows the changes at once; Cancel undoes everything since opening.
#pragma once

#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TScatterMatrixOptions.h"

#include "base/FieldBindings.h"
#include "graphs/common/GraphPreferencesDialog.h"

#include <QDialog>

#include <functional>

namespace graphs {

class GraphFontsPage;
class PreferencePickers;
class TScatterMatrixForm;

class TScatterMatrixOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    TScatterMatrixOptionsForm(TScatterMatrixForm& window, QWidget* parent = nullptr);

    void PageControl(int page);

    // The point symbol, its colour and the frame weight come from pop-up
    // pickers.
    enum { SymbolPicker, ColorPicker, FramePicker };

    void GetOptions(const TScatterMatrixOptions& o);
    bool SetOptions() override;

  private:
    void PageDefaults(int tab) override;
    void RestoreBackup() override;
    void updateSamples();

    TScatterMatrixForm& window_;
    TScatterMatrixOptions saved_;
    FontsOf<TScatterMatrixOptions> savedFonts_;
    FontsOf<TScatterMatrixOptions> dialogFonts_;
    GroupCodingBackup groupBackup_;
    PreferencePickers* pickers_ = nullptr;
    GraphFontsPage* fontsPage_ = nullptr;
    // The controls of the "Format" and "Styles" pages bound to the fields.
    FieldBindings<TScatterMatrixOptions> pageFields_[2];
    // Shows the jitter percentages beside their bars.
    std::function<void()> showJittering_;
};

} // namespace graphs
