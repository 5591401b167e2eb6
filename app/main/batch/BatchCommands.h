// The File menu's batch commands: recording one command into the batch
// folder, the batch window with its sets, playing a set and gleaning batch
// results. The main window owns one instance and routes the runner's
// recording hand-over and the batch window's reopening here.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/CommandGroups.h"
#include "main/hosts/MainWindowCommands.h"
#include "main/hosts/SlotOpening.h"
#include "main/hosts/HostSet.h"
#include "main/core/BatchCommandFile.h"
#include "main/core/BatchSetFile.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <set>
#include <string>
#include <vector>

class TAbortForm;

class BatchCommands {
  public:
    explicit BatchCommands(HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, CommandGroups,
                                   MainWindowCommands, SlotOpening, tavrel::app::Session>
                               hosts);
    ~BatchCommands();

    // ---- Recording -----------------------------------------------------------
    void RecordBatchClick();
    // Called in place of running `module` (empty for saves, imports and
    // exports) while a recording is armed.
    void GetRecording(const QString& module, int type);
    // The save dialog of the command file, insisting on the batch folder;
    // false when the user gives up.
    bool AskBatchCommandFile(QString& fileName);
    void FreeAbortForm();
    // Save As of the main or second matrix while recording: recorded, not
    // done; the file to save to is chosen in the command's properties.
    void RecordSaveAs(int slot);
    // The abort strip's button while recording: nothing is written.
    void AbortRecording();

    // ---- Sets and playback ------------------------------------------------------
    void NewBatchClick();
    void OpenBatchClick();
    void DeleteBatchClick();
    void GleanBatchResultsClick();
    // The batch window, modal, for the current set.
    void Batch();
    void PlayABatch(bool deleteOldResults);
    void StopBatchTimer();

    QString batchSetFile() const;
    // The abort strip (null when none shows).
    TAbortForm* abortWindow() const;
    // The remaining time of the running loops, in days.
    double RemainingTime = 0;

  private:
    struct PlayRow {
        tavrel::app::BatchSetRow row;
        tavrel::app::BatchCommandRecord command;
        std::string path;
        std::string module; // the module it plays, for types 0, 1, 6 and 7
    };
    struct Playback {
        std::vector<PlayRow> rows;
        bool deleteOld = false;
        std::set<std::string> cleared;
        std::string lastResultsFile;
        bool keptResults = false;
    };

    void showAbortWindow(const QString& text, const QColor& colour);
    bool loadPlayback(const std::string& setFile, Playback& play);
    bool confirmOverwrites(const Playback& play);
    bool RunBatchCommand(Playback& play, std::size_t index);
    bool playModule(const PlayRow& r);
    bool takeResults(Playback& play, const PlayRow& r);
    void TimerTimer();
    bool openProperties(const QStringList& names, int row);

    WorkHost& work_;
    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    CommandGroups& groups_;
    MainWindowCommands& mainCommands_;
    SlotOpening& slots_;
    tavrel::app::Session& session_;
    QPointer<TAbortForm> abort_;
    QTimer timer_;
    bool abortRequest_ = false;
};
