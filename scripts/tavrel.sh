#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine (root, or a user with sudo):
#   scripts/tavrel.sh run    installs what is missing, builds, starts Tavrel
#                            on the bundled example data
#   scripts/tavrel.sh test   installs what is missing, checks the layout of the
#                            C++ files, builds with warnings as errors, runs
#                            every test headless, the window-free code again
#                            under AddressSanitizer and UBSan, and the file
#                            readers under libFuzzer; fails if the run left a
#                            file in the clone created, changed or deleted
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev
  qt6-tools-dev qt6-documentation-tools libqt6sql6-sqlite
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libjpeg-dev libtiff-dev libxlsxwriter-dev libzip-dev libexpat1-dev libfreexl-dev libseccomp-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev liblapack-dev libgif-dev clang libclang-rt-14-dev
  clang-format git
  xvfb xauth fonts-liberation2 openbox x11-utils
  libwmf-bin gsfonts emf2svg
  tidy
  # every locale, generated: the tests run windows under a German desktop
  locales-all
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_dependencies() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# The compiler cache lives outside the clone and is shared by every clone,
# so paths are hashed relative to the clone.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
# The builds precompile the common headers; the cache takes a precompiled
# header and the files compiled with it only when told that the header's
# macros, its time stamp and those of the headers just made do not matter.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# A compile answered from the cache still hashes every file it includes, and
# a precompiled header here is about 200 MB: without the cache of those
# hashes (by inode, size and time stamps) each such answer cost some three
# seconds of processor time, most of a warm build.
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
# A compile the cache cannot answer is hashed from the list of headers the
# compiler itself writes (the build asks for it anyway) instead of from a
# preprocessor run before the compile, which cost up to a second of
# processor time on each of some 2,700 compiles of a fresh cache. Answers
# are found as before, by the files' own hashes, in every clone.
export CCACHE_DEPEND="${CCACHE_DEPEND:-true}"

# Ninja stops at the first failed step unless keep_going is 0 (go on with
# everything else, so that one run shows every error and warning).
keep_going=1
# build DIR [TARGET] -- [CMAKE OPTIONS]: configures DIR and builds TARGET
# (everything when none is named).
build() {
  local dir="$1" target=()
  shift
  if [ "$1" != "--" ]; then
    target=(--target "$1")
    shift
  fi
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  local stats rc=0
  stats="$(mktemp)"
  CCACHE_STATSLOG="$stats" cmake --build "$dir" "${target[@]}" -j "$jobs" -- -k "$keep_going" || rc=$?
  cache_rate "$stats"
  rm -f "$stats"
  return "$rc"
}

# How many of a build's compilations the compiler cache answered, from the
# cache's log of that build (one result line per compilation: a hit, direct or
# through the preprocessor, or a miss; a call it cannot cache, such as a link,
# writes none of these). Printed, and kept for the phase's line in the summary
# when the test command names a file for the notes.
cache_notes=""
cache_rate() {
  local hits misses all note
  hits="$(grep -c -E '^(direct|preprocessed)_cache_hit$' "$1" || true)"
  misses="$(grep -c -E '^cache_miss$' "$1" || true)"
  all=$((hits + misses))
  if [ "$all" -eq 0 ]; then
    note="compiler cache: nothing compiled"
  else
    note="compiler cache: $hits of $all compilations hit ($((100 * hits / all)) %)"
  fi
  echo "== $note"
  if [ -n "$cache_notes" ]; then
    echo "$note" >> "$cache_notes"
  fi
}

# The program's build folder, shared by both commands with one configuration,
# so that either command reuses what the other built: run builds only what
# the program folder needs (tavrel_program), test builds everything. Warnings
# are errors in both; the compiler is the one the tests run with.
main_build="$root/build"
main_options=(-DCMAKE_BUILD_TYPE=Release -DTAVREL_WERROR=ON)

