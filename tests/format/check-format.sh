#!/usr/bin/env bash
# Every C++ file of the repository is formatted as .clang-format says:
# clang-format --dry-run -Werror over the files git knows (or, outside a git
# checkout, every .cpp and .h under the source folders). Fails, naming each
# file that differs.
set -euo pipefail
top=$1
cd "$top"
command -v clang-format >/dev/null || { echo "FAIL: clang-format is not installed" >&2; exit 1; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
fi

differing=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    clang-format --dry-run -Werror --style=file "$file" >/dev/null 2>&1 || differing+=("$file")
done
if [ ${#differing[@]} -gt 0 ]; then
    echo "FAIL: not formatted as .clang-format says (clang-format -i fixes them):" >&2
    printf '  %s\n' "${differing[@]}" >&2
    exit 1
fi
echo "PASS: ${#files[@]} files formatted"
