// The maker's web addresses that the program opens in the browser.
#pragma once

namespace tavrel::app {

// Base address of the maker's site, ending in '/'.
inline constexpr const char* MakerWebSite = "https://www.tavrel.org/";
// The page for updating by hand.
inline constexpr const char* UpdatePage = "tavrel7fixes.htm";
// The Getting Started booklet's page, for when the booklet cannot be opened here.
inline constexpr const char* BookletPage = "booklet.htm";
// The booklet shipped in the program folder.
inline constexpr const char* BookletFile = "TavrelBooklet7.pdf";

} // namespace tavrel::app
