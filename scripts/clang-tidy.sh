#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over the project's own sources, with the
# compile commands of a clang build tree (build-asan by default, which scripts/test-sanitizers.sh
# configures and builds, generated headers included). Any finding fails the run.
#
#   scripts/clang-tidy.sh [clang build tree] [source folder ...]   (src by default)
#
# The libraries compile their sources in batches (one unity file includes several sources), and
# clang-tidy reads the batches as they are: almost all of its time goes into JUCE's headers, which
# a batch reads once for several sources. The sources of a batch reach clang-tidy as included
# files, so .clang-tidy's HeaderFilterRegex names them, and a finding names the source and line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-asan}"
shift || true
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(src)

# The compile commands of the requested folders' sources and batches only.
database="$build/clang-tidy"
mkdir -p "$database"
python3 - "$build/compile_commands.json" "$database/compile_commands.json" "$root" "${folders[@]}" <<'PYTHON'
import json, re, sys
commands, selected, root, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
ours = tuple(f"{root}/{folder}/" for folder in folders)
entries = []
for entry in json.load(open(commands)):
    sources = [entry["file"]]
    if "/Unity/unity_" in entry["file"]:
        with open(entry["file"]) as unity:
            sources = re.findall(r'^#include "(.*)"$', unity.read(), re.M)
    if any(source.startswith(ours) for source in sources):
        entries.append(entry)
json.dump(entries, open(selected, "w"), indent=1)
PYTHON

run-clang-tidy-14 -quiet -j "${TIDY_JOBS:-$(nproc)}" -p "$database"
