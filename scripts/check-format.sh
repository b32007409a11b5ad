#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted as .clang-format says; lists the
# files. `cmake --build <dir> --target format` formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=$(command -v clang-format || command -v clang-format-14)
bad=()
while IFS= read -r file; do
  [ -f "$file" ] || continue
  "$clang_format" --dry-run --Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                                'bench/*.cpp' 'fuzz/*.cpp' 'tools/*.cpp' 'tools/*.h')
if [ ${#bad[@]} -ne 0 ]; then
  echo "Not formatted (run the format target):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "All sources formatted."
