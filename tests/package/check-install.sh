#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks one side of the result:
#   files     the installed file list is exactly the expected one
#   desktop   the desktop entry passes desktop-file-validate
#   metainfo  the AppStream data passes appstreamcli validate
#   man       the man page (installed compressed) formats without a warning
# Usage: check-install.sh BUILD_DIR CHECK
set -euo pipefail
build="$1"
check="$2"
id=org.quillmere.Quillmere

dest="$(mktemp -d "${TMPDIR:-/tmp}/quillmere-install.XXXXXX")"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
share="$dest/usr/share"

require() {
    command -v "$1" >/dev/null || { echo "check-install: $1 is missing (apt-get install $2)" >&2; exit 2; }
}

case "$check" in
files)
    libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")"
    expected="usr/bin/quillmere
usr/${libdir:-lib}/quillmere/quillmere-program.so
usr/${libdir:-lib}/quillmere/quillmere_gio.so
usr/${libdir:-lib}/quillmere/quillmere_sound.so
usr/share/applications/$id.desktop"
    for size in 16 22 24 32 48 64 128 256; do
        expected+="
usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    expected+="
usr/share/doc/quillmere/copyright
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/quillmere.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/quillmere/Tips.txt"
    actual="$(cd "$dest" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort)"
    expected="$(LC_ALL=C sort <<<"$expected")"
    if [ "$actual" != "$expected" ]; then
        echo "installed files differ from the expected list (- expected, + installed):" >&2
        diff <(echo "$expected") <(echo "$actual") >&2 || true
        exit 1
    fi
    [ -x "$dest/usr/bin/quillmere" ] || { echo "usr/bin/quillmere is not executable" >&2; exit 1; }
    # The program loads its modules from the executable's folder (../lib/quillmere) on
    # first use: only they may bring Qt Multimedia and GIO.
    program_module="$dest/usr/${libdir:-lib}/quillmere/quillmere-program.so"
    for binary in "$dest/usr/bin/quillmere" "$program_module"; do
        if readelf -d "$binary" | grep -E 'libQt6Multimedia|libgio'; then
            echo "$binary links what its modules are for" >&2; exit 1
        fi
    done
    modules="$(strings "$program_module" | grep -m1 -x '\.\./.*quillmere' || true)"
    for module in quillmere_sound.so quillmere_gio.so; do
        [ -n "$modules" ] && [ -f "$dest/usr/bin/$modules/$module" ] ||
            { echo "the program looks for $module in bin/$modules, where it is not installed" >&2; exit 1; }
    done
    cmp -s "$dest/usr/share/quillmere/Tips.txt" "$(dirname "$0")/../../res/Tips.txt" ||
        { echo "the installed Tips.txt is not res/Tips.txt" >&2; exit 1; }
    # The entry, the metainfo and the icons must agree on the one id.
    grep -qx "Icon=$id" "$share/applications/$id.desktop"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml"
    ;;
desktop)
    require desktop-file-validate desktop-file-utils
    # A hint is a fault too: two main categories show the program twice in a menu.
    out="$(desktop-file-validate "$share/applications/$id.desktop" 2>&1)" || { echo "$out" >&2; exit 1; }
    if grep -E ': (error|warning|hint):' <<<"$out" >&2; then exit 1; fi
    grep -qx 'Exec=quillmere' "$share/applications/$id.desktop"
    ;;
metainfo)
    require appstreamcli appstream
    # Strict: infos and warnings fail too; what remains is pedantic (see the README's Install).
    appstreamcli validate --no-net --strict --explain "$share/metainfo/$id.metainfo.xml"
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
    grep -q "<release version=\"$version\"" "$share/metainfo/$id.metainfo.xml" ||
        { echo "the metainfo has no release $version" >&2; exit 1; }
    ;;
man)
    require groff groff-base
    compressed="$dest/usr/share/man/man1/quillmere.1.gz"
    page="$dest/quillmere.1"
    gzip -dc "$compressed" >"$page"
    warnings="$(groff -ww -z -t -man "$page" 2>&1)"
    if [ -n "$warnings" ]; then echo "$warnings" >&2; exit 1; fi
    if command -v man >/dev/null; then
        warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
        if [ -n "$warnings" ]; then echo "$warnings" >&2; exit 1; fi
    fi
    text="$(groff -t -man -Tascii -P-c "$page" 2>/dev/null | sed 's/.\x08//g')"
    for word in ':silent' ':dailyaction' 'EXIT STATUS' 'ENVIRONMENT' 'XDG_RUNTIME_DIR'; do
        grep -q -- "$word" <<<"$text" || { echo "the man page lacks $word" >&2; exit 1; }
    done
    ;;
*)
    echo "check-install: unknown check $check" >&2
    exit 2
    ;;
esac
echo "check-install $check: ok"
