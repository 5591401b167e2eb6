// The kinds of file a save dialog offers, read from its filter text
// ("Qel (*.qel);;Comma-delimited (*.csv)"): which filter a proposed file
// starts the dialog on, and the name a chosen file is saved under. The kind
// follows the chosen filter unless the typed name's extension names another
// kind of the list; a name whose extension names none gets the chosen
// kind's extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

struct SaveFilters {
    // The filters as the dialog lists them, and the one extension each
    // names (lower case, without the dot; empty for "All files (*.*)" or a
    // filter of several patterns).
    std::vector<std::string> filters;
    std::vector<std::string> extensions;

    explicit SaveFilters(std::string_view filterText);

    // The position of the filter whose extension `path` has (any case), or
    // -1.
    int ofPath(std::string_view path) const;
    // The filter a dialog proposing `path` starts on: its kind's, else the
    // first.
    int startFor(std::string_view path) const;
    // The position of the filter whose text is `filter`, or -1.
    int indexOf(std::string_view filter) const;
    // The name `path` is saved under when `chosen` was the filter: as typed
    // when its extension names a kind of the list, else with the chosen
    // filter's extension added (when that filter names one).
    std::string pathFor(std::string_view path, int chosen) const;
};

} // namespace tavrel::app
