# Build helpers shared by every folder.

# Adds every immediate subfolder of DIR that holds a CMakeLists.txt, in name
# order, so a new library or test folder needs no edit of its parent.
function(tavrel_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Precompiled headers. Most of a compile here is spent parsing the same Qt,
# GoogleTest and standard headers; each set below is parsed once per build
# and force-included into every file of the targets that use it. Every file
# still includes what it uses itself (TAVREL_PCH=OFF builds without).
set(TAVREL_PCH_STD_HEADERS <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <map>
    <memory> <set> <sstream> <string> <utility> <vector>)
set(TAVREL_PCH_QT_HEADERS <QAction> <QApplication> <QBoxLayout> <QButtonGroup> <QCheckBox> <QComboBox>
    <QDialog> <QDialogButtonBox> <QDir> <QFile> <QFileInfo> <QFont> <QFontMetrics> <QFormLayout> <QGridLayout>
    <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMenuBar>
    <QMouseEvent> <QPainter> <QPixmap> <QPlainTextEdit> <QPoint> <QPushButton> <QRadioButton> <QRect>
    <QSpinBox> <QString> <QStringList> <QTabWidget> <QTimer> <QToolButton> <QToolTip> <QVBoxLayout> <QWidget>)
set(TAVREL_PCH_TEST_HEADERS <gtest/gtest.h>)

# Precompiles HEADERS for TARGET, or takes the precompiled header of the
# target named by REUSE_FROM (made with the same compile flags).
#   tavrel_precompile_headers(target [TEST] [REUSE_FROM donor] [HEADERS ...])
# GCC 12 loses, for code inlined from a precompiled header, the knowledge
# that it came from a system header, and so reports libstdc++'s own
# std::string copies as overflowing or reading past their object (the false
# positives of GCC bugs 105329 and 105651 that -Wno-restrict keeps quiet
# elsewhere, which the system-header rule otherwise hides): the files
# compiled with one are spared those warnings, and the test suites (TEST),
# where they come as -Warray-bounds too, that one as well; the window-free
# suites keep clang's bounds warning and AddressSanitizer in the sanitizer
# build.
function(tavrel_precompile_headers target)
  cmake_parse_arguments(ARG "TEST" "REUSE_FROM" "HEADERS" ${ARGN})
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread)
    if(ARG_TEST)
      target_compile_options(${target} PRIVATE -Wno-array-bounds)
    endif()
  endif()
  # clang stamps a precompiled header with the modification times of the
  # headers in it and refuses it when they differ; without the stamp a header
  # restored from the compiler cache (or made in another clone) is taken.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# Compile options of the test code (the suites and the donors of their
# precompiled headers, which must be made with the same flags). A suite's own
# files are mostly GoogleTest's expanded assertions and window steps, run
# once each; the code under test lives in the libraries, which keep the
# build's optimisation. Optimising those test bodies is most of what a
# suite's compile would cost (at -O3 several times, at -O1 still about a
# third more processor time than unoptimised), for no real change in the
# time the tests take to run. (The sanitizer build compiles everything at
# -O1, which its checks need to run in good time.)
function(tavrel_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O0>)
endfunction()

