#!/usr/bin/env bash
# Fails when a C++ file differs from what the repository's .clang-format makes of it, naming
# the places (a dry run: nothing is rewritten). `clang-format -i FILE` mends a file.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' 2>/dev/null ||
  find engine game platform tests tools \( -name '*.cpp' -o -name '*.h' \) -print0)
if clang-format --dry-run --Werror "${files[@]}"; then
  echo "Formatting: ${#files[@]} files as .clang-format says."
else
  echo "Formatting: the files above differ from .clang-format (clang-format -i mends them)."
  exit 1
fi
