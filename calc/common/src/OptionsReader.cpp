/*
 * Reads the options file into the shared OPTVALS store in item-number order, writing an echo file
 * and an error log on the way. READOPTS takes the version line, then picks a reader method by each
 * item's library field. The methods consume a label line and then the value lines, so position in
 * the file is the only link between a value and its item. stopFlag ends the loop at the end of the
 * file, while rangeFlag remembers that some item had a problem and decides whether the echo file
 * is kept.
 */
#include "calc/OptionsReader.h"

#include "calc/FieldFormat.h"
#include "calc/FieldReader.h"
#include "tavrel/CalculableValue.h"
#include "tavrel/OptionItems.h"
#include "tavrel/WorkFiles.h"

#include <cmath>
#include <cstdio>

namespace calc {
namespace {

// Number of items READOPTS reads, counted from item 1; setOptionsItemCount keeps it between 0 and
// ItemCount.
int g_itemCount = tavrel::options::ItemCount;

constexpr int LabelWidth = 80;
// Real items read columns 1-12 and cut levels 1-10, both with three
// implied decimals when the field has no point.
constexpr int RealField = 12;
constexpr int CutField = 10;
constexpr int ImpliedDecimals = 3;

std::string itemNumber(int item, int w) {
    return fmt::I(item, w);
}

bool inRangeInt(std::int32_t v, double lo, double hi) {
    return v >= lo && v <= hi;
}

// The limits are narrowed to single precision too, so a value equal to a limit passes. As a float,
// 0.1 lies slightly above the double 0.1 and would otherwise fail a maximum of 0.1.
bool inRangeReal(float v, double lo, double hi) {
    return v >= static_cast<float>(lo) && v <= static_cast<float>(hi);
}

} // namespace

void setOptionsItemCount(int count) {
    g_itemCount = count < 0 ? 0 : count > tavrel::options::ItemCount ? tavrel::options::ItemCount : count;
}
int optionsItemCount() {
    return g_itemCount;
}

void OptionsReader::logEndOfFile() {
    logLine("");
    logLine("End of file in TAVREL7.OPT, item:" + itemNumber(counter, 5));
    stopFlag = 1;
}

// Raises counter before the read, so a log message names the item being attempted, and clears
// stopFlag so that it speaks for this item alone.
bool OptionsReader::startItem(std::string& label) {
    ++counter;
    stopFlag = 0;
    if (next(label))
        return true;
    logEndOfFile();
    return false;
}

// Takes the label and the value line before anything is judged, so a value that turns out bad
// still leaves the file at the line after it.
bool OptionsReader::startNumberItem(std::string& label, std::string& line) {
    if (!startItem(label))
        return false;
    if (!next(line)) {
        logEndOfFile();
        return false;
    }
    label = fmt::A(label, LabelWidth);
    return true;
}

void OptionsReader::logItemProblem(const std::string& label, const std::string& problem) {
    logLine("");
    logLine(label);
    logLine(problem + " in TAVREL7.OPT, item:" + itemNumber(counter, 5));
    // Set for read errors as well as range errors; a single one is enough for READOPTS to keep the
    // echo file.
    rangeFlag = 1;
}

// The number is stored before the range test, so an out-of-range value is logged and still reaches
// the caller. A missing line or an unreadable field leaves value as it was.
void OptionsReader::OPTINT(std::int32_t& value, double minimum, double maximum) {
    std::string label, line;
    if (!startNumberItem(label, line))
        return;
    std::int32_t v = 0;
    if (!fmt::readInt(fmt::column(line, 1, 10), v)) {
        logItemProblem(label, " Read error");
        return;
    }
    value = v;
    echo_.writeLine(label);
    if (inRangeInt(v, minimum, maximum)) {
        echo_.writeLine(fmt::I(v, 12));
        return;
    }
    logItemProblem(label, "Out of range value");
    logLine(fmt::I(v, 12));
    logLine(fmt::I(std::llround(minimum), 12) + " = minimum allowed");
    logLine(fmt::I(std::llround(maximum), 12) + " = maximum allowed");
}

// Both lines must read before either number is stored, so one bad line leaves the whole pair as it
// was. The second number is read and range-checked even when storeSecond is false, as READOPTS
// passes for RdaRandomSeeds; it is then just not stored.
void OptionsReader::OPTINT2(std::int32_t& first, std::int32_t& second, double minimum, double maximum,
                            bool storeSecond) {
    std::string label, line1, line2;
    if (!startNumberItem(label, line1))
        return;
    if (!next(line2)) {
        logEndOfFile();
        return;
    }
    std::int32_t v1 = 0, v2 = 0;
    if (!fmt::readInt(fmt::column(line1, 1, 10), v1) || !fmt::readInt(fmt::column(line2, 1, 10), v2)) {
        logItemProblem(label, "Read error");
        return;
    }
    first = v1;
    if (storeSecond)
        second = v2;
    echo_.writeLine(label);
    for (std::int32_t v : {v1, v2}) {
        if (inRangeInt(v, minimum, maximum)) {
            echo_.writeLine(fmt::I(v, 12));
        } else {
            logItemProblem(label, "Out of range value");
        }
    }
}

void OptionsReader::OPTREAL(float& value, double minimum, double maximum) {
    std::string label, line;
    if (!startNumberItem(label, line))
        return;
    double d = 0.0;
    const std::string field = fmt::column(line, 1, RealField);
    // Without a point the implied decimals scale the number: 1500 reads as 1.5, while 1.5 is taken
    // as written.
    if (!fmt::readReal(field, ImpliedDecimals, d)) {
        logItemProblem(label, " Read error");
        return;
    }
    // NaN, an infinity or a number beyond the single range ("1.0E+999",
    // "3.5E+38") is no setting any calculation can use: it is refused like
    // a text that does not read, and the item keeps the library's value.
    if (!tavrel::isCalculable(d)) {
        logItemProblem(label, " Read error");
        logLine(" Not a finite number: " + std::string(fmt::trimLeft(fmt::trimRight(field))));
        return;
    }
    // This cast must stay behind the isCalculable test, because converting a double outside the
    // float range is undefined.
    const float v = static_cast<float>(d);
    value = v;
    echo_.writeLine(label);
    if (inRangeReal(v, minimum, maximum)) {
        echo_.writeLine(fmt::G(v, 12, 3));
        return;
    }
    logItemProblem(label, "Out of range value");
}

void OptionsReader::OPTTEXT(std::string& text, int width) {
    // A four-character text is blanked before reading, so a missing or unreadable line leaves
    // blanks; the other widths keep the caller's text in that case.
    if (width == 4)
        text.assign(4, ' ');
    std::string label, line;
    if (!startItem(label))
        return;
    if (!next(line)) {
        if (opt_.atEnd())
            logEndOfFile();
        return; // an unreadable line is passed over silently
    }
    text = fmt::A(line, width);
    echo_.writeLine(fmt::A(label, LabelWidth));
    echo_.writeLine(text);
}

void OptionsReader::OPTSKIP() {
    std::string label;
    if (!startItem(label))
        return;
    echo_.writeLine(fmt::A(label, LabelWidth));
}

// Returns 0 even when items were logged as bad or the file ended early, so those cases show only
// in the log. Status 11 means the options file did not open, with fileCode and row left untouched.
// Status 15 comes with fileCode 6 and the item number in row, for a version line that could not be
// read or echoed or a cut level line that failed before the end of the file.
std::int32_t READOPTS(std::int32_t& status, std::int32_t& fileCode, std::int32_t& row) {
    using tavrel::options::LibraryField;
    TextFile log, echo, opt;
    log.open(OptionsErrorLog, TextFile::Mode::Write);
    echo.open(OptionsEchoFile, TextFile::Mode::Write);
    if (!opt.open(tavrel::workfiles::OptionsFile, TextFile::Mode::Read)) {
        status = 11;
        return status;
    }
    status = 0;
    fileCode = 0;
    row = 0;
    OptValues& ov = OPTVALS();
    OptionsReader rd(opt, log, echo);

    auto failLine = [&](int which) {
        opt.close();
        log.writeLine("");
        log.writeLine("");
        log.writeLine(" Error reading TAVREL7.OPT, item:" + fmt::I(which, 4));
        log.close();
        status = 15;
        fileCode = 6;
        row = which;
        return status;
    };

    std::string line;
    if (!opt.readLine(line))
        return failLine(1);
    ov.setVersionText(line);
    if (!echo.writeLine(ov.versionText()))
        return failLine(1);

    for (int number = 1; number <= g_itemCount; ++number) {
        const Item item = tavrel::options::itemAt(number);
        const tavrel::options::OptionItem& it = tavrel::options::optionItem(item);
        switch (it.libField) {
        case LibraryField::Integer: {
            // The stored value goes in and comes back, so an item that does not read is written
            // back unchanged.
            std::int32_t v = ov.i(item);
            rd.OPTINT(v, it.libMin, it.libMax);
            ov.setI(item, v);
            break;
        }
        case LibraryField::IntegerPair: {
            std::int32_t a = ov.i(item), b = ov.i2(item);
            rd.OPTINT2(a, b, it.libMin, it.libMax, item != Item::RdaRandomSeeds);
            ov.setI(item, a);
            ov.setI2(item, b);
            break;
        }
        case LibraryField::Real: {
            float v = ov.r(item);
            rd.OPTREAL(v, it.libMin, it.libMax);
            ov.setR(item, v);
            break;
        }
        case LibraryField::Text240:
        case LibraryField::Text80:
        case LibraryField::Text20:
        case LibraryField::Text12:
        case LibraryField::Text4: {
            std::string t = ov.text(item);
            rd.OPTTEXT(t, OptValues::textWidth(item));
            ov.setText(item, t);
            break;
        }
        case LibraryField::NineValues: {
            rd.OPTSKIP();
            // Zeroing all levels first means that those the file ends before reaching are 0, not
            // left over from an earlier call.
            for (int k = 0; k < OptValues::CutLevels; ++k)
                ov.setCutLevel(k, 0.0f);
            ov.setUnreadableCutLevel("");
            for (int k = 0; k < OptValues::CutLevels; ++k) {
                std::string cut;
                if (!opt.readLine(cut)) {
                    if (opt.atEnd())
                        break; // the next item meets the end of file
                    return failLine(number);
                }
                double d = 0.0;
                // A level that does not read (or is no finite number) is
                // logged with its text and kept aside: the item's lines are
                // still all taken, so the later items keep their places, and
                // only a run on the user's cut levels refuses over it.
                if (!fmt::readReal(fmt::column(cut, 1, CutField), ImpliedDecimals, d) ||
                    !tavrel::isCalculable(d)) {
                    const std::string text(fmt::trimRight(cut));
                    log.writeLine("");
                    log.writeLine(" Read error in TAVREL7.OPT, item:" + fmt::I(number, 5) + ", cut level" +
                                  fmt::I(k + 1, 2) + ": " + text);
                    // Only the first bad level's text is kept. A text that trims to nothing is
                    // stored as one space, because an empty string stands for no bad level.
                    if (ov.unreadableCutLevel().empty())
                        ov.setUnreadableCutLevel(text.empty() ? std::string(" ") : text);
                    d = 0.0;
                }
                ov.setCutLevel(k, static_cast<float>(d));
                echo.writeLine("");
            }
            continue; // the stop flag is not tested at this item
        }
        }
        // Set only at the end of the file, so the items after this one keep the values already in
        // the store.
        if (rd.stopFlag == 1)
            break;
    }

    opt.close();
    echo.close();
    // The echo is closed above because some platforms refuse to remove an open file. A bad cut
    // level goes to the log without setting rangeFlag, so it does not keep the echo by itself.
    if (rd.rangeFlag != 1)
        std::remove(OptionsEchoFile);
    log.close();
    return status;
}

} // namespace calc
