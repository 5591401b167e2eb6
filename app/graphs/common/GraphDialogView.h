// What the commands of a graph window need to open its dialogs: a parent
// for them, a way to run one modally (a test may answer instead), and the
// program's folders the file dialogs start from. Each window's view
// interface adds what its own commands need.
#pragma once

class QDialog;
class QWidget;

namespace tavrel::app {
class AppFolders;
}

namespace graphs {

class GraphDialogView {
  public:
    virtual ~GraphDialogView() = default;

    virtual QWidget* dialogParent() = 0;
    virtual int runDialog(QDialog& dialog) = 0;
    virtual tavrel::app::AppFolders& folders() = 0;
};

} // namespace graphs
