// "Preferences" of the three-dimensional graph: the Format, Styles and
// Fonts pages over the "Ordination 3D Options" record and its fonts. Apply
// stores the controls and lets the window show them at once; Cancel puts
// back everything as it was when the dialog opened, earlier Applies,
// colour orders and shading included.
#pragma once

#include "graphs/common/GraphPreferencesDialog.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/core/Ordination3DPreferenceSnapshot.h"

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace graphs {

struct GraphState;

class TOrdination3DGraphOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    // `apply` makes the window show the values now in force.
    TOrdination3DGraphOptionsForm(GraphState& state, QWidget* parent, std::function<void()> apply);

    // The window's group categories and its once-a-showing flag for the
    // question about the number of shades (null: never asked).
    void askShadeCount(int categoryCount, bool* asked);
    // Enables the group controls that depend on colour coding and shading.
    void ColorCodeCheckBoxClick();
    // The control of a key of the record ("Symbol Row Size", ...).
    QWidget* control(const QString& key) const;

    void GetOptions(const TOrdination3DOptions& from, int page = -1);
    bool SetOptions() override;

    // OK first offers to change the number of shades (once a showing).
    void done(int result) override;

  protected:
    void PageDefaults(int page) override;
    void RestoreBackup() override;

  private:
    struct Binding {
        QString key;
        int page;
        QWidget* widget;
        std::function<void(const TOrdination3DOptions&)> load;
        std::function<void(TOrdination3DOptions&)> store;
    };
    void BuildFormat(QWidget* page);
    void BuildStyles(QWidget* page);
    void BuildFonts(QWidget* page);
    void UpdateFonts();

    std::vector<Binding> bindings_;
    FontsOf<TOrdination3DOptions> dialogFonts_;
    std::array<QLabel*, kFontCount<TOrdination3DOptions>> fontSamples_{};
    Ordination3DPreferenceSnapshot backup_;
    QComboBox* groupVariable_ = nullptr;
    // "Colors" (the group colour order) and "Color Shading".
    QPushButton* groupColors_ = nullptr;
    QPushButton* shading_ = nullptr;

  private:
    GraphState& state_;
    int categoryCount_ = 0;
    bool* shadeCountAsked_ = nullptr;
};

} // namespace graphs
