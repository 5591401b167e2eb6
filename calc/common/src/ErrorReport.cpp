// The message table of the calculation libraries and the writer of
// TAVREL.ERR. Entries are plain text lines; the few that print the row or
// the error name build their lines in code.
#include "calc/ErrorReport.h"

#include "calc/FieldFormat.h"
#include "tavrel/CalculableValue.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace calc {
namespace {

// Shared by the whole process and read when a message is built, so a change affects the next
// message and not one already written. It decides whether codes 326 and 327 produce text; the
// other codes ignore it.
ErrTableVersion g_version = ErrTableVersion::Full;

// One row of a message table: a code and the text lines it prints, in order. A code may carry
// several lines, as file code 6 does, and their leading blanks are part of the output.
struct Entry {
    std::int32_t code;
    // The list does not own its strings; it refers to an array that the compiler creates beside
    // it. That array lasts as long as the table because the entries are brace-initialized directly
    // in a namespace-scope constant. An Entry put together inside a function and returned from it
    // would refer to an array that is gone.
    std::initializer_list<const char*> lines;
};

// Searched from the top by code, so the numbers may have gaps and need no sorting, but each must
// be unique or the later entry is unreachable. There is no entry for 0, so a caller that passes
// file code 0 gets no file lines. A new code that should show the row must also be added to
// kFileCodesWithRow.
const Entry kFileCodes[] = {
    {1, {"Error reading main matrix."}},
    {2, {"Error reading second matrix."}},
    {3, {"Error reading graph file."}},
    {4, {"Error reading species file for compact format."}},
    {5, {"Error reading compact format data file."}},
    {6, {"Check for possible", " mixed or multiple version numbers of Tavrel."}},
    {7, {"Error reading temporary file."}},
    {8, {"Error reading file with data set profile."}},
    {9, {"Error reading file with calibration data."}},
    {10, {"Error reading graph file with scores from calibration data."}},
    {11, {"Error writing main matrix."}},
    {12, {"Error writing second matrix."}},
    {13, {"Error writing graph file."}},
    {14, {"Error writing database format file."}},
    {15, {"Error writing temporary file."}},
    {16, {"Error writing result file."}},
    {17, {"Error reading model specification file."}},
    {18, {"Error reading file with new cases."}},
    {19, {"Error reading CSV file."}},
    {20, {"Error reading GIS file."}},
    {21, {"Error writing GIS file."}},
    {22, {"Error with import file."}},
    {23, {"Error with export file."}},
    {24, {"Error reading Queries.txt file."}},
    {31, {"Error reading response matrix."}},
    {32, {"Error reading predictor matrix."}},
    {33, {"Error reading traits matrix."}},
    {40, {"Error writing smoothing matrix."}},
    {41, {"Error writing response matrix."}},
    {42, {"Error writing predictor matrix."}},
    {43, {"Error writing model specification file."}},
    {44, {"Error writing distance matrix spreadsheet."}},
    {45, {"Error writing eigenvalue spreadsheet."}},
    {46, {"Error writing log file."}},
    {47, {"Error reading matrix to attach."}},
    {48, {"Error reading third matrix."}},
    {49, {"Error reading validation predictor matrix."}},
    {50, {"Error reading validation response matrix."}},
    {51, {"Error writing validation results file."}},
    {52, {"Error reading source file."}},
    {53, {"Error reading batch input file."}},
    {54, {"Error reading Orlenta options file."}},
    {55, {"Error reading advanced options file."}},
    {56, {"Error writing CSV file."}},
    {57, {"Error reading value labels file."}},
    {58, {"Error writing prediction equations file."}},
    {59, {"Error reading advisor options file."}},
    {60, {"Error writing traits matrix."}},
    {61, {"Error writing CWM matrix."}},
    {62, {"Error reading trait weights file."}},
};

// File codes whose entry adds " Row:" and the row when the row is not 0.
constexpr std::int32_t kFileCodesWithRow[] = {1, 2, 11, 12, 31, 32, 33, 40, 41, 42, 48, 61};

// Error codes whose lines are fixed text. Entries that print the row or the
// name are built in errorCodeMessage.
const Entry kErrorCodes[] = {
    {-10, {"Unexpected condition. Routine terminated."}},
    {-9, {"Error writing spreadsheet file."}},
    {-8, {"Error opening file."}},
    {-7, {"Error closing file."}},
    {-6, {"Error writing temporary file."}},
    {-5, {"Error seeking position in temporary file."}},
    {-4, {"Error writing to output file."}},
    {-3, {"Error reading row names."}},
    {-2, {"Number encountered in spreadsheet when expecting label."}},
    {-1, {"Label encountered in spreadsheet when expecting number."}},
    {1, {"Could not find or open input file."}},
    {2, {"Out of data, unexpected end of file."}},
    {3, {"Data read error."}},
    {4, {"Matrix too large."}},
    {5, {"Matrix too small."}},
    {6, {"Error in matrix definition lines."}},
    {7, {"Error reading column names."}},
    {8, {"Error reading variable types."}},
    {9, {"Out of memory OR error allocating memory."}},
    {10, {"Error opening output file."}},
    {11, {"Cannot find Tavrel options file"}},
    {12, {"Error deallocating memory."}},
    {13, {"Error reading main matrix."}},
    {14, {"Error reading second matrix."}},
    {16, {"Error reading printer options file, PRTOPT.FIL"}},
    {17, {"Error opening PRTOPT.FIL or file not found."}},
    {18, {"Error opening output file TEMP.WK1 or TEMP.QEL"}},
    {19, {"Please convert calculated fields in spreadsheet to values."}},
    {20, {"Error writing header lines."}},
    {21, {"Error writing main matrix."}},
    {22, {"Error writing column names."}},
    {25, {"Species coding errors.  See result file."}},
    {30, {"Eigenanalysis failed -- program terminated."}},
    {31, {"Error: negative variance in outlier analysis"}},
    {32,
     {"Error: one or more rows is empty (i.e. all zeros)."
      " This is incompatible with proportional distance measures."
      " Use Summary | Row and Column Summary to find these rows. "
      "To delete them, use Modify | Delete Rows | Less than N nonzero."
      " Or select a nonproportional distance measure (e.g. Euclidean)."}},
    {33, {"Cluster error: impossible condition, no groups."}},
    {34, {"Error calculating index of chaining."}},
    {35, {"Cannot log-transform zeros or negative numbers."}},
    {36, {"Parameter cannot be negative."}},
    {37, {"Cannot take root of a negative number."}},
    {38, {"Values too large for arcsine transform."}},
    {39, {"Parameter must be positive."}},
    {40, {"First axis is empty."}},
    {41, {"Second axis is empty."}},
    {42, {"Graph file not found."}},
    {43, {"Graph file does not correspond to data file."}},
    {44, {"Graph file does not correspond to second matrix."}},
    {45, {"Please transpose main matrix then reselect GRAPH."}},
    {46, {"Matrix has no positive values."}},
    {47, {"Negative numbers not allowed for this transform"}},
    {48, {"File with starting configuration not found"}},
    {49, {"File with start configuration does not match data"}},
    {50, {"Program interrupted by user."}},
    {51, {"Error calculating distance matrix."}},
    {52, {"Second matrix is not compatible with main matrix"}},
    {57, {" Out of data reading CHOICES.TMP"}},
    {58, {" Variable name in CHOICES.TMP doesn`t match data."}},
    {59, {"Cannot find or open file CHOICES.TMP"}},
    {60, {"Options from Tavrel options file not recognized"}},
    {61, {"Routine not yet written."}},
    {62, {"Program flow should never come here."}},
    {63, {"Empty variables; attempt to divide by zero."}},
    {65, {"Grouping variable defines too many groups"}},
    {66, {"Only one group resulted from the given definition"}},
    {67, {"One or more groups contains only one item.", "See result file for more information."}},
    {68, {"Error in group definitions or exclusions"}},
    {69, {"No groups resulted from the given definition"}},
    {70, {"Error opening DECO.FIL or file not found"}},
    {71, {"Too many species found in DECO.FIL"}},
    {72, {"Too many samples found in DECO.FIL"}},
    {73, {"Out of space: more than half of data is nonzero"}},
    {74, {"Negative number found in data file"}},
    {75, {"Non-sequential sample in DECO.FIL"}},
    {77, {"Delete empty rows from matrix, or choose another distance measure, if applicable then rerun."}},
    {80, {"Cut levels out of order, please try again."}},
    {81, {"Minimum group size for division out of bounds"}},
    {82, {"Maximum number of indicators out of bounds"}},
    {83, {"Maximum number of species in table out of bounds"}},
    {84, {"Maximum level of divisions out of bounds"}},
    {85, {"Not enough memory for species + pseudospecies"}},
    {86, {"Too many sample units"}},
    {87, {"Minimum group size for division larger ", "than number of samples"}},
    {90, {"No break groups, so cannot aggregate samples"}},
    {91, {"See list of errors in result file"}},
    {95, {"Matrices are incompatible."}},
    {96, {"Cannot normalize empty variables."}},
    {97, {"Secondary matrix not found."}},
    {98,
     {"Number of columns in 2nd matrix must be less than the number of rows in main matrix for CCA & RDA."}},
    {99, {"Matrices are incompatible. ", "You need the same number of rows in both matrices."}},
    {100, {"Array exceeds bounds.  More information in results file."}},
    {101, {"Eigenvalue is negative or zero. Cannot solve transition equations."}},
    {102, {"Cannot solve weighted least squares (singular matrix). Please check contents of matrices."}},
    {111, {"Too many items on one line."}},
    {113, {"Error reading decorana condensed format. Check contents of data file."}},
    {114, {"Error sorting matrix."}},
    {115,
     {"2nd matrix is empty after excluding categorical variables. "
      "Consider recoding categorical variables into binary variables (0/1 dummy variables) treated as "
      "Quantitative.  A variable with n classes should be represented by n-1 dummy variables."}},
    {116, {"Failure to converge on a solution. Procedure aborted. Check contents of data file."}},
    {117, {" Could not find p-value for t or F distribution. Error in routine BETAI"}},
    {118, {" Could not find p-value for t or F distribution. Error in routine BETACF"}},
    {119, {" No degrees of freedom, could not find p-value"}},
    {120, {" Number of rows must equal number of columns in a distance matrix."}},
    {121, {"Matrices are incompatible. You need the same number of rows in all 3 matrices."}},
    {122, {"Error reading groups.tmp"}},
    {123, {"Error reading groups2.tmp"}},
    {124, {"Could not find or open groups.tmp or groups2.tmp"}},
    {125, {"Error opening value labels file or file not found."}},
    {126, {"Cannot export categorical variables to compact format."}},
    {127, {"Cannot export categorical variables to Decorana/Twinspan condensed format."}},
    {128, {"Error writing value labels."}},
    {163, {"More than one instance of each group occurs in one or more blocks."}},
    {164, {"Blocking variable does not match names"}},
    {165, {"Blocking variable defines too many groups"}},
    {166, {"Only one block resulted from the given definition"}},
    {167, {"One or more blocks contains only one item.", "See result file for more information."}},
    {168, {"Error in block definitions or exclusions"}},
    {169, {"No blocks resulted from the given definition"}},
    {170, {"Distance measure incompatible with alignment of blocks"}},
    {171, {"Groups must be equal sized to run blocked MRPP"}},
    {172, {"Blocks must be equal sized to run blocked MRPP"}},
    {173, {"At least one group must have more than 2 items"}},
    {174, {"Error solving NMS.  See result file."}},
    {175, {"Calibration data does not match calibration scores."}},
    {176, {"Names in calibration data do not match those with scores. More information in result file."}},
    {177, {"Rescaling failed; more information in result file."}},
    {178, {"Could not use oldgauge4.dll or progressgauge7.dll -- incomplete copy."}},
    {179, {"Could not get addresses from oldgauge4.dll or progressgauge7.dll ."}},
    {180, {"Could not free the library oldgauge4.dll or progressgauge7.dll ."}},
    {181, {"Could not use profiler.dll."}},
    {182, {"Could not free oldgauge4.dll or progressgauge7.dll ."}},
    {183, {"Database file must have delimiters"}},
    {184, {"Error reading database file; see result file"}},
    {185, {"Negative number(s) in data not compatible with this distance measure"}},
    {186,
     {"Shuffling data resulted in undefined distances over 10,000 times. Abandoning effort to shuffle.",
      " See Help | Frequently Asked Questions | FAQ on NMS"}},
    {187,
     {"Eigenvalue greater than or equal to 1 is not compatible with Hill`s scaling. Check stability of CCA "
      "solution."}},
    {188,
     {"Inconsistency in *.csv file: number of attributes in matrix",
      "is not the same as number of commas in first line of csv file."}},
    {189, {"Error during internal write"}},
    {190, {"Categorical variable has too many categories."}},
    {191, {"Could not find selected variable in predictor matrix."}},
    {195, {"No quantitative predictors are available; cannot perform least squares regression."}},
    {197, {"Nothing to report.  Please request an output matrix."}},
    {198, {"Too few data points for number of variables"}},
    {199, {"Error reading Morvaletta options file"}},
    {200, {"Response variable has no variance when treated as presence-absence. See result file."}},
    {201, {"Too many missing estimates to allow a graph. Check data, model, and controls on overfitting."}},
    {202, {"GIS input files do not match each other"}},
    {204, {"Error assigning estimate to bin for GIS output"}},
    {205, {"No GIS estimates were calculated successfully"}},
    {206, {"Too few degrees of freedom to calculate p for t: need d.f.> 3"}},
    {207, {"Error in backwards elimination."}},
    {208, {"Error: total sum of squares is less than or equal to zero."}},
    {209, {"Error: no predictors in model."}},
    {210, {"Error: zero tolerance in routine GETWEIGHT."}},
    {211, {"Error calculating number of states in free search."}},
    {212, {"Error: target species not selected."}},
    {213, {"Error: cannot tune linear regression."}},
    {214, {"Error: No quantitative variables in the model so cannot tune or bootstrap."}},
    {215, {"Error: curve type option not recognized."}},
    {216, {"Error setting up control values."}},
    {217, {"No variables in NEW CASES matrix matched existing model."}},
    {218, {"Error: need at least 1 categorical variable for this kind of run"}},
    {219, {"Error: all neighborhoods empty would result in division by zero."}},
    {220, {"Error: number of monte carlo runs less than or equal to zero."}},
    {221, {"Error: cannot evaluate likelihood ratio."}},
    {222, {"Error calculating gamma function."}},
    {223, {"Error calculating local linear weights."}},
    {224, {"Error calculating regression coefficients."}},
    {225, {"Error converting tolerances to percents."}},
    {226, {"Error: model has no parameters."}},
    {227, {"Error calculating local mean: probability out of bounds."}},
    {228, {"Model form is inconsistent with data type."}},
    {229, {"Requested minimum average neighborhood size is not less than sample size minus 1"}},
    {230, {"Response and predictor rows do not match in validation data set."}},
    {231, {"No models were found in a randomization run."}},
    {232, {"Error setting up models for free search."}},
    {233, {"Error in specifications for trial model."}},
    {234, {"Cannot get Gaussian weight for predictor with zero tolerance."}},
    {235, {"Screening did not produce a satisfactory single-predictor model."}},
    {236, {"Negative numbers in data not allowed for this operation."}},
    {237, {"Empty columns not allowed for this operation."}},
    {238, {"This operation requires at least 3 sample units."}},
    {239, {"An axis is empty."}},
    {241,
     {"Too many bins (categories) to plot a discrete distribution. Please select continuous distribution."}},
    {242, {"Attempt to take factorial of negative number"}},
    {243,
     {"Cannot calculate factorial with these data. Try selecting a continuous distribution instead of "
      "discrete."}},
    {245, {"No variance within groups."}},
    {247, {"No replication within groups."}},
    {248, {"Must be one and only one instance of each group in each block."}},
    {249, {"Main matrix must be symmetrical to be a distance matrix."}},
    {250, {"Main matrix must be square, rows=cols, to be a distance matrix."}},
    {251, {"Dominance curves require 3 or more columns in the main matrix."}},
    {252, {"Unequal cell sizes not permitted.  See result file for details."}},
    {254, {"Too many possible models for tuning; reduce no. of predictors."}},
    {255, {"Too many possible models for resampling;  reduce number of predictors."}},
    {256, {"Name for blocking variable must differ from the grouping variable."}},
    {257, {"Correlation coefficient is out of bounds."}},
    {258, {"Two matrices are essentially identical. Check selection of file names."}},
    {259, {"Error calculating average neighborhood size."}},
    {260, {"Too few resamplings requested for variability bands. See result file."}},
    {261, {"Error calculating phi coefficient. Square root of negative number."}},
    {262, {"Error calculating phi coefficient. Division by zero."}},
    {263, {"Error making estimate from bootstrap sample."}},
    {264, {"Too many graph slices to plot."}},
    {265,
     {"Average neighborhood size is zero or nearly zero. Set smaller minimum or choose larger sample size."}},
    {266, {"No variance in bootstrap sample of response variable. Choose a larger sample size."}},
    {267, {"No variance in bootstrap sample of predictor variable. Choose a larger sample size."}},
    {268, {"Cannot use generalized log transform on negative numbers."}},
    {269, {"Error reformatting to full matrix."}},
    {270, {"Error reformatting to compact matrix."}},
    {271, {"Too few rows selected for sampling."}},
    {272, {"Too many rows selected for sampling."}},
    {273,
     {"You selected `main matrix is already a distance matrix, but the diagonal does not contain all "
      "zeros."}},
    {301, {"Cannot open orlenta log file."}},
    {302, {"Cannot open orlenta help file."}},
    {303, {"Invalid help message number."}},
    {304, {"A non-recoverable error occurred in batch mode"}},
    {305, {"All sample groups were empty."}},
    {306, {"You must select output of species code, number, or name."}},
    {307, {"Input file type not recognized."}},
    {308, {"Output file type not recognized."}},
    {309, {"Cannot classify with excluded groups."}},
    {310, {"Cannot classify with groups with <3 members."}},
    {311, {"All variables are categorical. Procedure requires quantitative variables."}},
    {313,
     {"Categorical variables are not compatible with this procedure ",
      "and/or distance measure. Delete C variables or convert to Q ",
      "variables (binary or a series of dummy variables)"}},
    {315, {"Operation would create a very large number of new variables."}},
    {317, {"Maximum of two variables can be selected for this operation."}},
    {318, {"Selected variables not found in matrix."}},
    {320, {"Grouping variable must be categorical."}},
    {321, {"Selected distance measure is not compatible with categorical variables."}},
    {322, {"Cannot export categorical variables to graph file."}},
    {323, {"Found nothing to convert to graph file."}},
    {324, {"No variation is present in the distance matrix."}},
    {325,
     {"Requested standardization of traits is not compatible with categorical variables ",
      "in the traits matrix. Categorical variables require Gower distances and no standardization."}},
    {326, {"Randomization created empty row(s) 1000 times. Matrix too sparse, giving up."}},
    {327, {"File empty or not gleanable with selected options,"}},
    {340, {"Column names of the two matrices do not match. Allow missing values to append anyway."}},
    {341, {"Row names of the two matrices do not match. Allow missing values to augment anyway."}},
    {342, {"A column is categorical in one matrix and quantitative in the other."}},
    {343, {"A group has fewer rows than the number to keep from each group."}},
    {344, {"Stratification variable not found in second matrix."}},
    {345, {"The rows of the two matrices do not correspond."}},
    {357, {"No variance in the data: every row is the same, or every cell is zero."}},
    {359,
     {"No variance in the data as the distance measure sees them: the rows differ, but the measure ",
      "makes every row alike (for example rows proportional to each other under a relative measure)."}},
    {1791, {"Could not get addresses for UPDATE from progressgauge7.so"}},
    {1792, {"Could not get addresses for GAUGE from progressgauge7.so"}},
    {1793, {"Could not get addresses for INITNMS from progressgauge7.so"}},
    {1794, {"Could not get addresses for UPDATENMS from progressgauge7.so"}},
    {1795, {"Could not get addresses for SAVENMS from progressgauge7.so"}},
};

// Taking the table by reference to an array lets the compiler deduce N, so the loop covers the
// full table and no count has to be kept up to date when entries are added. The search is linear
// and the first match wins. The returned pointer refers into the table itself, so it stays valid
// and must not be freed.
template <std::size_t N> const Entry* find(const Entry (&table)[N], std::int32_t code) {
    for (const Entry& e : table)
        if (e.code == code)
            return &e;
    // A code without an entry is an ordinary outcome here, not a failure; linesOf turns the null
    // pointer into an empty message.
    return nullptr;
}

// Copies the table text into strings the caller owns, so that callers can append row lines without
// touching the constant table. A null entry gives an empty vector, which lets the result of find
// be passed straight in.
std::vector<std::string> linesOf(const Entry* e) {
    std::vector<std::string> out;
    if (e)
        for (const char* line : e->lines)
            out.emplace_back(line);
    return out;
}

} // namespace

