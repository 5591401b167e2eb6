// File > "Open Preferences" and "Save Preferences As" of the plot windows:
// each window has its own kind of option file ("<kind> option file
// (*.opN)"), read and written by its own section functions; the dialogs,
// the default name "Graph7.opN", the reserved-name check, the last folder
// and the messages are the same for all of them.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace tavrel::app {
struct AppFolders;
}

namespace graphs {

class PreferencesFileCommands {
  public:
    // `filter` is the file type shown ("Distributions option file (*.op8)"),
    // `extension` the one added to a name without one ("op8").
    PreferencesFileCommands(QString filter, QString extension);

    // Asks for a file and reads it; true when the preferences in force
    // changed (the window then applies them). The dialogs start in the
    // default folder of `folders` and set its last folder.
    bool Open(tavrel::app::AppFolders& folders,
              const std::function<bool(const std::string& path)>& read) const;
    // Asks for a name (again after a reserved one) and writes the file;
    // `write` gives the system's reason when it fails, which the message
    // then names.
    void SaveAs(tavrel::app::AppFolders& folders,
                const std::function<bool(const std::string& path, std::string* reason)>& write) const;

  private:
    QString filter_, extension_;
};

} // namespace graphs
