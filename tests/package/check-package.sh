#!/usr/bin/env bash
# Builds the Debian package from the build into a temporary folder and runs lintian on it.
# Every tag is shown; errors fail the check, and so does any hardening tag (lintian gives
# those as mere information).
# Usage: check-package.sh BUILD_DIR    (exit 2: skipped)
set -euo pipefail
build="$(cd "$1" && pwd)"

for tool in cpack lintian dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "check-package: $tool is missing (see tools/packages.sh)" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/quillmere-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "check-package: cpack failed" >&2; exit 1; }
deb="$(ls "$work"/quillmere_*.deb)"

status=0
lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 ||
    status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
if [ "$status" -ne 0 ]; then
    echo "check-package: lintian found errors in $(basename "$deb")" >&2
    exit 1
fi
if grep -q ': hardening-' "$work/lintian.txt"; then
    echo "check-package: a binary lacks a hardening flag" >&2
    exit 1
fi
echo "check-package: $(basename "$deb") passes lintian"
