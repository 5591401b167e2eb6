/*
 * Turns finished box statistics into one string; nothing here opens a file. Text drives the work:
 * it builds a Table, whose constructor settles the number notation and column widths from the
 * whole input, then appends the banner, the header, a row per box and the missing combinations.
 * Header and box rows line up because both go through the same label, column and value helpers,
 * which also make most of the choices between text and CSV.
 */
#include "graphs/data/core/BoxValuesFileWriter.h"

#include "graphs/common/core/PlotPrimitives.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace graphs {

namespace {

// A longer name is not cut: boxPadRight returns it whole and the rest of that row shifts to the
// right.
constexpr std::size_t kLabelWidth = 9;

std::string boxPadRight(const std::string& s, std::size_t w) {
    return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

std::string boxPadLeft(const std::string& s, std::size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// Keeps only a reference to its input, so that object must outlive the table. Boxes must already
// be non-null, because the constructor walks it.
class Table {
  public:
    explicit Table(const BoxValuesFileInput& in) : in_(in) {
        // The notation is chosen once, so all numbers in the file share it. An axis maximum of
        // 1000 still prints as 1000.0000, nine characters in a width of 10; 2500 switches to
        // 2.5000E+03 in a width of 12. A zero or negative maximum is below 0.01 and also selects
        // the exponent form.
        scientific_ = in.AxisMaximum < 0.01f || in.AxisMaximum > 1000.0f;
        valueWidth_ = scientific_ ? 12 : 10;
        std::int32_t most = 0;
        for (const TBoxPlotValuesRec& b : *in.Boxes)
            most = std::max(most, b.Count);
        // The digits of the largest count set the width: 120 gives 3. Without boxes it is 1, which
        // still fits the "N" title.
        countWidth_ = std::to_string(most).size();
    }

    std::string number(double v) const {
        if (std::isnan(v))
            return "NaN";
        char buf[64];
        std::snprintf(buf, sizeof buf, scientific_ ? "%.4E" : "%.4f", v);
        std::string s = buf;
        // A decimal comma would split a CSV field in two, so the configured separator applies to
        // the text form only.
        const char sep = in_.Csv ? '.' : in_.DecimalSeparator;
        std::replace(s.begin(), s.end(), '.', sep);
        return s;
    }
    // A label field: padded right in text, quoted as needed in CSV.
    std::string label(const std::string& s) const {
        return in_.Csv ? BoxValuesFileWriter::CsvField(s) : boxPadRight(s, kLabelWidth);
    }
    std::string labels(const std::vector<std::string>& parts) const {
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (in_.Csv && i > 0)
                out += ',';
            out += label(parts[i]);
        }
        return out;
    }
    // A column after the label part.
    std::string column(const std::string& s, std::size_t width) const {
        return in_.Csv ? "," + s : boxPadLeft(s, width);
    }
    std::string value(const std::string& s) const { return column(s, valueWidth_); }

    std::string header() const {
        std::string line;
        // Without grouping the text form leaves the label column blank, and the CSV line starts
        // with an empty field because column() puts a comma before "N".
        if (in_.GroupingCount == 0)
            line = in_.Csv ? "" : std::string(kLabelWidth, ' ');
        else if (in_.GroupingCount == 1)
            line = label(in_.LegendVariableName);
        else
            line = labels({in_.GroupVariableName, in_.LegendVariableName});
        static const char* const titles[3][7] = {
            {"5%ile", "25%ile", "Median", "75%ile", "95%ile", "IQR", "Outliers"},
            {"-2 sd", "-1 sd", "Mean", "+1 sd", "+2 sd", "s.dev.", "Outliers"},
            {"-2 se", "-1 se", "Mean", "+1 se", "+2 se", "s.dev.", "Outliers"}};
        // Keeps an out-of-range measure from indexing past the three title rows.
        const int m = std::clamp(in_.Measure, 0, 2);
        line += column("N", countWidth_);
        for (const char* t : titles[m])
            line += value(t);
        return line;
    }

    std::string box(const TBoxPlotValuesRec& b) const {
        // With fewer than two grouping variables the single label is GroupName, which BuildBoxes
        // makes equal to Name in those cases.
        std::string line = in_.GroupingCount == 2 ? labels({b.GroupName, b.Name}) : label(b.GroupName);
        line += column(std::to_string(b.Count), countWidth_);
        // One row has no spread around a mean, so for a non-zero measure the count and the middle
        // are kept and the other five statistics print as NaN. Measure 0 prints its percentiles
        // even for a single row.
        const bool single = in_.Measure != 0 && b.Count == 1;
        const double nan = std::nan("");
        for (double v :
             {single ? nan : double(b.Bottom), single ? nan : double(b.Lower), double(b.Middle),
              single ? nan : double(b.Upper), single ? nan : double(b.Top), single ? nan : double(b.Spread)})
            line += value(number(v));
        // Each outlier adds a name and a value, so rows differ in length and only the first name
        // stands under the "Outliers" title.
        for (const TOutlierRec& o : b.Outliers) {
            line += in_.Csv ? "," + BoxValuesFileWriter::CsvField(o.Name) : boxPadLeft(o.Name, valueWidth_);
            line += value(number(o.Value));
        }
        return line;
    }

    // Takes the field lists BuildBoxes makes: two fields for one grouping variable, four for two.
    // The text form joins the two pairs with a colon.
    std::string missing(const std::vector<std::string>& f) const {
        if (in_.Csv) {
            std::string line;
            for (std::size_t i = 0; i < f.size(); ++i)
                line += (i ? "," : "") + BoxValuesFileWriter::CsvField(f[i]);
            return line;
        }
        std::string line;
        if (!f.empty())
            line += boxPadRight(f[0], kLabelWidth);
        if (f.size() > 1)
            line += boxPadLeft(f[1], countWidth_);
        if (f.size() > 3)
            line += " : " + boxPadRight(f[2], kLabelWidth) + boxPadLeft(f[3], countWidth_);
        return line;
    }

  private:
    const BoxValuesFileInput& in_;
    bool scientific_ = false;
    std::size_t valueWidth_ = 10, countWidth_ = 1;
};

} // namespace

bool BoxValuesFileWriter::IsCsvName(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".csv";
}

std::string BoxValuesFileWriter::CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: 5" pot becomes "5"" pot".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string BoxValuesFileWriter::Text(const BoxValuesFileInput& in) {
    static const std::vector<TBoxPlotValuesRec> none;
    // The copy lets a null Boxes be replaced by an empty list without touching the caller's input.
    // It has to stay in scope as long as the table that refers to it.
    BoxValuesFileInput safe = in;
    if (!safe.Boxes)
        safe.Boxes = &none;
    const Table t(safe);
    std::string out;
    auto line = [&out](const std::string& s) { out += s + "\r\n"; };
    line("");
    line(TitleBanner("Output from Graph"));
    line("Tavrel " + in.ProgramVersion);
    line(in.DateLine);
    line("");
    line(in.Description);
    line("");
    line("Boxplot statistics for: " + in.VariableName);
    line("");
    line(t.header());
    for (const TBoxPlotValuesRec& b : *safe.Boxes)
        line(t.box(b));
    if (in.MissingBoxes && !in.MissingBoxes->empty()) {
        line("");
        line("The following boxes are missing because no data matched that combination of values.");
        line("");
        // Listed from the last combination discovered to the first.
        for (auto it = in.MissingBoxes->rbegin(); it != in.MissingBoxes->rend(); ++it)
            line(t.missing(*it));
    }
    line("");
    line(TitleBanner("Operation completed"));
    line(in.DateLine);
    return out;
}

} // namespace graphs
