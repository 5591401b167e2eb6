// What the cluster graph windows (dendrogram, two-way dendrogram, ordered
// matrix) each give the main window and their tests: the record of the
// main window's services the window asks for, and the runner of its modal
// dialogs (QDialog::exec unless a test sets its own).
#pragma once

#include <QDialog>

#include <functional>
#include <utility>

namespace graphs {

template <class HostRecord> class ClusterWindowSeams {
  public:
    // What the window asks of the main window.
    HostRecord& Host() { return host_; }
    // Runs a dialog of the window modally (QDialog::exec unless a test sets its own).
    void SetRunDialog(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }
    const std::function<int(QDialog&)>& RunDialogSeam() const { return runDialog_; }

  protected:
    HostRecord host_;
    std::function<int(QDialog&)> runDialog_;
};

} // namespace graphs
