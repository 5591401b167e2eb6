// The check boxes of a preferences dialog, kept in tables of rows
// {key, text, field}: the box of each row is found by its key in the
// dialog's map, and shows or sets the options' bool field of the row.
#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QString>

#include <array>
#include <cstddef>
#include <map>
#include <string>

namespace graphs {

using PreferenceCheckBoxMap = std::map<std::string, QCheckBox*>;

template <class Options> struct PreferenceCheck {
    const char* key;
    const char* text;
    bool Options::*field;
};

// The boxes the curve windows' "Format" pages share, in their order, from
// "Tick marks" to "One color shading".
template <class Options> constexpr std::array<PreferenceCheck<Options>, 11> CurveGraphChecks() {
    return {{
        {"Tick Marks", "Tick marks", &Options::TickMarks},
        {"Tick Labels", "Tick labels", &Options::TickLabels},
        {"Label Every Other Tick", "Label every other tick", &Options::LabelEveryOtherTick},
        {"Show Legend", "Show legend", &Options::ShowLegend},
        {"Show Legend Frame", "Show legend frame", &Options::ShowLegendFrame},
        {"Transparent Legends", "Transparent legends", &Options::TransparentLegends},
        {"Transparent Gif", "Save GIF transparent", &Options::TransparentGif},
        {"Print BW", "Print in black and white", &Options::PrintBW},
        {"Save BW", "Save in black and white", &Options::SaveBW},
        {"Copy BW", "Copy in black and white", &Options::CopyBW},
        {"Gray Scale", "One color shading", &Options::GrayScale},
    }};
}

// The rows of `a`, then those of `b`.
template <class Options, std::size_t A, std::size_t B>
constexpr std::array<PreferenceCheck<Options>, A + B>
JoinPreferenceChecks(const std::array<PreferenceCheck<Options>, A>& a,
                     const std::array<PreferenceCheck<Options>, B>& b) {
    std::array<PreferenceCheck<Options>, A + B> all{};
    for (std::size_t i = 0; i < A; ++i)
        all[i] = a[i];
    for (std::size_t i = 0; i < B; ++i)
        all[A + i] = b[i];
    return all;
}

// One box a row, under one another in `layout`, owned by `owner`.
template <class Rows>
void AddPreferenceCheckBoxes(const Rows& rows, QBoxLayout* layout, QWidget* owner,
                             PreferenceCheckBoxMap& boxes) {
    for (const auto& r : rows) {
        auto* box = new QCheckBox(QString::fromLatin1(r.text), owner);
        layout->addWidget(box);
        boxes[r.key] = box;
    }
}

template <class Rows, class Options>
void ShowPreferenceChecks(const Rows& rows, const Options& o, const PreferenceCheckBoxMap& boxes) {
    for (const auto& r : rows)
        boxes.at(r.key)->setChecked(o.*(r.field));
}

template <class Rows, class Options>
void StorePreferenceChecks(const Rows& rows, Options& o, const PreferenceCheckBoxMap& boxes) {
    for (const auto& r : rows)
        o.*(r.field) = boxes.at(r.key)->isChecked();
}

template <class Rows, class Options>
void CopyPreferenceChecks(const Rows& rows, Options& to, const Options& from) {
    for (const auto& r : rows)
        to.*(r.field) = from.*(r.field);
}

} // namespace graphs
