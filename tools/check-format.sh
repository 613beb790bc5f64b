#!/usr/bin/env bash
# Checks that every C++ source of the project (src/, tests/, bench/, tools/, fuzz/) is formatted as the
# project's .clang-format says. Prints the files that differ and exits 1 when there is any.
#
#   tools/check-format.sh            check
#   tools/check-format.sh --fix      format them in place (what `make format` runs)
#
# Uses clang-format (Debian package clang-format, installed by tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is missing (apt-get install clang-format)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h')

if [ "${1:-}" = "--fix" ]; then
  clang-format -i --style=file "${files[@]}"
  echo "check-format: formatted ${#files[@]} files"
  exit 0
fi

bad=()
for f in "${files[@]}"; do
  if ! clang-format --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'check-format: not formatted as .clang-format says:\n' >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "check-format: run 'make format' (or tools/check-format.sh --fix) and commit the result" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