# Phase timing: each phase prints its wall time and the processor time its
# programs used (the latter hardly depends on what else the machine runs, so
# it shows what the phase would take on an idle machine: about processor time
# divided by the cores); the summary at the end lists them all.
timings=()
phase_name=""
phase_start=0
phase_cpu=0
ticks="$(getconf CLK_TCK)"
# Processor seconds used by the finished programs this shell started.
children_cpu() {
  local stat
  read -r -a stat < "/proc/$$/stat"
  echo $(((stat[15] + stat[16]) / ticks))
}
minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
phase() {
  phase_end
  phase_name="$1"
  phase_start=$SECONDS
  phase_cpu="$(children_cpu)"
  echo "== $phase_name"
}
phase_end() {
  if [ -n "$phase_name" ]; then
    local wall=$((SECONDS - phase_start)) cpu=$(($(children_cpu) - phase_cpu)) notes=""
    if [ -n "$cache_notes" ] && [ -s "$cache_notes" ]; then
      notes="; $(paste -sd ';' "$cache_notes" | sed 's/;/; /g')"
      : > "$cache_notes"
    fi
    timings+=("$(printf '%9s wall %10s processor  %s' "$(minutes $wall)" "$(minutes $cpu)" "$phase_name$notes")")
    echo "== $phase_name: took $(minutes $wall) wall, $(minutes $cpu) processor time$notes"
    phase_name=""
  fi
}
print_timings() {
  phase_end
  echo "== time per phase ($jobs cores)"
  printf '%s\n' "${timings[@]}"
  printf '%9s wall %10s processor  in all\n' "$(minutes $SECONDS)" "$(minutes "$(children_cpu)")"
}

have_git() {
  command -v git > /dev/null && git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1
}

# The tracked C++ files (every .cpp and .h outside the build folders when the
# clone is not a git checkout).
cxx_files() {
  if have_git; then
    git -C "$root" ls-files -z -- '*.cpp' '*.h'
  else
    (cd "$root" && find . -path './build*' -prune -o -path './.git' -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0')
  fi
}

# Every file of the clone that differs from the last commit (untracked ones
# included, ignored ones not), with a hash of its content, so that a test
# that changes an already changed file is noticed too.
tree_state() {
  have_git || return 0
  git -C "$root" status --porcelain=v1 -z --untracked-files=all | while IFS= read -r -d '' entry; do
    local path="${entry:3}"
    case "${entry:0:2}" in R* | C*) IFS= read -r -d '' _ ;; esac
    if [ -f "$root/$path" ]; then
      echo "${entry:0:2} $path $(git -C "$root" hash-object -- "$path")"
    else
      echo "${entry:0:2} $path"
    fi
  done
}

# Fails, naming the files, when the clone differs from the state given.
check_clone_unchanged() {
  local before="$1" after
  after="$(tree_state)"
  if [ "$before" != "$after" ]; then
    echo "The test run created, changed or deleted these files in the clone:" >&2
    diff <(echo "$before") <(echo "$after") | sed -n 's/^[<>] .. \([^ ]*\).*/  \1/p' | sort -u >&2
    return 1
  fi
  if have_git; then
    echo "nothing created, changed or deleted"
  else
    echo "not a git checkout: not checked"
  fi
}

check_format() {
  local out
  out="$(cd "$root" && cxx_files | xargs -0 -r -P "$jobs" -n 50 clang-format --dry-run --Werror 2>&1 || true)"
  if grep -q "error:" <<< "$out"; then
    echo "These files differ from .clang-format (run clang-format -i on them):" >&2
    grep "error:" <<< "$out" | sed 's/:[0-9]*:[0-9]*: error:.*//' | sort -u | sed 's/^/  /' >&2
    return 1
  fi
  if [ -n "$out" ]; then
    echo "$out" >&2
    return 1
  fi
  echo "every C++ file is formatted"
}

# The files of the program folder, one a line.
list_program_folder() {
  if [ -d "$main_build/bin" ]; then
    (cd "$main_build/bin" && find . -type f | sort)
  fi
}

# Fails when the run command's build (its log given) made a test, benchmark
# or fuzz target, or when the full build added a file to the program folder
# that the run command's build left out (its list of files given).
check_program_build() {
  local log="$1" files_before="$2" strays added
  strays="$(grep -E '^\[[0-9]+/[0-9]+\] .* (tests|bench|fuzz)/' "$log" || true)"
  if [ -n "$strays" ]; then
    echo "The run command's build made test, benchmark or fuzz targets:" >&2
    echo "$strays" | head -n 20 | sed 's/^/  /' >&2
    return 1
  fi
  added="$(comm -13 <(echo "$files_before") <(list_program_folder))"
  if [ -n "$added" ]; then
    echo "The full build added files to the program folder that the run command's build leaves out:" >&2
    echo "$added" | sed 's/^/  /' >&2
    return 1
  fi
  echo "the run command's build makes the whole program folder and no test, benchmark or fuzz target"
}