// Takes effect for messages built after the call. A caller that needs a different setting for a
// while can read the current one with errTableVersion first and put it back afterwards.
void setErrTableVersion(ErrTableVersion version) {
    g_version = version;
}
ErrTableVersion errTableVersion() {
    return g_version;
}

// The single place that sets the width of 12 for names in messages. Messages that must show the
// caller's text without this width, such as codes 7 and 15 and ReadRefusal, use the name argument
// directly instead.
std::string errName(std::string_view text) {
    return fmt::A(text, 12);
}

// Looks up the fixed lines and then adds the row for the codes in kFileCodesWithRow. For example,
// file code 1 with row 7 gives "Error reading main matrix." and a second line starting " Row:"
// with the 7, while file code 3 with row 7 gives its one fixed line. An unknown code gives an
// empty vector.
std::vector<std::string> fileCodeMessage(std::int32_t fileCode, std::int32_t row) {
    std::vector<std::string> out = linesOf(find(kFileCodes, fileCode));
    // Here 0 alone means that no row is known, so a negative row would be printed too. This
    // differs from the tests for row > 0 in errorCodeMessage. Every code in the row list also has
    // a table entry, so the row line does not appear without a message above it.
    if (row != 0 && std::find(std::begin(kFileCodesWithRow), std::end(kFileCodesWithRow), fileCode) !=
                        std::end(kFileCodesWithRow))
        out.push_back(" Row:" + fmt::I(row, 8));
    return out;
}