# Whether linking LIBS reaches a target whose name matches PATTERN (through
# the public link interface of the targets named).
function(tavrel_links_reach out pattern)
  set(todo ${ARGN})
  set(seen "")
  while(todo)
    list(POP_FRONT todo lib)
    if(lib IN_LIST seen OR lib MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib MATCHES "${pattern}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${lib})
      get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
      if(next)
        list(APPEND todo ${next})
      endif()
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# A calculation library: <name>.so in the program folder, no "lib" prefix,
# exporting only its extern "C" entry (everything else hidden, the static
# calc_common included).
# The engine made beside it (NAME_engine) compiles in batches (see
# tavrel_unity_sources; options of its own files are set before this call).
function(tavrel_calc_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(TARGET ${name}_engine)
    get_target_property(engine_sources ${name}_engine SOURCES)
    tavrel_unity_sources(${name}_engine SOURCES ${engine_sources})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE calc_common ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  # Every symbol resolved when the library is linked; not under clang's
  # sanitizers, whose runtime only the executable that loads it carries.
  if(NOT (TAVREL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# Runs moc over TARGET's files only when one of them declares a Qt object
# (or a file of the same name beside a source does): a suite whose files
# declare none needs no moc, and with moc on, its build still ran the moc
# scan and compiled an empty file of moc output with the precompiled header,
# which a fresh clone paid for every suite (the scan is not cached).
function(tavrel_moc_only_when_needed target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  foreach(source IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE file)
    set(files ${file})
    if(file MATCHES "\\.(cpp|cc|cxx)$")
      cmake_path(REPLACE_EXTENSION file LAST_ONLY .h OUTPUT_VARIABLE header)
      list(APPEND files ${header})
    endif()
    foreach(candidate IN LISTS files)
      if(NOT EXISTS ${candidate})
        # Made by the build: moc decides when it is there.
        if(candidate STREQUAL file)
          return()
        endif()
        continue()
      endif()
      file(STRINGS ${candidate} declarations REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|moc")
      if(declarations)
        return()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Compiles a target's files in batches, each batch as one unit: much of the
# compile of a file goes into the inline code and templates of the headers it
# shares with the other files of its target (Qt, GoogleTest, the standard
# library, the program's own classes), made again for every file, and into
# loading the precompiled header; a batch makes them once. A batch is a file
# written in the build folder that includes its files by their path relative
# to it, so that it is the same in every clone and the compiler cache serves
# it to all of them; the compiler, GoogleTest and assert() still name each
# file's own path and line. Files that declare a Qt object (moc reads them on their own)
# compile alone, as do the files named in ALONE and those given compile
# options or definitions of their own (set before this is called). The files
# of one target therefore name their own helpers, constants and file-scope
# names apart (a helper they share goes into a header; tests/support/PathText.h
# holds one for the suites). TAVREL_UNITY_BATCH is the most files in a batch
# (a change to one file compiles its batch again); below 2 every file
# compiles alone.
#   tavrel_unity_sources(target SOURCES ... [ALONE ...])
set(TAVREL_UNITY_BATCH 6 CACHE STRING "Most files of a target compiled as one unit (below 2: each file alone)")
function(tavrel_unity_sources target)
  cmake_parse_arguments(ARG "" "" "SOURCES;ALONE" ${ARGN})
  if(TAVREL_UNITY_BATCH LESS 2)
    return()
  endif()
  set(files "")
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE file)
    if(NOT file MATCHES "\\.cpp$" OR NOT EXISTS ${file} OR source IN_LIST ARG_ALONE)
      continue()
    endif()
    set(own "")
    foreach(property IN ITEMS COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                              SKIP_PRECOMPILE_HEADERS SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(value ${file} ${property})
      if(value)
        set(own ${value})
      endif()
    endforeach()
    if(own)
      continue()
    endif()
    file(STRINGS ${file} qt REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"")
    if(NOT qt)
      list(APPEND files ${file})
    endif()
  endforeach()
  list(LENGTH files count)
  if(count LESS 2)
    return()
  endif()
  # Batches of even size, in the order the files are named.
  math(EXPR batches "(${count} + ${TAVREL_UNITY_BATCH} - 1) / ${TAVREL_UNITY_BATCH}")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_units)
  get_target_property(sources ${target} SOURCES)
  set(kept "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE file)
    if(NOT file IN_LIST files)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(index 0)
  foreach(batch RANGE 1 ${batches})
    math(EXPR end "${count} * ${batch} / ${batches}")
    set(lines "")
    while(index LESS end)
      list(GET files ${index} file)
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${dir} OUTPUT_VARIABLE relative)
      string(APPEND lines "#include \"${relative}\"\n")
      math(EXPR index "${index} + 1")
    endwhile()
    set(unit ${dir}/${target}_${batch}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "// Written by the build: files of ${target} compiled as one unit.\n${lines}" @ONLY)
    list(APPEND kept ${unit})
    # GCC takes an included file for a header and warns of its types that
    # use the file's own unnamed namespace, which in a source is as meant.
    set_source_files_properties(${unit} PROPERTIES COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

# A GoogleTest suite registered with CTest. GUI suites run offscreen.
#   tavrel_test(NAME n SOURCES ... LIBS ... [GUI] [WORKING_DIRECTORY d] [TEST_FILTER f])
function(tavrel_test)
  # PLATFORM: the Qt platform of a GUI suite, when not the plain offscreen
  # one (for example an offscreen screen of a given size).
  # TEST_FILTER: a GoogleTest filter of the tests registered (a test that
  # needs a setting of its own, such as a window manager, is registered
  # apart with it instead of skipping here).
  # ALONE: files of SOURCES compiled on their own, not in a batch with the
  # others (see tavrel_unity_sources).
  cmake_parse_arguments(ARG "GUI" "NAME;WORKING_DIRECTORY;PLATFORM;TEST_FILTER" "SOURCES;LIBS;ALONE" ${ARGN})
  if(ARG_GUI AND NOT TAVREL_BUILD_GUI)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tavrel_moc_only_when_needed(${ARG_NAME} ${ARG_SOURCES})
  tavrel_unity_sources(${ARG_NAME} SOURCES ${ARG_SOURCES} ALONE ${ARG_ALONE})
  tavrel_test_compile_options(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE tavrel_test_support tavrel_test_workfolder ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_GUI)
    target_link_libraries(${ARG_NAME} PRIVATE tavrel_test_ui)
  endif()
  # The suites share two precompiled headers, made once by the donor targets
  # in tests/support, each for the compile flags its suites get: one with Qt
  # for the suites on the program library (which brings every Qt module the
  # program uses), one without Qt for the suites that link no Qt. The few
  # suites on a part of Qt alone compile without.
  if(TAVREL_PCH)
    tavrel_links_reach(with_app "^tavrel_app$" ${ARG_LIBS})
    tavrel_links_reach(with_qt "^Qt6::" ${ARG_LIBS})
    if(with_app)
      tavrel_precompile_headers(${ARG_NAME} TEST REUSE_FROM tavrel_test_pch_qt)
    elseif(NOT ARG_GUI AND NOT with_qt)
      tavrel_precompile_headers(${ARG_NAME} TEST REUSE_FROM tavrel_test_pch)
    endif()
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE
    TAVREL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TAVREL_PROGRAM_DIR="${TAVREL_PROGRAM_DIR}"
    TAVREL_FAKE_GAUGE="${CMAKE_BINARY_DIR}/tests/fakegauge/progressgauge7.so")
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(env "TAVREL_PROGRAM_DIR=${TAVREL_PROGRAM_DIR}")
  if(ARG_GUI AND ARG_PLATFORM)
    list(APPEND env "QT_QPA_PLATFORM=${ARG_PLATFORM}")
  elseif(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set(filter "")
  if(ARG_TEST_FILTER)
    set(filter TEST_FILTER "${ARG_TEST_FILTER}")
  endif()
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST ${filter}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    PROPERTIES TIMEOUT 600)
  # The environment is set on the discovered tests by a file of our own that
  # CTest reads after the discovery's: gtest_discover_tests hands its
  # PROPERTIES through several layers of list expansion, which split a list
  # of variables so that only the first reached the tests.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_environment.cmake)
  file(CONFIGURE OUTPUT ${env_file} CONTENT [[
if(DEFINED @ARG_NAME@_TESTS)
  set_tests_properties(${@ARG_NAME@_TESTS} PROPERTIES ENVIRONMENT [==[@env@]==])
endif()
]] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# A Google Benchmark program (never run by CTest).
function(tavrel_bench name)
  cmake_parse_arguments(ARG "ENGINE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  # ENGINE: a whole run of a calculation library in a temporary work folder
  # (bench/support/EngineBenchFolder.h) with the test gauge and the test
  # kit's input-file writers.
  if(ARG_ENGINE)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support
      ${PROJECT_SOURCE_DIR}/tests/calc/testkit ${PROJECT_SOURCE_DIR}/tests/support/fakegauge
      ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE
      TAVREL_FAKE_GAUGE="${CMAKE_BINARY_DIR}/tests/fakegauge/progressgauge7.so")
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
    if(TARGET fakegauge)
      add_dependencies(${name} fakegauge)
    endif()
  endif()
endfunction()

# Collects into OUT the targets of DIR and its subfolders that a full build
# makes (executables, shared objects and custom targets; static libraries are
# made as they are needed). With FILES_ONLY only the custom targets count.
function(tavrel_built_targets out dir files_only)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    get_target_property(type ${target} TYPE)
    if(excluded)
      continue()
    endif()
    if(type STREQUAL "UTILITY" OR (NOT files_only AND type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$"))
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tavrel_built_targets(below ${sub} ${files_only})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# An aggregate target NAME that builds every target the folders given make
# in a full build (TOOLS: folders of which only the custom targets count).
#   tavrel_program_target(name dir ... [TOOLS dir ...])
function(tavrel_program_target name)
  cmake_parse_arguments(ARG "" "" "TOOLS" ${ARGN})
  set(all "")
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    tavrel_built_targets(found ${CMAKE_CURRENT_SOURCE_DIR}/${dir} FALSE)
    list(APPEND all ${found})
  endforeach()
  foreach(dir IN LISTS ARG_TOOLS)
    tavrel_built_targets(found ${CMAKE_CURRENT_SOURCE_DIR}/${dir} TRUE)
    list(APPEND all ${found})
  endforeach()
  add_custom_target(${name})
  if(all)
    add_dependencies(${name} ${all})
  endif()
endfunction()

# Takes the clone's own paths off the compile lines and out of the compiled
# files of the targets of DIR and its subfolders. A suite or benchmark finds
# its data, the program folder or a test module by a macro
# (TAVREL_EXAMPLES_DIR and the like); defined as the absolute path itself,
# the macro put the clone's folder on every compile line of the target, and
# the compiler cache, which hashes the whole line, then served no other clone
# and no other build folder. Each such macro is defined instead as
# tavrelBuildPath("NAME") (tests/support/BuildPaths.h), answered by a small
# source written for the target, the only one of its files that names a
# path. That source names each path relative to the folder the program is
# built in and finds the program's own folder when it starts, so it is the
# same in every clone (with its build folders in the same place) and the
# cache serves it too. Every definition NAME="/absolute/path" inside the
# source or build folder is taken; the macro is then a const char* known at
# run time, not a string literal.
function(tavrel_paths_off_compile_lines dir)
  file(REAL_PATH ${CMAKE_SOURCE_DIR} real_source)
  file(REAL_PATH ${CMAKE_BINARY_DIR} real_binary)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    if(NOT definitions)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    # The program's folder as it is found when it runs (links resolved).
    get_target_property(out_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT out_dir)
      get_target_property(out_dir ${target} BINARY_DIR)
    endif()
    tavrel_real_build_path(out_dir "${out_dir}" "${real_source}" "${real_binary}")
    set(kept "")
    set(entries "")
    foreach(definition IN LISTS definitions)
      if(definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=\"(/[^\"]*)\"$")
        set(name ${CMAKE_MATCH_1})
        set(path ${CMAKE_MATCH_2})
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" in_source)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" in_build)
        if(in_source OR in_build)
          list(APPEND kept "${name}=tavrelBuildPath(\"${name}\")")
          tavrel_real_build_path(real_path "${path}" "${real_source}" "${real_binary}")
          cmake_path(RELATIVE_PATH real_path BASE_DIRECTORY "${out_dir}" OUTPUT_VARIABLE relative)
          # A folder named with its closing slash keeps it (suites join
          # file names to it).
          if(path MATCHES "/$" AND NOT relative MATCHES "/$")
            string(APPEND relative "/")
          endif()
          string(APPEND entries "        {\"${name}\", \"${relative}\"},\n")
          continue()
        endif()
      endif()
      list(APPEND kept "${definition}")
    endforeach()
    if(NOT entries)
      continue()
    endif()
    set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${kept}")
    # A library's macros are answered by the executable that links it, which
    # names the same paths.
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    # Plain C, so that a suite written in C takes it as it is.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(sources)
      set(source ${CMAKE_BINARY_DIR}/buildpaths/${target}.cpp)
    else()
      set(source ${CMAKE_BINARY_DIR}/buildpaths/${target}.c)
    endif()
    file(CONFIGURE OUTPUT ${source} CONTENT [[
/* Written by the build: the folders and files of this build that the
 * program opens (see BuildPaths.h), relative to the folder the program was
 * built in, and made whole once when the program starts. */
#if !defined(_GNU_SOURCE) && !defined(_DEFAULT_SOURCE)
#define _DEFAULT_SOURCE /* readlink */
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifdef __cplusplus
extern "C" {
#endif
const char* tavrelBuildPath(const char* name);
#ifdef __cplusplus
}
#endif

static const struct {
    const char* name;
    const char* path;
} tavrelPaths[] = {
@entries@};
enum { tavrelPathCount = sizeof tavrelPaths / sizeof tavrelPaths[0] };
static char* tavrelWholePaths[tavrelPathCount];
static int tavrelPathsFound = 0;

/* FOLDER/RELATIVE with "." and "folder/.." taken out (the folders are the
 * build's own, links already resolved), a closing slash kept. */
static char* tavrelJoin(const char* folder, const char* relative)
{
    size_t size = strlen(folder) + strlen(relative) + 3;
    char* joined = (char*)malloc(size);
    char* whole = (char*)malloc(size);
    if (joined == NULL || whole == NULL) {
        abort();
    }
    snprintf(joined, size, "%s/%s", folder, relative);
    size_t length = 0;
    for (char* part = strtok(joined, "/"); part != NULL; part = strtok(NULL, "/")) {
        if (strcmp(part, ".") == 0) {
            continue;
        }
        if (strcmp(part, "..") == 0) {
            while (length > 0 && whole[length - 1] != '/') {
                --length;
            }
            if (length > 0) {
                --length;
            }
            continue;
        }
        whole[length++] = '/';
        memcpy(whole + length, part, strlen(part));
        length += strlen(part);
    }
    if (length == 0) {
        whole[length++] = '/';
    }
    size_t relative_length = strlen(relative);
    if (relative_length > 0 && relative[relative_length - 1] == '/' && whole[length - 1] != '/') {
        whole[length++] = '/';
    }
    whole[length] = '\0';
    free(joined);
    return whole;
}

/* Run when the program is loaded, or earlier when another file's
 * initialisation asks for a path first. */
__attribute__((constructor)) static void tavrelFindBuildPaths(void)
{
    if (tavrelPathsFound) {
        return;
    }
    tavrelPathsFound = 1;
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) {
        fprintf(stderr, "cannot find the program's own folder\n");
        abort();
    }
    program[length] = '\0';
    char* slash = strrchr(program, '/');
    *slash = '\0';
    for (size_t i = 0; i < (size_t)tavrelPathCount; ++i) {
        tavrelWholePaths[i] = tavrelJoin(program, tavrelPaths[i].path);
    }
}

const char* tavrelBuildPath(const char* name)
{
    tavrelFindBuildPaths();
    for (size_t i = 0; i < (size_t)tavrelPathCount; ++i) {
        if (strcmp(tavrelPaths[i].name, name) == 0) {
            return tavrelWholePaths[i];
        }
    }
    fprintf(stderr, "no build path named %s\n", name);
    abort();
}
]] @ONLY)
    target_sources(${target} PRIVATE ${source})
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
      SKIP_AUTOMOC ON)
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tavrel_paths_off_compile_lines(${sub})
  endforeach()
endfunction()

# PATH (inside the build or the source folder, not necessarily made yet)
# with the links of those folders resolved.
function(tavrel_real_build_path out path real_source real_binary)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" in_build)
  if(in_build)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${CMAKE_BINARY_DIR}" OUTPUT_VARIABLE below)
    set(base "${real_binary}")
  else()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE below)
    set(base "${real_source}")
  endif()
  cmake_path(APPEND base "${below}" OUTPUT_VARIABLE real)
  cmake_path(NORMAL_PATH real)
  set(${out} "${real}" PARENT_SCOPE)
endfunction()
