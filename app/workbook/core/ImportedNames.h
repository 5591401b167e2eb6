// The row and column names of an import as the matrix file keeps them:
// 8-bit Windows-1252 text of at most 12 characters. What the way there
// changed is kept for the message at the end of the import: names whose
// characters Windows-1252 cannot carry, names cut to 12 characters, and
// the names made unique where the cut (or the conversion) joined two
// different names into one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrel::app {

// What one name became; both texts in UTF-8, for the message.
struct NameChange {
    std::string original;
    std::string became;
    bool madeUnique = false;
};

class ImportedNames {
  public:
    // `lossy`: what each text that lost characters became -> its text as
    // written (UTF-8); may be null.
    explicit ImportedNames(const std::unordered_map<std::string, std::string>* lossy = nullptr)
        : lossy_(lossy) {}

    // The names of one list (row names or column names), each a piece as
    // read (Windows-1252): trimmed, cut to 12 characters and trimmed again.
    // Where two different names end as one, every later one takes a "~2",
    // "~3", ... ending that no other name of the list has. Names that were
    // equal already in the file stay equal (the duplicate check lists them).
    // `written` (same length, may be null): each name as the file wrote it
    // (UTF-8), empty where the piece is the text as written. It tells apart
    // names that only the conversion to 8-bit text made equal (several
    // Cyrillic names all "??????"): they are kept apart like names the cut
    // joined, and each is listed once with what it became.
    std::vector<std::string> settle(const std::vector<std::string>& pieces,
                                    const std::vector<std::string>* written = nullptr);

    // Names that held characters Windows-1252 lacks.
    const std::vector<NameChange>& unconvertible() const { return unconvertible_; }
    // Names longer than 12 characters (that converted whole).
    const std::vector<NameChange>& cut() const { return cut_; }
    bool changedAny() const { return !unconvertible_.empty() || !cut_.empty(); }

    static constexpr std::size_t NameLength = 12;

  private:
    const std::unordered_map<std::string, std::string>* lossy_;
    std::vector<NameChange> unconvertible_;
    std::vector<NameChange> cut_;
};

} // namespace tavrel::app
