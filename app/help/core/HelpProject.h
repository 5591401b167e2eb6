// The help pages as a Qt help project: the contents (the sections of the
// contents page, the pages they list and each page's sections), the index
// (page titles and section headings) and the file list, from which the help
// generator compiles the help the program's help window shows. Pages the
// contents page does not list still get an entry of their own, so a new
// page is never left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace help {

struct HelpPageSource {
    std::string file; // name in the help folder, e.g. "pca.html"
    std::string html; // its text (UTF-8)
};

// The namespace and virtual folder of the compiled help: pages are
// "qthelp://org.tavrel.help/doc/<file>".
inline constexpr std::string_view HelpNamespace = "org.tavrel.help";
inline constexpr std::string_view HelpVirtualFolder = "doc";
// The contents page every help window starts from.
inline constexpr std::string_view HelpContentsPage = "index.html";

// The .qhp text. `extraFiles` (style sheets, pictures) are listed as files.
std::string HelpProjectXml(const std::vector<HelpPageSource>& pages,
                           const std::vector<std::string>& extraFiles);
// The .qhcp text of a collection that compiles `qhpFile` into `qchFile` and
// holds it.
std::string HelpCollectionProjectXml(std::string_view qhpFile, std::string_view qchFile);

// A whole help page from its body: the part between the common header (the
// link back to the contents) and the end of the page, opening with the
// page's one <h1> title, which is also the title of the document. Empty
// when the body has no <h1> title.
std::string HelpPageHtml(std::string_view body);

// The plain text of an HTML fragment: tags dropped, entities decoded to
// UTF-8, white space collapsed.
std::string PlainText(std::string_view html);

} // namespace help
