// A plot window that shows one data file of its own kind (the species-area
// curves, the NMS scree plot): it is created once by the main window and
// shown modally, and reads its file at the first show after the main window
// named a new one. This class holds what such windows share: the file and
// whether it is read, the main window's services, the reading with its
// hourglass, abort and message, the caption, and the File-menu commands on
// the data file and on the window's preference files.
#pragma once

#include "graphs/common/GraphWindow.h"
#include "graphs/common/PreferencesFileCommands.h"
#include "graphs/common/core/ColorTables.h"

#include <QDialog>
#include <QWidget>
#include <QString>

#include <functional>
#include <string>

class QMenuBar;
class QPainter;

namespace graphs {

struct GraphState;

// What the window asks of the main window.
struct DataFileHost {
    // The main window's open dialog for the window's kind of file; true when
    // a file was chosen (the main window then names it with SetFileName and
    // clears Loaded).
    std::function<bool()> OpenFile;
    // The window's file changed (Save Data For Graph As): the main window
    // records it and files it in its recent list.
    std::function<void(const QString&)> FileNameChanged;
    // Copies a file; false (after its own message) on failure.
    std::function<bool(const QString& from, const QString& to)> CopyFile;
    // Runs a modal dialog of the window (QDialog::exec unless a test seam is set).
    std::function<int(QDialog&)> RunDialog;
};

// What sets one kind of data file apart.
struct DataFileKind {
    // The caption before the file's name ("NMS Scree Plot - ").
    QString captionPrefix;
    // "Save Data For Graph As": the dialog's caption, filter and the suffix
    // added to a name without one.
    QString saveCaption, saveFilter, saveSuffix;
    // The window's preference files: filter and suffix.
    QString preferencesFilter, preferencesSuffix;
    // Reads and writes the window's section of a preference file.
    bool (*readPreferences)(GraphState&, const std::string& path) = nullptr;
    bool (*writePreferences)(const GraphState&, const std::string& path, std::string* reason) = nullptr;
};

// The outcome of reading the data file: ok, or the message to show (empty
// when the user aborted the reading).
struct DataFileRead {
    bool ok = true;
    std::string message;
};

class DataFileGraphWindow : public GraphWindow {
    Q_OBJECT
  public:
    DataFileGraphWindow(GraphState& state, DataFileKind kind, tavrel::app::AppFolders& folders,
                        tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);
    ~DataFileGraphWindow() override;

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    const GraphState& State() const { return state_; }
    DataFileHost& Host() { return host_; }

    // The file the window shows; naming one does not read it.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& path) { fileName_ = path; }
    // The file has been read; cleared when the main window names a new one,
    // so that the next show reads it.
    bool Loaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    // The picture kind last chosen in "Save Graph As" (1 EMF .. 8 SVG).
    int PictureSaveType() const { return pictureSaveType_; }
    void SetPictureSaveType(int type) { pictureSaveType_ = type; }

    // Reads FileName; true on success (with a message on failure, none
    // when the user aborted).
    bool ReadDataFile();
    // The caption prefix and the file's name.
    void SetCaption();

    // The colour of curve colour `index` on `background`: the foreground in
    // black and white, a shade with one-colour shading, else the category
    // colour.
    TColor CurveColor(int index, int background, bool blackAndWhite, bool grayScale) const;

    // The paint box the graph is drawn in.
    class GraphBox;
    QWidget* PaintBox() const { return paintBox_; }
    // The size of the graph area on the screen.
    QSize GraphSize() const;

    // File-menu handlers.
    void OpenGraphClick();
    void SaveFileAsClick();
    void OpenPreferencesClick();
    void SavePreferencesAsClick();
    // Shows the preferences in force.
    virtual void UpdatePreferences() = 0;

  protected:
    void showEvent(QShowEvent* event) override;

    // Reads the data file at `path` into the window's data; `aborted` says
    // whether the user stopped the reading.
    virtual DataFileRead readFile(const std::string& path, const std::function<bool()>& aborted) = 0;
    // The window's own state after a successful read.
    virtual void fileRead() {}
    // At each show, before the file is read: labels and legends back to their places.
    virtual void startShowing() {}
    // At a show of a file read before.
    virtual void showAgain() {}

    // The paint box (named `name`) painting with `paint` and then the labels over it.
    GraphBox* makeGraphBox(const char* name, std::function<void(QPainter&, const QSize&)> paint);
    // A paint box of the window's own making.
    void setPaintBox(QWidget* paintBox) { paintBox_ = paintBox; }
    // The File and Edit menus of the window, with `addTextLabel` for "&Add Text Label".
    void addDataFileMenus(QMenuBar* bar, std::function<void()> addTextLabel);
    int* pictureSaveTypeSlot() { return &pictureSaveType_; }
    int runDialog(QDialog& dialog);
    // The page of the preferences dialog shown last.
    int& preferencesPage() { return preferencesPage_; }

  private:
    GraphState& state_;
    DataFileKind kind_;
    PreferencesFileCommands preferencesFile_;
    DataFileHost host_;
    QString fileName_;
    bool loaded_ = false;
    int pictureSaveType_ = 1;
    int preferencesPage_ = 0;
    QWidget* paintBox_ = nullptr;
};

// The paint box of a data-file window: the graph at the box's own size,
// then the movable labels over it.
class DataFileGraphWindow::GraphBox : public QWidget {
  public:
    GraphBox(const char* name, std::function<void(QPainter&, const QSize&)> paint, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void(QPainter&, const QSize&)> paint_;
};

} // namespace graphs
