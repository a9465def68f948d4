#!/usr/bin/env bash
# What the built bundle shows the process that loads it: its dynamic symbol table must hold the
# three VST3 entry points and nothing else, and the static libraries linked into it must define
# no name of default visibility but the weak instantiations the compiler emits for the standard
# library's templates (the version script makes even those local in the bundle, so this guards the
# libraries' own hidden visibility, which the bundle's table alone would no longer show).
#
#   check-bundle-exports.sh <bundle's .so> <static library>...
set -euo pipefail
bundle="$1"
shift

# Prints a list of mangled names readably, the first 40 of them (reading all of it: the script
# stops at any failing pipe).
show() {
    c++filt | sort | awk 'NR <= 40 { print "    " $0 } END { if (NR > 40) print "    ... and " NR - 40 " more" }'
}

failed=0
exported="$(nm -D --defined-only "$bundle" | awk '{ print $3 }' | sort)"
expected="$(printf '%s\n' GetPluginFactory ModuleEntry ModuleExit)"
extra="$(comm -23 <(echo "$exported") <(echo "$expected"))"
missing="$(comm -13 <(echo "$exported") <(echo "$expected"))"
if [ -n "$extra" ]; then
    echo "$bundle exports $(echo "$extra" | wc -l) names beyond its entry points:"
    echo "$extra" | show
    failed=1
fi
if [ -n "$missing" ]; then
    echo "$bundle does not export:"
    echo "$missing" | show
    failed=1
fi

# readelf's columns: Num, Value, Size, Type, Bind, Vis, Ndx, Name. A strong definition of default
# visibility is a name of the project's or of the framework's compiled without hidden visibility.
for library in "$@"; do
    visible="$(readelf -sW "$library" | awk '$5 == "GLOBAL" && $6 == "DEFAULT" && $7 != "UND" { print $8 }' | sort -u)"
    if [ -n "$visible" ]; then
        echo "$library defines $(echo "$visible" | wc -l) names of default visibility:"
        echo "$visible" | show
        failed=1
    fi
done

if [ "$failed" -eq 0 ]; then
    echo "$bundle exports GetPluginFactory, ModuleEntry and ModuleExit alone; $# libraries checked"
fi
exit "$failed"
