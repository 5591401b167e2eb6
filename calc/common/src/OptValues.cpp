/*
 * Holds the option settings in arrays addressed by item, in one shared instance handed out by
 * OPTVALS. Text items start as blanks of the width that textWidth derives from their library
 * field, and setText formats new text to that same width.
 */
#include "calc/OptValues.h"

#include "calc/FieldFormat.h"
#include "tavrel/OptionItems.h"

namespace calc {

int OptValues::textWidth(Item item) {
    const int number = tavrel::options::itemNumber(item);
    // Numbers outside 1 to Items get width 0, like an item that is not text, before optionItem is
    // asked about them.
    if (number < 1 || number > Items)
        return 0;
    using LF = tavrel::options::LibraryField;
    switch (tavrel::options::optionItem(item).libField) {
    case LF::Text240:
        return 240;
    case LF::Text80:
        return 80;
    case LF::Text20:
        return 20;
    case LF::Text12:
        return 12;
    case LF::Text4:
        return 4;
    default:
        return 0;
    }
}

void OptValues::clear() {
    version_.assign(20, ' ');
    ints_.fill(0);
    ints2_.fill(0);
    reals_.fill(0.0f);
    cuts_.fill(0.0f);
    badCut_.clear();
    texts_[0].clear();
    for (int number = 1; number <= Items; ++number) {
        const Item item = tavrel::options::itemAt(number);
        // A non-text item has width 0, so its slot becomes an empty string.
        texts_[index(item)].assign(static_cast<std::size_t>(textWidth(item)), ' ');
    }
}

void OptValues::setVersionText(const std::string& text) {
    version_ = fmt::A(text, 20);
}

void OptValues::setText(Item item, const std::string& v) {
    texts_[index(item)] = fmt::A(v, textWidth(item));
}

OptValues& OPTVALS() {
    static OptValues store;
    return store;
}

} // namespace calc