// Works in three stages: the version setting may silence the code, then the switch builds the
// messages that depend on row or name, and what is left comes from kErrorCodes. A case in the
// switch wins over a table entry with the same code, so the text of such a code has to be changed
// in the switch. What row means depends on the code: it can be a variable, a line, an item, a node
// or a count.
std::vector<std::string> errorCodeMessage(std::int32_t errorCode, std::int32_t row, std::string_view name) {
    // Code 327 has text under Full alone; any other setting silences it. The empty result is the
    // same as for an unknown code, so errorMessage then returns just the file lines. Both version
    // tests must stay ahead of the switch, because its default branch would find the table entries
    // for 326 and 327.
    if (errorCode == 327 && g_version != ErrTableVersion::Full)
        return {};
    // Narrower than the test above: 326 is silenced under this one setting, so a setting that is
    // neither Full nor Without326And327 still prints 326 but not 327.
    if (errorCode == 326 && g_version == ErrTableVersion::Without326And327)
        return {};
    // Prepared once for the cases below that print a name. The original argument remains in use
    // where the width of 12 would not suit the text.
    const std::string nm = errName(name);
    switch (errorCode) {
    case 15: {
        // With the item's text when the caller has it, so that the user
        // sees what the file holds there.
        std::vector<std::string> out{"Error reading Tavrel options file."};
        // Any row other than 0 is shown as the item number. The item line and the text line are
        // independent, so either can appear without the other.
        if (row != 0)
            out.push_back("Item:" + fmt::I(row, 6));
        // Reads name rather than nm, so the text from the file is not put through the width of 12.
        // Trailing blanks are removed before the test, which means a text of blanks counts as no
        // text and adds no line.
        if (const std::string_view text = fmt::trimRight(name); !text.empty())
            out.push_back("Text: " + std::string(text));
        return out;
    }
    // A row of 0 says that the variable is not known, and then the name is left out as well, even
    // if one was passed. With row 3 the two fixed lines are followed by a third that holds
    // "Variable number", the 3 and the name.
    case 26: {
        std::vector<std::string> out{"Zero variance in one or more variables;", "attempt to divide by zero."};
        if (row > 0)
            out.push_back("Variable number" + fmt::I(row, 8) + "       Name: " + nm);
        return out;
    }
    // Follows the same rule as code 26: number and name share one line, and that line depends on
    // row alone. A caller that has a name but no number gets the fixed line and nothing else.
    case 27: {
        std::vector<std::string> out{"Sum for relativizing is zero; cannot divide by zero"};
        if (row > 0)
            out.push_back("Variable number" + fmt::I(row, 8) + "       Name: " + nm);
        return out;
    }
    // The gap before "Name:" is three blanks here and seven in codes 26 and 27, so these lines
    // cannot be merged into one shared helper without changing the output.
    case 63: {
        std::vector<std::string> out{"Empty variables; attempt to divide by zero."};
        if (row > 0)
            out.push_back("Variable number" + fmt::I(row, 8) + "   Name: " + nm);
        return out;
    }
    // These four codes share one sentence pattern, and row is the number of the offending line in
    // the list of trait weights. The line number is printed without a test, so the caller has to
    // supply it.
    case 350:
    case 351:
    case 352:
    case 353: {
        static const char* const what[] = {
            "expecting a trait name and a weight.", "the weight is not a number of 0 or more.",
            "the trait is not a column of the traits matrix.", "the trait is listed twice."};
        return {"Line " + std::to_string(row) + ": " + what[errorCode - 350]};
    }
    // The wording for a refused value comes from tavrel::valueRefusal, so codes 356 and 360 differ
    // here just in the fault they pass on. A change of that wording belongs in that function and
    // not in this switch.
    case 356:
        return {tavrel::valueRefusal(tavrel::ValueFault::BeyondSingle, row, nm)};
    case 360:
        return {tavrel::valueRefusal(tavrel::ValueFault::NotFinite, row, nm)};
    // The caller has already composed the message and passes it as name, so it is returned whole
    // and row is ignored. An empty name still yields one line, an empty one, rather than no lines.
    case ReadRefusal:
        return {std::string(name)};
    // For this code name holds the column number as text, and row is not looked at. A name of "4"
    // adds the line "Column 4 has no name."; an empty or blank name leaves just the general line.
    case 7:
        // The matrix reader names the column without a name by its number.
        if (const std::string_view column = fmt::trimRight(name); !column.empty())
            return {"Error reading column names.", "Column " + std::string(column) + " has no name."};
        return {"Error reading column names."};
    // Trailing blanks are taken off the name so that the closing bracket follows it directly. Item
    // 12 named plot7 reads "The score of item 12 (plot7) is not a number", followed by the likely
    // cause, and the second line gives the advice.
    case 358:
        return {"The score of item " + std::to_string(row) + " (" + std::string(fmt::trimRight(nm)) +
                    ") is not a number (an overflow or a division by zero).",
                "Consider dividing the matrix by a constant or log transforming it."};
    case 354:
        return {"No weight given for trait: " + std::string(fmt::trimRight(nm))};
    case 355:
        return {"All trait weights are 0."};
    case 64:
        return {"Grouping variable does not match names: " + nm};
    // The row argument carries a column number here. emptyMessage relies on row 0 giving the fixed
    // line alone, because it adds its own list of columns below it.
    case 76: {
        std::vector<std::string> out{"Delete empty columns from matrix, then rerun"};
        if (row > 0)
            out.push_back("Column number" + fmt::I(row, 8));
        return out;
    }
    // The counterpart of code 76 for rows, with the same dependence: emptyMessage passes row 0 to
    // get the heading without a number, then lists the rows itself.
    case 77: {
        std::vector<std::string> out{
            "Delete empty rows from matrix, or choose another distance measure, if applicable then rerun."};
        if (row > 0)
            out.push_back("Row number" + fmt::I(row, 8));
        return out;
    }
    case 110:
        return {"Variable name used more than once: " + nm,
                " Check result file. Edit spreadsheet to make names unique then rerun."};
    // The row argument is not a position but the number of items per line that was read. It is
    // printed without a test, because a count of 0 is also useful to the user.
    case 112:
        return {"Are data in decorana condensed format?", "Number of items per data line is incorrect.",
                fmt::I(row, 10) + " read as number of items/line."};
    case 192:
        return {"Selected variable " + nm + " must be quantitative and have variation."};
    case 193:
        return {"Selected response variable " + nm + " not found in response matrix."};
    case 194:
        return {"Selected response variable " + nm + " does not match model."};
    case 196:
        return {"Match for NEW CASES variable " + nm + " not found in second matrix."};
    case 203:
        return {"Match not found for GIS variable: " + nm};
    // The row argument is the node number. It is shown when positive; otherwise the fixed line
    // stands alone.
    case 240: {
        std::vector<std::string> out{"Unknown node number in wizard."};
        if (row > 0)
            out.push_back("Node number:" + fmt::I(row, 12));
        return out;
    }
    case 244:
        return {nm + " has unbalanced group sizes."};
    case 246:
        return {"A factor in the design appears more than once: " + nm};
    // Reports the column by number and makes no use of the name, so a name passed with this code
    // does not reach the user.
    case 253: {
        std::vector<std::string> out{"Cannot relativize by max=0"};
        if (row > 0)
            out.push_back("Column number" + fmt::I(row, 8));
        return out;
    }
    // The row argument holds the option value that was not recognized. It is printed whatever it
    // is, since 0 or a negative number may be the very value to report.
    case 312:
        return {"Unrecognized option for retrieving value labels: " + fmt::I(row, 10)};
    case 314:
        return {"Cannot perform this calculation on a categorical variable: " + nm};
    case 316:
        return {"Cannot convert to binary a C variable with only one category: " + nm};
    case 319:
        return {"Cannot standardize 0-1 a variable with zero range:" + nm};
    // Codes with fixed text end up here. A code that is in neither the switch nor the table gives
    // an empty vector, so a new code stays silent until it is added to one of them.
    default:
        return linesOf(find(kErrorCodes, errorCode));
    }
}

