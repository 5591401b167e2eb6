// What the graph windows' preferences dialogs share: the pages, the row of
// OK, Cancel, Apply, Page Defaults, All Defaults and Help under them, Apply
// enabled by any change, and Cancel taking back every Apply of the showing
// (the window is brought up to date again). A dialog fills the pages, reads
// its controls in SetOptions, sets a page to the factory values in
// PageDefaults and puts the options it saved at its start back in
// RestoreBackup.
#pragma once

#include "help/core/HelpTopics.h"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

class QCheckBox;
class QPushButton;
class QTabWidget;
class RadioGroup;

namespace graphs {

struct GraphState;
class GraphFontsPage;
class PreferencePickers;

class GraphPreferencesDialog : public QDialog {
    Q_OBJECT
  public:
    // Controls into the options; false (after its message) when an entry
    // is refused. Disables Apply.
    virtual bool SetOptions() = 0;

    // Cancel after a change: the backup and the window's update; OK with a
    // change not yet applied: SetOptions first (a refusal keeps the dialog).
    void done(int result) override;

    // The page shown (when the dialog closed), and the page to show.
    int Page() const;
    void ShowPage(int index);
    // The page `index` as it was added (its scroll area left out).
    QWidget* PageWidget(int index) const;

    // Shown at the size the pages ask for, cut to the screen's work area
    // (the pages then scroll; the buttons stay in view).
    void setVisible(bool visible) override;

  protected:
    // `update` brings the window up to date after Apply and after Cancel.
    GraphPreferencesDialog(std::function<void()> update, QWidget* parent);

    // Lays out the pages above the button row; `defaultsHints` gives the
    // defaults buttons their hints; with `enterIsOk` Enter presses OK
    // whichever button has the focus.
    void AddButtonRow(help::Topic topic, bool defaultsHints = false, bool enterIsOk = false);
    // A control changed (ignored while the dialog loads its controls).
    void MarkChanged();
    // A change the dialog stored in the options at once: Cancel takes it
    // back; Apply stays as it is.
    void MarkStoredChange() { changed_ = true; }
    // The controls hold the options in force: nothing to apply yet.
    void ShownUnchanged();
    virtual void PageDefaults(int page) = 0;

    // The "Background Color" (White, Gray, Black, Navy) and "Tick Type"
    // (In, Out, Crossed) groups, and the five line-style names.
    static RadioGroup* NewBackgroundGroup(QWidget* page);
    static RadioGroup* NewTickTypeGroup(QWidget* page);
    static QStringList DashStyleNames();
    // "Color Shading" opens the shade table; a table taken with OK counts as
    // a change, after `redraw` has repainted the samples.
    QPushButton* NewShadingButton(GraphState& state, QWidget* owner, std::function<void()> redraw);
    // The fonts page with one button a caption, added as the next page;
    // then `page` (0..2) is the page shown first.
    GraphFontsPage* AddFontsPage(const QStringList& captions, int page);
    // Any tick of a box applies `rules` and counts as a change; so does any
    // choice in the groups.
    void ConnectChanges(const std::map<std::string, QCheckBox*>& boxes, std::function<void()> rules,
                        std::initializer_list<RadioGroup*> groups);
    // The pickers' samples follow the background and the one-colour
    // shading chosen, and are drawn again on a change of page.
    void BindPickers(PreferencePickers& pickers, RadioGroup* background, QCheckBox* oneColour);
    // An entry refused: the first page comes to the front with the message;
    // false.
    bool RefuseOnFirstPage(const QString& message);
    virtual void RestoreBackup() = 0;

    bool loading_ = false;
    std::function<void()> update_;
    // The pages, and the buttons under them the dialogs enable or press.
    QTabWidget* PreferencesPageControl = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton *OkButton = nullptr, *CancelButton = nullptr, *PageDefaultsButton = nullptr,
                *AllDefaultsButton = nullptr;

  private:
    bool changed_ = false;
};

} // namespace graphs
