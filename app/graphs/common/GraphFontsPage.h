// The "Fonts" page of the graph preferences dialogs: a button per font with
// a sample beside it reading the font's name, " Size: " and its size, drawn
// in that font, and "All Fonts", which first asks which parts of one chosen
// font to copy to every font. The page edits a working copy; the dialog
// stores it on OK or Apply.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class QDialog;
class QLabel;
class QPushButton;

namespace graphs {

class GraphFontsPage : public QWidget {
    Q_OBJECT
  public:
    explicit GraphFontsPage(const QStringList& captions, QWidget* parent = nullptr);

    template <std::size_t N> void setFonts(const std::array<TGraphFont, N>& fonts) {
        fonts_.assign(fonts.begin(), fonts.end());
        fonts_.resize(buttons_.size());
        showSamples();
    }
    template <std::size_t N> std::array<TGraphFont, N> fonts() const {
        std::array<TGraphFont, N> out{};
        for (std::size_t i = 0; i < N && i < fonts_.size(); ++i)
            out[i] = fonts_[i];
        return out;
    }
    const TGraphFont& font(int i) const { return fonts_[static_cast<std::size_t>(i)]; }

    QPushButton* FontButton(int i) const { return buttons_[static_cast<std::size_t>(i)]; }
    QLabel* Sample(int i) const { return samples_[static_cast<std::size_t>(i)]; }
    QPushButton* AllFontsButton() const { return allFonts_; }

    // Runs the "All Fonts" question (default: exec).
    std::function<int(QDialog&)> runDialog;
    // A font changed.
    std::function<void()> changed;

    void FontButtonClick(int i);
    void AllFontsButtonClick();

  private:
    void showSamples();
    std::vector<QPushButton*> buttons_;
    QPushButton* allFonts_ = nullptr;
    std::vector<QLabel*> samples_;
    std::vector<TGraphFont> fonts_;
};

} // namespace graphs
