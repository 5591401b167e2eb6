// The graph-window menu's choice of the files a graph reads: 2 both files,
// 1 column file only, 0 row file only, -1 none ticked. A command that points
// the user at one graph file sets it meanwhile and puts the old one back.
#pragma once

class GraphFilesChoice {
  public:
    virtual ~GraphFilesChoice() = default;

    virtual int GetGraphFilesChoice() = 0;
    virtual void SetGraphFilesChoice(int choice) = 0;
};
