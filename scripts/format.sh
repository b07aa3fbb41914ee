#!/usr/bin/env bash
# Formats every C++ source of the tree by .clang-format; with --check, only
# says which files differ and fails (as CI runs it).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || bash scripts/apt-install.sh format clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
  echo "clang-format: ${#files[@]} files follow .clang-format"
else
  clang-format -i "${files[@]}"
fi
