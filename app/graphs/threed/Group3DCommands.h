// The 3D graph's Groups menu: the grouping variable of the second matrix, the order of its categories in the
// legend, the categories hidden, and the group colours.
#pragma once

namespace graphs {

class Ordination3DModel;
class Ordination3DView;

class Group3DCommands {
  public:
    Group3DCommands(Ordination3DModel& model, Ordination3DView& view) : m(model), v(view) {}

    void SelectGroupClick();
    void LegendEdit();
    // Offers the preferences when colour coding is off; false then.
    bool CkCodingEnabled();
    void ReorderCategoriesClick();
    void HideCategoriesClick();

  private:
    Ordination3DModel& m;
    Ordination3DView& v;
};

} // namespace graphs
