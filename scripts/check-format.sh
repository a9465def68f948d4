#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format 14 makes of it with the
# repository's .clang-format, and names the lines. `clang-format-14 -i FILE` formats a file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
find src tests tools fuzz benchmarks \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -P "$(nproc)" -n 32 clang-format-14 --dry-run -Werror
