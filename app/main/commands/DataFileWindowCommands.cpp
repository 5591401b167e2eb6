/*
 * Keeps one graph window and the settings entry that names its data file in step. Opening,
 * reopening and taking up a run's file all store the path, hand it to the window and mark the
 * window as not loaded; showing is a separate modal step. The Kind record picks the settings
 * entry, the history and the window factory, so the same code serves different windows. Callbacks
 * given to the window lead back into this object when the user opens or renames a file there.
 */
#include "main/commands/DataFileWindowCommands.h"
#include "main/runner/TAnalysisRunner.h"

#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "graphs/plots/DataFileGraphWindow.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QDateTime>
#include <QFileInfo>

namespace app = tavrel::app;

// Only a reference to the Kind is kept, so the record passed in must outlive this object.
DataFileWindowCommands::DataFileWindowCommands(Hosts hosts, const Kind& kind)
    : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()),
      program_(hosts.get<ProgramSettingsHost>()), windows_(hosts.get<WindowHost>()),
      session_(hosts.get<tavrel::app::Session>()), kind_(kind) {}

DataFileWindowCommands::~DataFileWindowCommands() = default;

graphs::DataFileGraphWindow& DataFileWindowCommands::Window() {
    // The factory runs once; later calls return the same window with its callbacks in place. The
    // callbacks that capture this need the command object to live as long as the window can call
    // them.
    if (!window_) {
        window_ = kind_.make(session_, windows_.MainWindow());
        window_->SetFileName(
            platform::fromFileText(program_.sharedSettings().graphWindowFiles[kind_.fileIndex]));
        graphs::DataFileHost& h = window_->Host();
        h.OpenFile = [this] { return OpenAFile(); };
        // Takes the same settings and history steps as Open, but leaves the window's loaded state
        // and the project's modified state alone.
        h.FileNameChanged = [this](const QString& path) {
            program_.sharedSettings().graphWindowFiles[kind_.fileIndex] = platform::toFileText(path);
            app::AddToRecentList(session_.folders(), kind_.recentKind,
                                 program_.sharedSettings().histories[kind_.history], path);
            menus_.UpdateMenus();
        };
        h.CopyFile = [this](const QString& from, const QString& to) {
            return work_.runner().CopyFile(from, to);
        };
        h.RunDialog = [&windows = windows_](QDialog& d) { return windows.ExecModal(d); };
    }
    return *window_;
}

void DataFileWindowCommands::Open(const QString& path) {
    // Made absolute first, so the window, the settings and the history hold the same path whatever
    // the working directory is later.
    const QString full = QFileInfo(path).absoluteFilePath();
    Window().SetFileName(full);
    program_.sharedSettings().graphWindowFiles[kind_.fileIndex] = platform::toFileText(full);
    app::AddToRecentList(session_.folders(), kind_.recentKind,
                         program_.sharedSettings().histories[kind_.history], full);
    Window().SetLoaded(false);
    menus_.UpdateMenus();
    menus_.UpdateProjectModified();
}

bool DataFileWindowCommands::OpenAFile() {
    const app::RecentList& history = program_.sharedSettings().histories[kind_.history];
    // The dialog starts at the latest file of this kind, or in the default folder while the
    // history is empty.
    const QString initial = history.empty()
                                ? platform::fromFileText(app::GetDefaultFolder(session_.folders()))
                                : platform::fromFileText(history.front());
    const QString file = platform::ui().openFileName(QString::fromUtf8(kind_.openTitle), initial,
                                                     QString::fromUtf8(kind_.filter));
    if (file.isEmpty())
        return false;
    Open(file);
    return true;
}

void DataFileWindowCommands::OpenClick() {
    if (OpenAFile())
        show();
}

void DataFileWindowCommands::ShowClick() {
    // The file in force may have changed under a window made before: a
    // project opened since names its own, or a run rewrote it. The window
    // reads it again rather than show what it read then.
    const QString current =
        platform::fromFileText(program_.sharedSettings().graphWindowFiles[kind_.fileIndex]);
    if (current.isEmpty())
        return;
    const QFileInfo info(current);
    // Size and time are joined with a space: 1200 bytes written at millisecond 5000 give "1200
    // 5000". A rewrite that keeps the size still shows through the time.
    const QString stamp = QString::number(info.size()) + QLatin1Char(' ') +
                          QString::number(info.lastModified().toMSecsSinceEpoch());
    if (Window().FileName() != current || stamp != shownStamp_) {
        Window().SetFileName(current);
        Window().SetLoaded(false);
    }
    // The stamp was taken before the modal show, so a rewrite while the window is up is noticed at
    // the next ShowClick.
    shownStamp_ = stamp;
    show();
}

void DataFileWindowCommands::ReopenClick(const QString& path) {
    Open(path);
    show();
}

void DataFileWindowCommands::SetFile(const QString& path) {
    Window().SetFileName(path);
    // Unlike Open, this takes the path as given, adds nothing to the history and does not renew
    // the project's modified state.
    program_.sharedSettings().graphWindowFiles[kind_.fileIndex] = platform::toFileText(path);
    Window().SetLoaded(false);
    menus_.UpdateMenus();
}

void DataFileWindowCommands::show() {
    windows_.ExecModal(Window());
}
