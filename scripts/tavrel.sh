#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine (root, or a user with sudo):
#   scripts/tavrel.sh run    installs what is missing, builds, starts Tavrel
#                            on the bundled example data
#   scripts/tavrel.sh test   installs what is missing, builds, runs every test
#                            headless (then the window-free code again under
#                            AddressSanitizer and UBSan)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6svg6-dev
  qt6-tools-dev qt6-documentation-tools libqt6sql6-sqlite
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libjpeg-dev libtiff-dev libxlsxwriter-dev libzip-dev libexpat1-dev libfreexl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev liblapack-dev libgif-dev clang libclang-rt-14-dev
  xvfb xauth fonts-liberation2 openbox x11-utils
  libwmf-bin gsfonts
  tidy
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

build() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  run)
    install_dependencies
    build "$root/build" -DCMAKE_BUILD_TYPE=Release
    cd "$root/examples"
    exec "$root/build/bin/tavrel" Community.qel Environment.qel Traits.qel
    ;;
  test)
    install_dependencies
    build "$root/build" -DCMAKE_BUILD_TYPE=Release
    build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTAVREL_BUILD_GUI=OFF -DTAVREL_BUILD_BENCH=OFF \
      -DTAVREL_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1"
    export QT_QPA_PLATFORM=offscreen
    echo "== window-free code under AddressSanitizer and UBSan"
    ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure
    echo "== file readers under libFuzzer (AddressSanitizer, UBSan)"
    build "$root/build-fuzz" -DTAVREL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    # Each target gets a short run on a copy of its seed corpus; a finding
    # stops the test command with the reproducer's path.
    for seeds in "$root"/fuzz/corpus/*/; do
      name="$(basename "$seeds")"
      corpus="$(mktemp -d)"
      cp "$seeds"* "$corpus"/
      echo "-- fuzz_$name"
      "$root/build-fuzz/fuzz/fuzz_$name" -max_total_time="${TAVREL_FUZZ_SECONDS:-20}" -rss_limit_mb=2048 \
        -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$corpus/" "$corpus" > "$corpus/log" 2>&1 || {
        tail -n 40 "$corpus/log"; exit 1; }
      grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$corpus/log" | tail -n 1
      rm -rf "$corpus"
    done
    echo "== all tests"
    # Window tests that need OpenGL run inside a virtual X display.
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$root/build" -j "$jobs" --output-on-failure
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
