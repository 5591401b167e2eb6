// The "Symbol Code Categories" and "Color Code Categories" boxes of the group
// dialogs (Hide Categories, Select Grouping Variable): set from a window's
// options before the dialog runs, and taken back into them after OK.
#pragma once

#include <QCheckBox>

namespace graphs {

template <class Form, class Options> void setCodingBoxes(Form& form, const Options& options) {
    form.SymbolCodeCheckBox->setChecked(options.SymbolCode);
    form.ColorCodeCheckBox->setChecked(options.ColorCode);
}

template <class Form, class Options> void takeCodingBoxes(const Form& form, Options& options) {
    options.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    options.ColorCode = form.ColorCodeCheckBox->isChecked();
}

} // namespace graphs
