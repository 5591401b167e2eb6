// What the preference dialogs of the one-record plot windows (species-area
// curves, NMS scree plot, distributions plot) have in common: the record and
// fonts they edit in the graph state, the copies of both and of the colour
// tables taken when the dialog opens (Cancel after Apply puts them back),
// the check boxes by option key, the background and tick type groups, and
// the fonts page with its "All Fonts" button.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "graphs/common/core/GraphState.h"

#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/GraphPreferencesDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace graphs {

template <class Options> class PlotPreferencesDialog : public GraphPreferencesDialog {
  public:
    using Fonts = FontsOf<Options>;

    void AllFontsButtonClick() { fontsPage_->AllFontsButtonClick(); }

  protected:
    // `options` and `fonts` name the record and fonts edited in `state`.
    PlotPreferencesDialog(GraphState& state, Options GraphState::*options, Fonts GraphState::*fonts,
                          std::function<void()> update, QWidget* parent)
        : GraphPreferencesDialog(std::move(update), parent), state_(state), options_(options), fonts_(fonts),
          backup_(state.*options), backupFonts_(state.*fonts), backupTables_(state.colorTables) {}

    // The fonts page, one button a caption; then `page` is shown first.
    template <std::size_t N> void AddPlotFontsPage(const char* const (&captions)[N], int page) {
        QStringList list;
        for (const char* c : captions)
            list << QString::fromLatin1(c);
        fontsPage_ = AddFontsPage(list, page);
    }
    // Each check box is named after its option's key.
    void NameCheckBoxes() {
        for (auto& [key, box] : checks_)
            box->setObjectName(QString::fromStdString(key));
    }

    Options& options() { return state_.*options_; }
    Fonts shownFonts() const { return fontsPage_->template fonts<std::tuple_size_v<Fonts>>(); }
    // The fonts shown into the state.
    void storeFonts() { state_.*fonts_ = shownFonts(); }

    void RestoreBackup() override {
        state_.*options_ = backup_;
        state_.*fonts_ = backupFonts_;
        state_.colorTables = backupTables_;
    }

    GraphState& state_;
    std::map<std::string, QCheckBox*> checks_; // by the option's key
    GraphFontsPage* fontsPage_ = nullptr;
    RadioGroup* background_ = nullptr;
    RadioGroup* tickType_ = nullptr;

  private:
    Options GraphState::*options_;
    Fonts GraphState::*fonts_;
    Options backup_;
    Fonts backupFonts_;
    ColorTables backupTables_;
};

} // namespace graphs
