// What the cluster graph windows (dendrogram, two-way dendrogram, ordered
// matrix) each give the main window and their tests: the record of the
// main window's services the window asks for, and the runner of its modal
// dialogs (QDialog::exec unless a test sets its own).
#pragma once

#include <QDialog>

#include <functional>
#include <utility>

namespace graphs {

// The runner of a window's modal dialogs.
class ClusterDialogSeam {
  public:
    // Runs a dialog of the window modally (QDialog::exec unless a test sets its own).
    void SetRunDialog(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }
    const std::function<int(QDialog&)>& RunDialogSeam() const { return runDialog_; }

  protected:
    std::function<int(QDialog&)> runDialog_;
};

// The record of the main window's services a window asks for.
template <class HostRecord> class ClusterHostSeam {
  public:
    // What the window asks of the main window.
    HostRecord& Host() { return host_; }

  protected:
    HostRecord host_;
};

template <class HostRecord>
class ClusterWindowSeams : public ClusterDialogSeam, public ClusterHostSeam<HostRecord> {};

} // namespace graphs
