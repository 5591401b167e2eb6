// The dendrogram file of the main window: File > Open > Dendrogram, its
// Reopen entry, the file a cluster analysis leaves, and Graph > Cluster
// Dendrogram, which shows the dendrogram window on that file.
#pragma once

#include <QString>

class TMainForm;

class DendrogramCommands {
  public:
    explicit DendrogramCommands(TMainForm& main) : main_(main) {}

    // The current file: the top of the dendrogram history, the menus
    // renewed and the project marked changed.
    void OpenDendrogram(const QString& path);
    // The "Open Dendrogram File" dialog; true when a file was chosen.
    bool OpenADendrogram();
    // File > Open > Dendrogram: choose a file, then show it.
    void DendrogramOpenClick();
    // Graph > Cluster Dendrogram.
    void ClusterDendogramClick();

  private:
    TMainForm& main_;
};
