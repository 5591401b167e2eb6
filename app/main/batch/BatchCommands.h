// The File menu's batch commands: recording one command into the batch
// folder, the batch window with its sets, playing a set and gleaning batch
// results. The main window owns one instance; it gives the runner the
// recorder that turns a launch into a batch command while a recording is
// armed, and plays each command's run with its own outcome consumer.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/CommandHostRefs.h"
#include "main/hosts/SlotEditing.h"
#include "main/hosts/SlotOpening.h"
#include "main/hosts/BatchRecorder.h"
#include "main/batch/BatchCommandRecorder.h"
#include "main/batch/BatchPlaybackConsumer.h"
#include "main/core/BatchCommandFile.h"
#include "main/core/BatchSetFile.h"
#include "options/core/OptionValues.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <set>
#include <string>
#include <vector>

class TAbortForm;

class BatchCommands final : public BatchRecorder, private CommandHostRefs {
  public:
    explicit BatchCommands(HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, CommandGroups,
                                   MainWindowCommands, SlotOpening, SlotEditing, tavrel::app::Session>
                               hosts);
    ~BatchCommands() override;

    // ---- Recording -----------------------------------------------------------
    void RecordBatchClick();
    // Called in place of running `module` (empty for saves, imports and
    // exports) while a recording is armed.
    void GetRecording(const QString& module, int type) override;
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
    void Batch() override;
    // Plays the current set; false when the user chose at a question not
    // to play it (nothing was played).
    bool PlayABatch(bool deleteOldResults);
    void StopBatchTimer();

    QString batchSetFile() const;
    // The consumer that applies the outcomes of the commands a batch plays.
    BatchPlaybackConsumer& PlaybackConsumer() { return playback_; }
    // The abort strip (null when none shows).
    TAbortForm* abortWindow() const;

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
        // The line of the last results file where this play's block begins:
        // the result window opens there when the play ends.
        int startLine = 0;
        // Where the play stopped: the row whose command failed, or the row
        // that was to run next when the user stopped the play.
        std::optional<std::size_t> failedRow;
        std::optional<std::size_t> abortedAt;
        // Why the failed command failed (its module's error text, a file
        // it could not reach), told with the news that the play stopped.
        QString reason;
        bool moduleFailed = false;
        // The user stopped the module of the row at abortedAt (Cancel in the
        // progress window): a stop, not a failure.
        bool stoppedInModule = false;
    };

    void showAbortWindow(const QString& text, const QColor& colour);
    bool loadPlayback(const std::string& setFile, Playback& play);
    // The one question before a set plays: the user's files it deletes or
    // replaces, and the open files with unsaved changes it replaces, which
    // the user saves or discards there; false when nothing is to play.
    bool confirmOverwrites(const Playback& play);
    // The open slots with unsaved changes that playing `play` replaces.
    std::vector<int> unsavedReplacedSlots(const Playback& play);
    // Saves (or lets go of) the changes of `unsaved`; false when a save
    // was cancelled or failed.
    bool settleUnsaved(const std::vector<int>& unsaved, bool save);
    bool RunBatchCommand(Playback& play, std::size_t index);
    bool playModule(const PlayRow& r);
    bool takeResults(Playback& play, const PlayRow& r);
    // The one message of a play that stopped before its end: what failed,
    // and the commands that did not run.
    void tellStopped(const Playback& play);
    // "File access error" for `path`: kept for that message while a set
    // plays, shown at once otherwise.
    void accessFailure(const std::string& path, const std::string& reason = {});
    void TimerTimer();
    bool openProperties(const QStringList& names, int row);
    PlaybackServices playbackServices();
    // The matrix slots out of editing and the text slots saved or let go,
    // each asked in turn; false when the user cancelled one.
    bool slotsSettled();
    // Before a recording: the matrix slots that hold an unsaved working
    // copy are saved under a name of the user's, so that the command names
    // the file the user sees; false when the user would not, or a save
    // was cancelled or failed.
    bool workingCopiesSaved();

    WorkHost& work_;
    SlotOpening& slots_;
    SlotEditing& editing_;
    BatchCommandRecorder recorder_;
    BatchPlaybackConsumer playback_;
    QPointer<TAbortForm> abort_;
    QTimer timer_;
    bool abortRequest_ = false;
    // The analysis options as the user left them for interactive work when
    // the recording was armed: the command's set-up dialogs write into the
    // same values, and the recording ends by putting them back.
    std::optional<tavrel::app::OptionValues> interactiveOptions_;
    void keepInteractiveOptions();
    void restoreInteractiveOptions();
    // The play under way (null when none): a failed module's error text is
    // kept there for the message that ends the play.
    Playback* playing_ = nullptr;
    // The remaining time of the running loops, in days.
    double remainingTime_ = 0;
};