// Puts the file lines first, so the user reads which file was involved and then what went wrong.
// The same row goes to both parts and can show up twice: file code 31 with error code 26 and row 4
// prints 4 once after " Row:" and once as the variable number. If neither code is known the result
// is empty.
std::vector<std::string> errorMessage(std::int32_t errorCode, std::int32_t fileCode, std::int32_t row,
                                      std::string_view name) {
    std::vector<std::string> out = fileCodeMessage(fileCode, row);
    std::vector<std::string> err = errorCodeMessage(errorCode, row, name);
    out.insert(out.end(), err.begin(), err.end());
    return out;
}

namespace {

// Replaces the error file with the given lines, so it holds the latest report and not a history.
// An empty vector leaves an empty file, which clears any earlier message.
void writeErrorFile(const std::vector<std::string>& lines) {
    // Binary mode keeps the "\r\n" written below as it is on every platform. In text mode Windows
    // would expand the "\n" again and each line would end in "\r\r\n".
    std::FILE* f = std::fopen(tavrel::workfiles::ErrorFile, "wb");
    // Failure to open the file is not reported from here. The callers still return their error
    // code, so the failure being reported is not lost with the text.
    if (!f)
        return;
    for (const std::string& line : lines) {
        // Writing by size rather than as a C string handles empty lines too: zero bytes requested
        // and zero written compare equal, and the line end still follows. At the first short write
        // the loop stops, so no later line is added after an incomplete one.
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fputs("\r\n", f) == EOF)
            break;
    }
    // Reached after a full write and after the break alike, so the handle is released on both
    // paths.
    std::fclose(f);
}

} // namespace

