/*
 * Composes a text block about a finished transfer, writes it to the session's result file and then
 * has that file opened and the menus refreshed. The public methods differ in the block they build
 * and in whether it is appended or replaces the file; they all end in write, whose result they
 * return. Names are converted to the file's own byte encoding before they enter a block.
 */
#include "options/core/OptionValues.h"

#include "main/transfer/ResultLogWriter.h"

#include "main/hosts/MenuRefresh.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "tavrel/Cp1252.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"

namespace app = tavrel::app;

namespace {
// The slot's file name as the Windows-1252 result file holds it.
std::string slotFileName(tavrel::app::Session& session) {
    // With no current slot the name is empty, so a block can still be composed.
    const app::TChildParams* slot = session.currentSlot();
    return slot ? tavrel::cp1252::fromUtf8(slot->fileName) : std::string();
}

// A clock set in the system seams takes precedence over the system clock.
std::chrono::system_clock::time_point now() {
    return platform::systemSeams().now ? platform::systemSeams().now() : std::chrono::system_clock::now();
}
} // namespace

bool ResultLogWriter::write(const std::string& block, bool append) {
    // The window and menus are refreshed only once the block is on file, so a false result means
    // neither was touched.
    if (!app::WriteResultBlock(runner_.workFile(tavrel::workfiles::ResultFile).toStdString(), block, append))
        return false;
    slotGuard_.OpenResultFile();
    menus_.UpdateMenus();
    return true;
}

bool ResultLogWriter::WriteQelResults(const QString& outputFile) {
    return write(app::QelSavedBlock(slotFileName(runner_.session()), platform::toFileText(outputFile), now()),
                 true);
}

bool ResultLogWriter::WriteExportResults(const QString& format) {
    return write(app::ExportBlock(slotFileName(runner_.session()),
                                  tavrel::cp1252::fromUtf8(runner_.session().options().ExportName),
                                  platform::toFileText(format), now()),
                 false);
}

bool ResultLogWriter::WriteImportResults(const QString& format) {
    return write(app::ImportBlock(tavrel::cp1252::fromUtf8(runner_.session().options().ImportName),
                                  platform::toFileText(format), now()),
                 false);
}

bool ResultLogWriter::WriteGraphResults(const QString& graphFile, long appended, long present) {
    return write(app::GraphAppendBlock(platform::toFileText(graphFile), appended, present,
                                       slotFileName(runner_.session()), now()),
                 false);
}
