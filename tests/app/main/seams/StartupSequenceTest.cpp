/*
 * Puts the save question of a modified project through a table of cases, with a recording host in
 * place of the window and a fake user interface that supplies the answers. Each case builds a new
 * fixture, sets its flags and the outcome of a save, and calls CkProjectModified once. It then
 * compares the result, the number of saves and the modified flag, and checks the question's text
 * and buttons where one is expected.
 */
#include "main/window/StartupSequence.h"

#include "main/runner/GaugeLoader.h"
#include "QuietMainWindow.h"
#include "main/project/SlotServices.h"
#include "main/runner/TAnalysisRunner.h"
#include "base/core/IniFile.h"
#include "options/core/SettingsRecords.h"

#include "FakeUi.h"
#include "session/core/Session.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A host that records what the sequence asks of the window.
class RecordingHost final : public StartupHost {
  public:
    QWidget window;
    bool saveResult = true;
    int saves = 0;
    QWidget* MainWindow() override { return &window; }
    QAction* action(const QString&) const override { return nullptr; }
    void UpdateMenus() override {}
    void UpdateProjectModified() override {}
    void UpdateReopenMenu() override {}
    void SetCaption() override {}
    void BuildAddInMenu() override {}
    void OpenAProject(const QString&) override {}
    void OpenAMatrix(int) override {}
    void OpenAText(int) override {}
    // Counts the request and returns the preset outcome without touching projectModified, so the
    // flag that turns false after a successful save is cleared by the sequence and not by this
    // host.
    bool SaveProjectClick() override {
        ++saves;
        return saveResult;
    }
    bool OpenFilesDifferFromProject() override { return false; }
};

// Holds everything the sequence is built from. The sequence comes last, so the members handed to
// it are constructed before it and destroyed after it.
struct Window {
    RecordingHost host;
    testsupport::QuietMainWindow quietWindow;
    TAnalysisRunner runner{tavrel::app::Session::current()};
    SlotServices slotServices{quietWindow, tavrel::app::Session::current(), runner};
    GaugeLoader gauge;
    tavrel::app::IniFile ini;
    tavrel::app::ProgramSettings settings;
    tavrel::app::SharedSettings shared;
    QString programFolder, batchFolder, version6Folder;
    int graphFilesChoice = 2;
    bool projectModified = false, closingProgram = false, busy = false, printerAvailable = false,
         closed = false;
    StartupPaths paths;
    std::optional<QStringList> commandLine;
    StartupSequence sequence{host,
                             {runner,
                              slotServices,
                              gauge,
                              nullptr,
                              nullptr,
                              nullptr,
                              ini,
                              settings,
                              shared,
                              programFolder,
                              batchFolder,
                              version6Folder,
                              graphFilesChoice,
                              projectModified,
                              closingProgram,
                              busy,
                              printerAvailable,
                              closed,
                              paths,
                              commandLine}};
};

} // namespace

// The save question of a modified project, as the window's close and the
// project commands ask it: its buttons, and what each answer does to the
// window's project state.
TEST(StartupSequence, AModifiedProjectIsSavedOnlyAsAnswered) {
    struct Case {
        const char* name;
        bool modified;
        bool closing;
        // Also decides whether an answer is queued and whether the message checks run.
        std::optional<platform::MsgButton> answer; // none: no question expected
        bool saveResult;
        bool result;
        int saves;
        bool modifiedAfter;
    };
    // The result tells the caller whether it may go on. Answering No goes on without a save and
    // still clears the flag, while a failed save or Cancel returns false and leaves the project
    // marked as modified.
    const Case cases[] = {
        {"unmodified", false, false, std::nullopt, true, true, 0, false},
        {"no", true, false, platform::No, true, true, 0, false},
        {"yes saves", true, false, platform::Yes, true, true, 1, false},
        {"yes, save fails", true, false, platform::Yes, false, false, 1, true},
        {"cancel at close", true, true, platform::Cancel, true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake interface and its scope are declared before the window, so they are still in
        // place while the window is destroyed.
        testsupport::FakeUi ui;
        platform::ScopedUi scoped(ui);
        Window w;
        // This path is expected word for word in the question's text.
        w.settings.project = "/projects/Survey.7prj";
        w.projectModified = c.modified;
        w.closingProgram = c.closing;
        w.host.saveResult = c.saveResult;
        if (c.answer)
            ui.buttonAnswers.push_back(*c.answer);
        EXPECT_EQ(w.sequence.CkProjectModified(), c.result);
        EXPECT_EQ(w.host.saves, c.saves);
        // The test reads its own variable here: in the "no" case it starts true and must end
        // false, so the sequence has to work on this variable and not on a copy.
        EXPECT_EQ(w.projectModified, c.modifiedAfter);
        if (!c.answer) {
            EXPECT_TRUE(ui.messages.isEmpty());
            continue;
        }
        // Stops the test unless exactly one question was asked, since the checks below read the
        // first message.
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("/projects/Survey.7prj has been modified.\rSave project?"));
        // Cancel is offered only while the program is closing: the last case expects three
        // buttons, the other questions just Yes and No.
        const unsigned buttons =
            c.closing ? (platform::Yes | platform::No | platform::Cancel) : (platform::Yes | platform::No);
        EXPECT_EQ(ui.messages[0].buttons, buttons);
    }
}