// Builds the message for several empty rows or columns at once: the heading for the code, one line
// per number up to ListedEmpty, and a closing count when there are more. The names are optional; a
// null pointer gives lines with numbers only.
std::vector<std::string> emptyMessage(std::int32_t errorCode, const std::vector<std::int32_t>& numbers,
                                      const std::vector<std::string>* names) {
    // Row 0 keeps errorCodeMessage from adding a number line of its own, which would otherwise
    // stand above the list built below.
    std::vector<std::string> out = errorCodeMessage(errorCode, 0, {});
    // Code 76 is the one treated as columns; every other code is worded as rows. A further code
    // about columns would have to be added to this test.
    const bool columns = errorCode == 76;
    // Stops at the end of the list or at ListedEmpty, whichever comes first, so a matrix with very
    // many empty rows does not flood the message. The numbers appear in the order the caller gives
    // them.
    for (std::size_t k = 0; k < numbers.size() && k < ListedEmpty; ++k) {
        const std::int32_t number = numbers[k];
        std::string line = (columns ? "Column number" : "Row number") + fmt::I(number, 8);
        // Numbers count from 1, so the last valid one equals names->size(). The test for number >=
        // 1 has to come before the cast, since a negative number would turn into a huge unsigned
        // value. A number outside the list of names is still reported, just without a name.
        if (names && number >= 1 && static_cast<std::size_t>(number) <= names->size()) {
            // Subtracting 1 turns the number into an index: number 3 reads element 2. The name is
            // trimmed on both sides and bypasses errName, so the width of 12 does not apply to it.
            const std::string_view name =
                fmt::trimLeft(fmt::trimRight((*names)[static_cast<std::size_t>(number - 1)]));
            // A name made up of blanks is treated as missing, which avoids a line that ends in
            // "Name:" with nothing after it.
            if (!name.empty())
                line += "   Name: " + std::string(name);
        }
        out.push_back(line);
    }
    // The test also protects the unsigned subtraction below, which would wrap around for a shorter
    // list. With three numbers beyond the limit the line starts "... and 3 more empty" and gives
    // the full count in brackets.
    if (numbers.size() > ListedEmpty)
        out.push_back("... and " + std::to_string(numbers.size() - ListedEmpty) + " more empty " +
                      (columns ? "columns" : "rows") + " (" + std::to_string(numbers.size()) + " in all)");
    return out;
}

// Writes the list to the error file and hands back errorCode unchanged, so a caller can report and
// return the code in one statement. The code is returned even if the file could not be written.
std::int32_t EMPTYREPORT(std::int32_t errorCode, const std::vector<std::int32_t>& numbers,
                         const std::vector<std::string>* names) {
    writeErrorFile(emptyMessage(errorCode, numbers, names));
    return errorCode;
}

// The same arrangement for a single error with its file code, row and name. It shares the error
// file with EMPTYREPORT and each call overwrites it, so after two reports in a row the file holds
// the second one. Details that belong together must therefore go into one call.
std::int32_t ERRREPORT(std::int32_t errorCode, std::int32_t fileCode, std::int32_t row,
                       std::string_view name) {
    writeErrorFile(errorMessage(errorCode, fileCode, row, name));
    return errorCode;
}

} // namespace calc
