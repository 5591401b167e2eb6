// The two-way dendrogram file of the main window (File > Open > Two Way
// Dendrogram, its Reopen entry, the file a two-way cluster analysis
// leaves), Graph > Two-way Cluster Dendrogram, and Graph > Ordered Main
// Matrix, which shows the main matrix as a heat map in the order of the
// open graph files.
#pragma once

#include <QString>

class TMainForm;

class TwoWayDendrogramCommands {
  public:
    explicit TwoWayDendrogramCommands(TMainForm& main) : main_(main) {}

    // The current two-way file: top of its history, menus renewed.
    void OpenTwoWayDendrogram(const QString& path);
    // The "Open Two Way Dendrogram File" dialog; true when a file was chosen.
    bool OpenATwoWayDendrogram();
    void TwoWayOpenClick();
    void TwoWayDendrogramClick();
    void OrderedMainMatrixClick();

  private:
    TMainForm& main_;
};
