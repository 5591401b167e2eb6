#include "options/core/OptionsFileReader.h"

#include "tavrel/OptionItems.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

namespace tavrel::app {

namespace to = tavrel::options;

namespace {

// Lines of the file one by one; LF or CR LF, a trailing CR is dropped.
class LineCursor {
  public:
    explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }

    std::optional<std::string_view> next() {
        if (atEnd())
            return std::nullopt;
        const auto eol = bytes_.find('\n', pos_);
        std::string_view line =
            eol == std::string_view::npos ? bytes_.substr(pos_) : bytes_.substr(pos_, eol - pos_);
        pos_ = eol == std::string_view::npos ? bytes_.size() : eol + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

std::string_view cutTo(std::string_view text, std::size_t capacity) {
    return capacity != 0 && text.size() > capacity ? text.substr(0, capacity) : text;
}

// The held text of a real the reader accepted, cut to the item's capacity.
// A cut that drops only decimals ("12.3456" held as "12.34") is kept; one
// that would drop whole digits or the exponent ("5000000000." as
// "50000000", "9.9E+01" as "9.9E+") would hand the libraries another number,
// so the shortest text of the same single is held instead ("5e+09", "99").
// None when even that does not fit.
std::optional<std::string> heldRealText(std::string_view line, double value, std::size_t capacity, char sep) {
    std::string held = localizeReal(line, sep);
    if (capacity == 0 || held.size() <= capacity)
        return held;
    const std::string_view cut = std::string_view(line).substr(0, capacity);
    if (cut.find('.') != std::string_view::npos && line.find_first_of("EeDd") == std::string_view::npos)
        return localizeReal(cut, sep);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    held = localizeReal(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), sep);
    if (held.size() <= capacity)
        return held;
    return std::nullopt;
}

void setFallback(OptionValues& values, const to::OptionItem& item, const OptionSlot& slot, char sep) {
    if (item.fallbackFromDefaults) {
        // The run-count items fall back to their analysis's factory value.
        const OptionSlot defaults = values.itemSlots(item.number).defaults;
        if (defaults.text && slot.text) {
            *slot.text = *defaults.text;
            return;
        }
    }
    assignFileValue(slot, item, item.fallback, sep);
}

void readWholeOptions(OptionValues& values, const to::OptionItem& item, const OptionSlot& slot,
                      std::string_view line, char sep) {
    const auto parsed = to::parseWhole(line);
    if (!parsed || !to::acceptsWhole(item, *parsed)) {
        setFallback(values, item, slot, sep);
        return;
    }
    const long long held = *parsed - to::writeOffset(item);
    if (slot.u16)
        *slot.u16 = static_cast<std::uint16_t>(held);
    else if (slot.i32)
        *slot.i32 = static_cast<std::int32_t>(held);
}

void readText(OptionValues& values, const to::OptionItem& item, const OptionSlot& slot, std::string_view line,
              char sep) {
    const std::string_view held = cutTo(line, item.capacity);
    if (item.read == to::ReadRule::AsRead || !item.numericText) {
        *slot.text = std::string(held);
        return;
    }
    if (held.empty() && item.emptyAccepted) {
        slot.text->clear();
        return;
    }
    const auto parsed = to::parseWhole(held);
    if (parsed && to::acceptsWhole(item, *parsed))
        *slot.text = std::string(held);
    else
        setFallback(values, item, slot, sep);
}

void readReal(OptionValues& values, const to::OptionItem& item, const OptionSlot& slot, std::string_view line,
              char sep) {
    if (line.empty() && item.emptyAccepted) {
        slot.text->clear();
        return;
    }
    const auto parsed = to::parseReal(line);
    const auto held = parsed && to::acceptsReal(item, *parsed)
                          ? heldRealText(line, *parsed, item.capacity, sep)
                          : std::nullopt;
    if (held)
        *slot.text = *held;
    else
        setFallback(values, item, slot, sep);
}

void readCutLevel(const to::OptionItem& item, std::string& level, std::string_view line, char sep) {
    const auto parsed = line.empty() ? std::nullopt : to::parseReal(line);
    const auto held = parsed ? heldRealText(line, *parsed, item.capacity, sep) : std::nullopt;
    if (line.empty())
        level.clear();
    else if (held)
        level = *held;
    else
        level.assign(1, '0');
}

// Without a file the reals whose initial values carry a point are brought
// into the user's notation, so that the set-up dialogs can take them.
void localizeInitialReals(OptionValues& values, char sep) {
    if (sep == '.')
        return;
    for (const to::Item real : {to::Item::Cutoff, to::Item::ClustrBetaValue, to::Item::StepLength,
                                to::Item::NMSStable, to::Item::IndicatorGroupSize}) {
        const auto& item = to::optionItem(real);
        std::string* text = values.itemSlots(real).current.text;
        *text = std::string(cutTo(localizeReal(*text, sep), item.capacity));
    }
}

} // namespace

void readOptionsText(OptionValues& values, std::string_view bytes, const OptionsReadContext& context) {
    const char sep = context.decimalSeparator;
    LineCursor lines(bytes);
    lines.next(); // the version line is not checked

    // Item 1 is read even from an empty file, which so empties the title.
    {
        const auto& item = to::optionItem(to::Item::Description);
        lines.next();
        const auto value = lines.next();
        *values.itemSlots(to::Item::Description).current.text =
            std::string(cutTo(value.value_or(std::string_view{}), item.capacity));
    }

    for (int number = 2; number <= to::ItemCount; ++number) {
        const auto& item = to::optionItem(number);
        if (lines.atEnd())
            return;
        lines.next(); // label line
        const int count = to::valueLineCount(item);
        std::string_view valueLines[to::CutLevelCount];
        for (int i = 0; i < count; ++i) {
            const auto line = lines.next();
            // An item cut off in the middle is not taken: it keeps its
            // value like the items after it.
            if (!line)
                return;
            valueLines[i] = *line;
        }

        bool skip = item.read == to::ReadRule::NotRead;
        if (item.read == to::ReadRule::BatchOnly && !context.batchPlaying)
            skip = true;
        if (skip)
            continue;

        const OptionSlot slot = values.itemSlots(number).current;
        switch (item.kind) {
        case to::ProgramKind::NotUsed:
            break;
        case to::ProgramKind::Choice:
        case to::ProgramKind::OffsetChoice:
        case to::ProgramKind::Integer:
        case to::ProgramKind::Integer32:
            readWholeOptions(values, item, slot, valueLines[0], sep);
            break;
        case to::ProgramKind::ShortText:
        case to::ProgramKind::LongText:
        case to::ProgramKind::SeedPair:
            readText(values, item, slot, valueLines[0], sep);
            break;
        case to::ProgramKind::Real:
            readReal(values, item, slot, valueLines[0], sep);
            break;
        case to::ProgramKind::CutLevels:
            for (int i = 0; i < to::CutLevelCount; ++i)
                readCutLevel(item, (*slot.cuts)[static_cast<std::size_t>(i)], valueLines[i], sep);
            break;
        }
    }
}

OptionsReadOutcome ReadOptionsFile(OptionValues& values, const std::string& fileName,
                                   const OptionsReadContext& context) {
    std::ifstream in(fileName, std::ios::binary);
    std::string bytes;
    if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!in && !in.eof()) {
        localizeInitialReals(values, context.decimalSeparator);
        return OptionsReadOutcome::NotOpened;
    }
    readOptionsText(values, bytes, context);
    return OptionsReadOutcome::Read;
}

} // namespace tavrel::app
