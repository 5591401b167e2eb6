/*
 * Scans the arguments from left to right and returns at the first option it knows, so with both
 * --help and --version the earlier one wins. When neither is found, the default answer keeps exit
 * false.
 */
#include "main/core/CommandLine.h"

namespace tavrel::app {

namespace {

std::string usage(std::string_view program) {
    std::string text = "Usage: ";
    text += program;
    text += " [FILE]...\n"
            "Multivariate analysis of ecological community data.\n"
            "\n"
            "Each FILE is opened in the program: a project (.7prj or .prj) brings back\n"
            "its whole working state; matrix files (.qel) go into the main, second and\n"
            "traits matrix in turn.\n"
            "\n"
            "  -h, --help     show this help and exit\n"
            "      --version  show the version and exit\n";
    return text;
}

} // namespace

CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv, std::string_view version) {
    // The scan starts at 1 because argv[0] holds the program's own name, and a null entry ends it
    // as well.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view arg(argv[i]);
        // A file named --help that follows this mark gives no answer here.
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return {true, usage("tavrel")};
        if (arg == "--version")
            return {true, "Tavrel " + std::string(version) + "\n"};
    }
    return {};
}

} // namespace tavrel::app
