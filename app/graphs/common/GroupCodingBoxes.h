// The "Symbol Code Categories" and "Color Code Categories" boxes of the group
// dialogs (Hide Categories, Select Grouping Variable): set from a window's
// options before the dialog runs, and taken back into them after OK.
#pragma once

#include "base/DialogControls.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace graphs {

// Adds both boxes to `layout` of the dialog `form`.
inline void addCodingBoxes(QWidget& form, QBoxLayout& layout) {
    layout.addWidget(
        NewControl<QCheckBox>(&form, "SymbolCodeCheckBox", QStringLiteral("Symbol code categories")));
    layout.addWidget(
        NewControl<QCheckBox>(&form, "ColorCodeCheckBox", QStringLiteral("Color code categories")));
}

inline QCheckBox* symbolCodeBox(const QObject& form) {
    return ControlOf<QCheckBox>(form, "SymbolCodeCheckBox");
}

inline QCheckBox* colorCodeBox(const QObject& form) {
    return ControlOf<QCheckBox>(form, "ColorCodeCheckBox");
}

template <class Options> void setCodingBoxes(const QObject& form, const Options& options) {
    symbolCodeBox(form)->setChecked(options.SymbolCode);
    colorCodeBox(form)->setChecked(options.ColorCode);
}

template <class Options> void takeCodingBoxes(const QObject& form, Options& options) {
    options.SymbolCode = symbolCodeBox(form)->isChecked();
    options.ColorCode = colorCodeBox(form)->isChecked();
}

} // namespace graphs
