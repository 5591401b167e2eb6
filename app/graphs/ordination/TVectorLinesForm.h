// "Manual Successional Vectors": the user assembles series of row points
// in the order of their sequence. The dialog edits the shared series as the
// user works; OK only checks that some series holds two points. A drag
// within "Series Points" moves the selected block to the drop position.
#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class QGroupBox;

namespace graphs {

class TVectorLinesForm : public QDialog {
    Q_OBJECT
  public:
    // `pointNames`: the row points in list order. `openFile` and `saveFile`
    // are the owner's file commands.
    TVectorLinesForm(const QStringList& pointNames, std::function<void()> openFile,
                     std::function<void()> saveFile, QWidget* parent = nullptr);
    QListWidget* AvailablePointsListBox = nullptr;
    QListWidget* LinesListBox = nullptr;
    QListWidget* LinePointsListBox = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* AddSeriesButton = nullptr;
    QPushButton* DeleteSeriesButton = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* ClearAllButton = nullptr;
    QPushButton* AddAllButton = nullptr;
    QPushButton* RemoveAllButton = nullptr;
    QGroupBox* TranslationRadioGroup = nullptr;

    void UpdateLinesList();        // the series list from the shared series
    void UpdateLinePointsList();   // the selected series' points
    void UpdateCurrentLinesList(); // the selected series from its points list
    void UpdateButtons();
    void AddButtonClick();
    void RemoveButtonClick();
    void AddSeriesClick();
    void DeleteSeriesClick();
    void ClearAllClick();
    void AddAllClick();
    void RemoveAllClick();
    // The drag within the series points: the selected items go to `drop`.
    void MovePoints(int dragStart, int drop);

    bool FormCloseQuery();
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int current() const;
    int dragStart_ = -1;
};

} // namespace graphs
