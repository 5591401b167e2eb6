// The output settings a plot window's options carry alike (the graph
// colour, "Save B&W", "Copy B&W", "Print B&W", the transparent GIF) bound
// into the window's output source once, from the window's own options and
// colour tables. A gray background keeps its shade in black-and-white
// bitmaps unless the window says otherwise afterwards.
#pragma once

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/core/ColorTables.h"

namespace graphs {

template <class Options>
void bindOutputOptions(GraphOutputSource& source, const ColorTables& colorTables, Options& windowOptions) {
    Options* const options = &windowOptions;
    const ColorTables* const tables = &colorTables;
    source.background = [options, tables](bool bw) {
        return toQColor(backgroundColor(*tables, checkedBackground(options->GraphColor), bw));
    };
    source.saveBW = [options] { return static_cast<bool>(options->SaveBW); };
    source.copyBW = [options] { return static_cast<bool>(options->CopyBW); };
    source.printBW = [options] { return static_cast<bool>(options->PrintBW); };
    source.setPrintBW = [options](bool on) { options->PrintBW = on; };
    source.transparentGif = [options] { return static_cast<bool>(options->TransparentGif); };
    source.blackAndWhiteNeedsGreys = [options] { return options->GraphColor == 1; };
}

} // namespace graphs
