#!/bin/sh
# The compiler launcher of clang builds: runs the compile through the
# compiler cache, and beside each precompiled header it makes writes NAME.sum,
# a checksum of what went into the header (every file it read and the compile
# line, the clone's own folders taken out), which the cache then hashes
# instead of the header itself.
#   ccache-pch-sum.sh SOURCE_DIR BINARY_DIR CCACHE COMPILER ARGS...
# A header made by clang names the folder it was made in and the absolute
# paths of the files in it, so two clones make different headers from the
# same input; hashed as it is, it kept the cache from serving any file
# compiled with it to another clone. Its checksum is the same in every clone.
source_dir="$1"
binary_dir="$2"
shift 2
export CCACHE_PCH_EXTSUM=true
"$@" || exit $?

output=""
depfile=""
makes_pch=0
previous=""
for arg in "$@"; do
  case "$previous" in
    -o) output="$arg" ;;
    -MF) depfile="$arg" ;;
  esac
  if [ "$arg" = "-emit-pch" ]; then
    makes_pch=1
  fi
  previous="$arg"
done
if [ "$makes_pch" -eq 0 ] || [ -z "$output" ]; then
  exit 0
fi
if [ -z "$depfile" ] || [ ! -f "$depfile" ]; then
  # Without the list of its files no checksum can stand for the header:
  # the cache hashes the header itself.
  rm -f "$output.sum"
  exit 0
fi
# The files the header read, one a line (the first line names the header
# itself, then the files, each line ending in a backslash).
files="$(sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | grep -v '^$')" || exit 1
{
  printf '%s\n' "$@" | sed -e "s|$binary_dir|<build>|g" -e "s|$source_dir|<source>|g"
  printf '%s\n' "$files" | while IFS= read -r file; do
    printf '%s\n' "$file" | sed -e "s|$binary_dir|<build>|g" -e "s|$source_dir|<source>|g"
    cat "$file" || exit 1
  done
} | sha256sum > "$output.sum.tmp" || exit 1
mv -f "$output.sum.tmp" "$output.sum"
