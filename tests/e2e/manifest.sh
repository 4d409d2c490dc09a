#!/usr/bin/env bash
# The application manifest in a built Windows exe: a resource of type 24
# (RT_MANIFEST) with id 1, holding the settings the tool relies on.
#
#   manifest.sh <exe> <objdump>
set -u
exe=$1
objdump=$2
failures=0
fail() { echo "FAIL [manifest]: $*"; failures=$((failures + 1)); }

[ -f "$exe" ] || { echo "FAIL [manifest]: no $exe"; exit 1; }
resources=$("$objdump" -p "$exe" 2>&1) || { echo "FAIL [manifest]: $objdump -p $exe: $resources"; exit 1; }
# The resource directory lists each type with its ids one level deeper.
awk '/Entry: ID:/ {
         column = index($0, "Entry:")
         if (typeColumn == 0) typeColumn = column
         if (column == typeColumn) inManifest = ($0 ~ /ID: 0x0*18,/)
         else if (inManifest && column == typeColumn + 2 && $0 ~ /ID: 0x0*1,/) found = 1
     }
     END { exit found ? 0 : 1 }' <<<"$resources" ||
    fail "no resource of type 24 (RT_MANIFEST) with id 1 in $exe"

# The manifest's text is kept as it is in the resource.
manifest=$(LC_ALL=C tr -d '\r' <"$exe" | LC_ALL=C sed -n '/<assembly /,/<\/assembly>/p')
[ -n "$manifest" ] || fail "no manifest text in $exe"
for wanted in \
    '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
    '<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>' \
    '<supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>' \
    '<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
    [[ "$manifest" == *"$wanted"* ]] || fail "the manifest lacks $wanted"
done

[ $failures = 0 ] || exit 1
echo "PASS [manifest] $exe"
