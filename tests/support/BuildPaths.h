#pragma once

// The folders and files of the source and build trees that a suite or a
// benchmark opens (its data, the program folder, a test module) are known
// by macros such as TAVREL_EXAMPLES_DIR, each defined by the build as
// tavrelBuildPath("TAVREL_EXAMPLES_DIR"). The path itself is kept in a
// small source the build writes for each program rather than on every
// compile line, so that the compile lines are the same in every clone and
// build folder and the compiler cache serves them all; that source names it
// relative to the program's own folder, so it is the same in every clone
// too, and the whole path is made when the program starts. The macros are
// therefore const char* values known at run time, not string literals: join
// them with std::string, std::filesystem::path or QString. (A C suite
// includes this header too.)
#ifdef __cplusplus
extern "C" {
#endif
const char* tavrelBuildPath(const char* name);
#ifdef __cplusplus
}
#endif