# Runs one fuzz target for its time on a copy of its seed corpus (the test
# command runs as many at once as there are cores); a finding fails the
# command, and the reproducer and log are kept.
fuzz_one() {
  local build_dir="$1" seeds="$2"
  local name corpus children
  name="$(basename "$seeds")"
  corpus="$(mktemp -d)"
  cp "$seeds"* "$corpus"/
  if ! "$build_dir/fuzz/fuzz_$name" -max_total_time="${TAVREL_FUZZ_SECONDS:-20}" -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$corpus/" "$corpus" > "$corpus/log" 2>&1; then
    echo "-- fuzz_$name FAILED (reproducer and log in $corpus)"
    tail -n 40 "$corpus/log"
    return 1
  fi
  # A target whose reader runs outside code in a sandboxed child (the .xls
  # reader) says how many of those children the run killed or lost: their
  # deaths are the outside code's, and do not fail the run.
  children="$(grep -E "^children of " "$corpus/log" | tail -n 1 || true)"
  echo "-- fuzz_$name $(grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$corpus/log" | tail -n 1)${children:+; $children}"
  rm -rf "$corpus"
}
export -f fuzz_one

case "${1:-}" in
  run)
    install_dependencies
    build "$main_build" tavrel_program -- "${main_options[@]}"
    cd "$root/examples"
    exec "$main_build/bin/tavrel" Community.qel Environment.qel Traits.qel
    ;;
  test)
    cache_notes="$(mktemp)"
    trap 'print_timings; rm -f "$cache_notes"' EXIT
    phase "dependencies"
    install_dependencies
    before="$(tree_state)"
    phase "format of the C++ files"
    check_format
    # Both builds run to the end even when a step fails, so that one run
    # names every warning of both compilers; the tests need both.
    keep_going=0
    failed=()
    # The program folder first, as the run command builds it, then the
    # rest: the first build must make no test, benchmark or fuzz target, and
    # the second nothing more in the program folder.
    phase "build: GCC, Release, warnings as errors: the program folder (the run command's build)"
    program_log="$(mktemp)"
    build "$main_build" tavrel_program -- "${main_options[@]}" | tee "$program_log" || failed+=("the GCC build")
    program_files="$(list_program_folder)"
    phase "build: GCC, Release, warnings as errors: everything else"
    build "$main_build" -- "${main_options[@]}" || failed+=("the GCC build")
    check_program_build "$program_log" "$program_files" || failed+=("the run command's build")
    rm -f "$program_log"
    # One clang build serves the window-free tests under AddressSanitizer and
    # UBSan and the libFuzzer targets.
    phase "build: clang, AddressSanitizer, UBSan and libFuzzer, warnings as errors"
    build "$root/build-san" -- -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
      -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DTAVREL_FUZZ=ON -DTAVREL_BUILD_BENCH=OFF -DTAVREL_WERROR=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || failed+=("the clang build")
    if [ "${#failed[@]}" -gt 0 ]; then
      echo "FAILED: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g') (the errors are above)" >&2
      exit 1
    fi
    export QT_QPA_PLATFORM=offscreen
    phase "window-free code under AddressSanitizer and UBSan"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir "$root/build-san" -j "$jobs" --output-on-failure || failed+=("the sanitizer tests")
    phase "file readers under libFuzzer (AddressSanitizer, UBSan)"
    find "$root/fuzz/corpus" -mindepth 1 -maxdepth 1 -type d -print0 | sort -z |
      xargs -0 -r -n 1 -P "$jobs" bash -c 'fuzz_one "$0" "$1/"' "$root/build-san" || failed+=("a fuzz target")
    phase "all tests"
    # Window tests that need OpenGL run inside a virtual X display.
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$root/build" -j "$jobs" --output-on-failure ||
      failed+=("the tests")
    phase "the clone is left as it was found"
    check_clone_unchanged "$before" || failed+=("a file left in the clone")
    if [ "${#failed[@]}" -gt 0 ]; then
      echo "FAILED: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
