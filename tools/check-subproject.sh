#!/usr/bin/env bash
# Configures an outer CMake project that takes this one in with add_subdirectory (tests, benchmarks
# and tools on) and checks that every file its build would read exists or is made by the build:
# a path written from the outer project's folder (CMAKE_SOURCE_DIR) instead of this project's
# would be missing there. Nothing is compiled.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/outer"
cat >"$work/outer/CMakeLists.txt" <<OUTER
cmake_minimum_required(VERSION 3.25)
project(Outer LANGUAGES C CXX)
add_subdirectory("$here" quorvel)
OUTER
if ! cmake -S "$work/outer" -B "$work/build" -G Ninja -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log" >&2
  echo "check-subproject: the project cannot be configured inside another project" >&2
  exit 1
fi
cd "$work/build"
ninja -t targets all | sed 's/: .*//' | sort -u >"$work/made"
ninja -t inputs all | sort -u >"$work/read"
missing=0
while IFS= read -r input; do
  if [ ! -e "$input" ] && [ ! -e "$work/build/$input" ]; then
    echo "check-subproject: $input is read by the build but neither exists nor is made" >&2
    missing=1
  fi
done < <(comm -23 "$work/read" "$work/made")
[ "$missing" -eq 0 ] && echo "check-subproject: the project builds inside another project (every input found)"
exit "$missing"
