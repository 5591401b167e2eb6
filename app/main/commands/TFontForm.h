// The Fonts dialog: the screen and printer fonts of matrix and text
// windows, on the pages "Screen" and "Printer". It works on a copy of the
// program's fonts and stores it on OK.
#pragma once

#include "base/FieldBindings.h"
#include "base/core/ChildFonts.h"
#include "matrix/core/SlotTable.h"

#include <QDialog>

#include <functional>

class QTabWidget;

class TFontForm : public QDialog {
    Q_OBJECT
  public:
    // OK writes the fonts into `fonts`; the default cell size goes to the
    // matrix slots of `table`.
    TFontForm(tavrel::app::TChildFontSet& fonts, tavrel::app::SlotTable& table, QWidget* parent = nullptr);

    // The page shown last (0 Screen, 1 Printer), kept for the next showing.
    static int& LastPage();
    // The Qt font of one of the program's font records.
    static QFont ToQFont(const tavrel::app::TChildFont& f);

    // Called when the default cell size was applied, for the open grids.
    std::function<void()> cellSizeApplied;

    // A "Font" button: `page` 0 Screen / 1 Printer, `kind` 0 matrices / 1 text.
    void FontButtonClick(int page, int kind);
    void PageDefaultsClick();
    void AllDefaultsClick();

    const tavrel::app::TChildFontSet& working() const { return working_; }

  protected:
    void done(int result) override;

  private:
    tavrel::app::TChildFont& fontOf(int page, int kind);
    void showFonts();
    void applyDefaultCellSize();

    tavrel::app::TChildFontSet& fonts_;
    tavrel::app::SlotTable& slotTable_;
    tavrel::app::TChildFontSet working_;
    // The labels and check boxes showing the working fonts.
    FieldBindings<tavrel::app::TChildFontSet> shown_;
    QTabWidget* pages_;
    bool mirroring_ = false;
};
