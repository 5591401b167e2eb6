// The 3D graph's Groups menu: the grouping variable of the second matrix, the order of its categories in the
// legend, the categories hidden, and the group colours.
#pragma once

class QMenuBar;

namespace graphs {

class TOrdination3DForm;

class Group3DCommands {
  public:
    explicit Group3DCommands(TOrdination3DForm& window) : w(window) {}

    void BuildGroupCommands(QMenuBar* bar);
    void SelectGroupClick();
    void LegendEdit();
    bool CkCodingEnabled();
    void ReorderCategoriesClick();
    void HideCategoriesClick();

  private:
    TOrdination3DForm& w;
};

} // namespace graphs
