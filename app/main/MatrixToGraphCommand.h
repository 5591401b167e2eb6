// "Tools | Matrix To Graph": turns a matrix into a graph file through the
// outside module gridtoplot7, then offers the file's folder or opens the
// file as the graph row or column file.
#pragma once

class TMainForm;

class MatrixToGraphCommand {
  public:
    explicit MatrixToGraphCommand(TMainForm& form) : form_(form) {}

    // `slot`: the main (0), second (1) or traits (2) matrix.
    void MatrixToGraphClick(int slot);

  private:
    TMainForm& form_;
};
