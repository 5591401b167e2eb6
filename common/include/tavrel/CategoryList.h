// The categories of one categorical column as a matrix file codes them:
// codes 1, 2, ... in the order the names first occur, names equal without
// regard to case one category (the form met first is kept). A name longer
// than the file holds (20 bytes) is cut, but two different names are never
// joined by the cut: where the cut name is already another category's, the
// later one ends in "~2", "~3", ... instead. Each cut is kept, so that an
// import can say which names it shortened. The program's matrix writer and
// the conversion module share this rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrel::qel {

// The title under which an import lists the categories it shortened, each
// as "   <name>  ->  <name in the file>" ("  (made unique)" after one kept
// apart): the program's import message, and the conversion module's report
// from which the program takes its list.
inline constexpr std::string_view CutCategoriesTitle = "Categories cut to 20 characters:";

class CategoryList {
  public:
    struct Cut {
        std::string original; // as given
        std::string became;   // as the file names it
        bool madeUnique = false;
    };

    // The code (1-based) of `name`, appending it when new.
    std::uint32_t code(std::string_view name);

    // The names as the file holds them, in code order.
    const std::vector<std::string>& names() const { return names_; }
    // The new names that were cut or made unique, in order.
    const std::vector<Cut>& cuts() const { return cuts_; }

  private:
    std::vector<std::string> names_;
    std::vector<Cut> cuts_;
    std::unordered_map<std::string, std::uint32_t> byGiven_; // folded name as given -> code
    std::unordered_map<std::string, std::uint32_t> inFile_;  // folded name in the file -> code
};

} // namespace tavrel::qel
