// OPTVALS, the options store of a calculation library: every item of the
// analysis options file TAVREL7.OPT as read, addressed by the item's name
// (tavrel/OptionItemNames.h, the names of the shared item table). One store per library, set afresh by every
// run: the entry routine clears it, sets its own defaults, then READOPTS
// overwrites what the file holds.
#pragma once

#include "tavrel/OptionItemNames.h"

#include <array>
#include <cstdint>
#include <string>

namespace calc {

using tavrel::options::Item;

class OptValues {
  public:
    static constexpr int Items = 334;
    static constexpr int CutLevels = 9;

    OptValues() { clear(); }

    // Zeros every number, blanks every text to its item's width and the
    // version text to 20 characters.
    void clear();

    // The first 20 characters of line 1, blank-padded.
    const std::string& versionText() const { return version_; }
    void setVersionText(const std::string& text);

    // Integer items, and the first value of a pair (the seed).
    std::int32_t i(Item item) const { return ints_[index(item)]; }
    void setI(Item item, std::int32_t v) { ints_[index(item)] = v; }
    // The second value of a pair item.
    std::int32_t i2(Item item) const { return ints2_[index(item)]; }
    void setI2(Item item, std::int32_t v) { ints2_[index(item)] = v; }
    // Real items, single precision.
    float r(Item item) const { return reals_[index(item)]; }
    void setR(Item item, float v) { reals_[index(item)] = v; }
    // Text items: exactly the item's width (240, 80, 20, 12 or 4), blank-padded.
    const std::string& text(Item item) const { return texts_[index(item)]; }
    // Stores text blank-padded or cut to the item's width.
    void setText(Item item, const std::string& v);
    // Item 82: the nine cut levels.
    float cutLevel(int k) const { return cuts_[static_cast<std::size_t>(k)]; } // 0..8
    void setCutLevel(int k, float v) { cuts_[static_cast<std::size_t>(k)] = v; }
    // The first cut level line of item 82 that could not be read, as the
    // file holds it; empty when all were read. Only a run that uses the
    // user's cut levels refuses over it.
    const std::string& unreadableCutLevel() const { return badCut_; }
    void setUnreadableCutLevel(const std::string& text) { badCut_ = text; }

    // Width of a text item (0 for other kinds).
    static int textWidth(Item item);

  private:
    static std::size_t index(Item item) {
        const int number = tavrel::options::itemNumber(item);
        return number >= 1 && number <= Items ? static_cast<std::size_t>(number) : 0u;
    }

    std::string version_;
    std::array<std::int32_t, Items + 1> ints_{};
    std::array<std::int32_t, Items + 1> ints2_{};
    std::array<float, Items + 1> reals_{};
    std::array<std::string, Items + 1> texts_{};
    std::array<float, CutLevels> cuts_{};
    std::string badCut_;
};

// The library's one store.
OptValues& OPTVALS();

} // namespace calc
