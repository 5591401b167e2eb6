// The workbook sheet a played import command asks for. The batch player
// sets it around one import; the workbook import reads that sheet while a
// batch plays.
#pragma once

#include <string>

namespace tavrel::app {

struct BatchSheetRequest {
    int sheet = 0;       // 1-based; 0 when none is asked for (the first sheet)
    std::string command; // the played command's name, for the message when the sheet is missing
};

BatchSheetRequest& BatchSheet();

} // namespace tavrel::app
