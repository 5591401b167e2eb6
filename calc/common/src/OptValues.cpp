#include "calc/OptValues.h"

#include "calc/FieldFormat.h"
#include "tavrel/OptionItems.h"

namespace calc {

int OptValues::textWidth(int item) {
    if (item < 1 || item > Items)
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
    for (int item = 0; item <= Items; ++item)
        texts_[static_cast<std::size_t>(item)].assign(static_cast<std::size_t>(textWidth(item)), ' ');
}

void OptValues::setVersionText(const std::string& text) {
    version_ = fmt::A(text, 20);
}

void OptValues::setText(int item, const std::string& v) {
    texts_[index(item)] = fmt::A(v, textWidth(item));
}

OptValues& OPTVALS() {
    static OptValues store;
    return store;
}

} // namespace calc
