// dataconvert7: import and export of matrices in the outside text formats:
// comma-separated values with or without the header rows, the list
// (database) format, the DECORANA/TWINSPAN condensed format (Hill 1979,
// DECORANA, Cornell University) and the compact format (export; compact
// files are imported by listdigest7). Large files are read record by record
// through a fixed buffer and never held whole; the matrix is built in
// single precision, row by row, and written without a copy.
//
// The comma-separated contract. This is the layout of the program's
// "Comma-separated Values (Spreadsheet)" type, of the work files it hands
// to outside modules (WORK.CSV, WORK2.CSV, WORK3.CSV) and of the files an
// add-in leaves for it (TEMP.CSV, TEMP2.CSV, TEMP3.CSV). Text is
// Windows-1252; lines end with CR LF when written and LF or CR LF when
// read; numbers use "." whatever the locale.
//   line 1: the number of rows, then the rows' entity name;
//   line 2: the number of columns, then the columns' entity name;
//   line 3: an empty field, then one type letter a column: Q
//           (quantitative) or C (categorical: in the modules' work files
//           its values are the category codes; an export to a user's file
//           writes the categories' names, which an import takes back as
//           categories);
//   line 4: an empty field, then the column names;
//   then one line a row: its name, then its values.
// Values are written in the shortest form that reads back to the same
// number the matrix file holds, a double ("3", "0.25", "1e-07",
// "16777217"); an empty value reads as 0. A field holding a comma, a double quote, CR or LF is enclosed in
// double quotes with inner quotes doubled (RFC 4180); names are otherwise
// written and read exactly as they are ("-5" and "+sp" stay names), at most
// 12 characters in a matrix file (longer names are cut and counted in the
// report). On reading, the counts of lines 1 and 2 are not trusted: rows
// are counted, columns are those of lines 3 and 4 (trailing empty fields
// aside), and a data line may end with one empty field. The simple layout
// has lines 4 onwards only.
//
// Reads:  TAVREL7.OPT (items 1, 31-35, 37, 51, 52, 160-173, 175, 227, 286);
//         import: the file of item 32 in the format of item 35 (3
//         condensed, 4 list, 5 comma-separated, 6 simple comma-separated);
//         export: the matrix file of item 34, or WORK.QEL, WORK2.QEL or
//         WORK3.QEL by item 175.
// Writes: import: TEMP.QEL, TEMP2.QEL or TEMP3.QEL by item 175 (1 main, 2
//         second, 3 traits); export: the file of item 33 (and the species
//         file of item 37 for the compact format), written under a
//         temporary name beside it and renamed when complete; RESULT.TXT
//         unless item 286 is 1; TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 11, 15 options; 1 (file 22) the import file
//         missing; 91 (file 22) its contents, with the file's line and what
//         is wrong appended; 91 (file 23) a name or value the export format
//         cannot carry, told the same way; 126, 127 categorical columns in
//         compact and condensed exports; 60 a file type this module does
//         not handle; 9 storage; 10 (file 11 or 23) an output file; -6 (file
//         23) a failed write; the matrix reader's codes; 50 cancel.
#include "calc/EntryFrame.h"

#include "dataconvert7/ConvertRun.h"

TAVREL_CALC_ENTRY(DATACONVERT7) {
    dataconvert::runDataConvert();
}
