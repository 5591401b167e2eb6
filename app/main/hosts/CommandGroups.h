// The command groups and windows the main window owns, for the commands that
// hand work on to another group: the analysis commands and their host, the
// workbook transfers, the name and edit commands, and the NMS stress chart.
#pragma once

class AnalysisCommandsHost;
class EditCommands;
class NameCommands;
class TAnalysisCommands;
class WorkbookTransfers;

namespace graphs {
class TNMSChartForm;
}

class CommandGroups {
  public:
    virtual ~CommandGroups() = default;

    virtual AnalysisCommandsHost& commandsHost() = 0;
    virtual TAnalysisCommands& analysisCommands() = 0;
    virtual WorkbookTransfers& transfers() = 0;
    virtual NameCommands& nameCommands() = 0;
    virtual EditCommands& editCommands() = 0;
    // Made on first use; lives with the main window.
    virtual graphs::TNMSChartForm* NmsChart() = 0;
};
