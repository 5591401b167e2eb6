/*
 * Thin bridge from the program to the options reader and writer: reading is reduced to a yes or
 * no, writing to a message text that is empty on success.
 */
#include "main/core/OptionsFileStore.h"

#include "options/core/OptionsFileReader.h"
#include "options/core/OptionsFileWriter.h"

namespace tavrel::app {

bool ReadProgramOptionsFile(OptionValues& values, const std::string& path, char decimalSeparator) {
    const OptionsReadContext context{decimalSeparator, false};
    return ReadOptionsFile(values, path, context) == OptionsReadOutcome::Read;
}

std::string WriteProgramOptionsFile(const OptionValues& values, const std::string& path,
                                    char decimalSeparator) {
    const OptionsFileResult result = WriteOptionsFile(values, path, decimalSeparator);
    // A failure without its own message still yields a non-empty text.
    return result ? std::string() : (result.message.empty() ? "Could not save " + path : result.message);
}

} // namespace tavrel::app
