/*
 * Moves the dendrogram record, its page count and its fonts between the graph state and one INI
 * section. The section functions work on a document that is already open; the file functions wrap
 * them in callbacks and leave the path handling to the option file helpers. Reading and writing
 * visit the three parts in the same order.
 */
#include "graphs/common/core/TDendrogramOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

void readDendrogramSection(const tavrel::app::IniFile& ini, TDendrogramOptions& options,
                           FontsOf<TDendrogramOptions>& fonts, std::int32_t& pages) {
    // The page count lies outside the record, between its keys and the fonts.
    options = recordDefaults<TDendrogramOptions>();
    // Each output gets its factory value before the reader runs, so nothing of the caller's
    // earlier settings carries over into the result.
    fonts = fontDefaults<TDendrogramOptions>();
    pages = kDendrogramPrintingPagesDefault;
    using D = GraphRecord<TDendrogramOptions>;
    const GraphSectionReader r(ini, kDendrogramSection);
    D::describe(options, r);
    // The range 1 to 999 is given only on reading; the writer passes the count on without one.
    r.int32("Printing Pages", pages, 1, 999);
    r.fonts(D::fontNames.data(), fonts.data(), kFontCount<TDendrogramOptions>);
}

void writeDendrogramSection(tavrel::app::IniFile& ini, const TDendrogramOptions& options,
                            const FontsOf<TDendrogramOptions>& fonts, std::int32_t pages) {
    using D = GraphRecord<TDendrogramOptions>;
    const GraphSectionWriter w(ini, kDendrogramSection);
    D::describe(options, w);
    w.int32("Printing Pages", pages);
    w.fonts(D::fontNames.data(), fonts.data(), kFontCount<TDendrogramOptions>);
}

bool ReadDendrogramOptions(GraphState& state, const std::string& path) {
    // The state is captured by reference, so the callback fills the caller's record, fonts and
    // page count in place.
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readDendrogramSection(ini, state.dendrogramOptions, state.dendrogramFonts,
                              state.dendrogramPrintingPages);
    });
}

bool WriteDendrogramOptions(const GraphState& state, const std::string& path, std::string* reason) {
    return writeOptionFile(
        path,
        [&state](tavrel::app::IniFile& ini) {
            writeDendrogramSection(ini, state.dendrogramOptions, state.dendrogramFonts,
                                   state.dendrogramPrintingPages);
        },
        reason);
}

} // namespace graphs
