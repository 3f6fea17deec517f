#!/usr/bin/env bash
# Formats the project's C++ files in place with clang-format and .clang-format.
#   tools/format.sh           formats every file
#   tools/format.sh --check   changes nothing; lists the files that differ from
#                             .clang-format and fails if there are any (the
#                             ctest test "Formatting" runs this)
# The files are every *.cpp and *.h under the repository, build directories
# (build, build-*) and hidden ones left out. The formatter is Debian's
# clang-format (tools/setup.sh installs it); other versions of clang-format
# may format some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac

if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed: run tools/setup.sh" >&2
  exit 1
fi

mapfile -d '' files < <(find . -mindepth 1 \( -name 'build' -o -name 'build-*' -o -name '.*' \) -prune \
                          -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ((${#files[@]} == 0)); then
  echo "no C++ files found under $(pwd)" >&2
  exit 1
fi

if ((check == 0)); then
  clang-format -i --style=file "${files[@]}"
  echo "formatted ${#files[@]} files with $(clang-format --version)"
  exit 0
fi

differ=0
for f in "${files[@]}"; do
  if ! report=$(clang-format --dry-run --Werror --ferror-limit=1 --style=file "$f" 2>&1); then
    # The first line names the first place that differs.
    echo "${report%%$'\n'*}"
    differ=$((differ + 1))
  fi
done
if ((differ)); then
  echo "${differ} of ${#files[@]} files differ from .clang-format; tools/format.sh formats them"
  exit 1
fi
echo "all ${#files[@]} files follow .clang-format"
