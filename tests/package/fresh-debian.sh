#!/usr/bin/env bash
# A fresh Debian 12 machine: builds the .deb, makes a clean bookworm root with mmdebstrap in
# a temporary folder, installs the package there with apt, starts Quillmere from its desktop
# entry's Exec line on a private Xvfb display of the host, sees its window, ends it, purges
# the package and checks that only the user's own files are left.
# Everything happens below the temporary folder, in a private mount namespace.
# Usage: fresh-debian.sh BUILD_DIR    (exit 77: skipped)
set -euo pipefail

build="$(cd "$1" && pwd)"
id=org.quillmere.Quillmere

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root (mmdebstrap, chroot and mounts)"
for tool in mmdebstrap cpack Xvfb xdotool dpkg-shlibdeps unshare; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done

# The mounts below must vanish with this script whatever happens: run in a mount namespace
# of its own, whose mounts never reach the host.
if [ -z "${QUILLMERE_FRESH_NAMESPACE:-}" ]; then
    QUILLMERE_FRESH_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

# The mirror the host uses, else Debian's own.
mirror="$(sed -n 's/^URIs: *\(http[^ ]*debian\)\/*$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)"
[ -n "$mirror" ] || mirror="$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)"
[ -n "$mirror" ] || mirror="$(sed -n 's/^URIs: *\(http[^ ]*\/debian\)\/*$/\1/p' /etc/apt/sources.list 2>/dev/null | head -n1)"
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
host="$(sed -E 's|^[a-z]+://([^/:]+).*|\1|' <<<"$mirror")"
timeout 10 bash -c "exec 3<>/dev/tcp/$host/80" 2>/dev/null || skip "the Debian mirror $mirror cannot be reached"

work="$(mktemp -d "${TMPDIR:-/tmp}/quillmere-fresh.XXXXXX")"
root="$work/root"
xvfb_pid=""
app_pid=""

processes_in_root() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && echo "${p#/proc/}"
    done
    return 0
}

cleanup() {
    local status=$?
    set +e
    for pid in $(processes_in_root); do kill -KILL "$pid" 2>/dev/null; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    for mount in "$root/tmp/.X11-unix" "$root/dev/pts" "$root/dev" "$root/sys" "$root/proc"; do
        mountpoint -q "$mount" && { umount -R "$mount" || umount -R -l "$mount"; }
    done
    # Never delete through a mount that is still there.
    if grep -q " $work/" /proc/self/mounts; then
        echo "fresh-debian: mounts left below $work; not removing it" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

started=$SECONDS
step_started=$SECONDS
step() {
    echo "== $* (after $((SECONDS - started)) s)"
    step_started=$SECONDS
}
done_step() { echo "   took $((SECONDS - step_started)) s"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 "$@"; }

step "build the package with cpack"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$work"/package/quillmere_*.deb)"
dpkg-deb --info "$deb" | sed -n '/Depends\|Recommends\|Section/p'
done_step

step "make a clean bookworm root from $mirror"
mmdebstrap --variant=apt --mode=root --quiet bookworm "$root" "$mirror" \
    >"$work/mmdebstrap.log" 2>&1 || { cat "$work/mmdebstrap.log" >&2; fail "mmdebstrap"; }
mount -t proc proc "$root/proc"
mount -t sysfs -o ro sysfs "$root/sys"
mount -t tmpfs -o mode=755 dev "$root/dev"
for node in null zero full random urandom tty; do
    touch "$root/dev/$node"
    mount --bind "/dev/$node" "$root/dev/$node"
done
done_step

# Every file outside the user's home, the temporary folders and apt's caches and logs.
snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp \
        -o -path ./home -o -path ./root -o -path ./run -o -path ./var/cache -o -path ./var/log \
        -o -path ./var/lib/apt -o -path ./var/tmp \) -prune -o -print | LC_ALL=C sort)
}
snapshot >"$work/before.txt"
in_root dpkg-query -W -f='${Package}\n' | LC_ALL=C sort >"$work/packages-before.txt"

step "install the package with apt"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install"; }
grep -E '^(Setting up|quillmere:)' "$work/apt.log" | grep -E 'quillmere|libcap2-bin' || true
[ -x "$root/usr/bin/quillmere" ] || fail "no /usr/bin/quillmere after the install"
ls "$root"/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    fail "Qt's Wayland platform plugin did not come with the package"
echo "   capabilities: $(in_root getcap /usr/bin/quillmere 2>/dev/null || echo none)"
done_step

step "start Quillmere from its desktop entry on a private display"
exec_line="$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p}' "$root/usr/share/applications/$id.desktop" | head -n1)"
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
echo "   Exec=$exec_line"
mkdir -p "$work/x11"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(cat "$work/display")"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mkdir -p "$root/home/tester" "$root/run/tester"
chmod 700 "$root/run/tester"
# The Exec line carries no field codes here; the shell splits it as the launcher would.
chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME=/home/tester \
    XDG_RUNTIME_DIR=/run/tester DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    /bin/sh -c "exec $exec_line" >"$work/program.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 300); do
    window="$(DISPLAY="$display" xdotool search --name '^Quillmere$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "Quillmere ended before its window appeared"; }
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/program.log" >&2; fail "no window named Quillmere within 30 s"; }
echo "   window $window"
done_step

step "end Quillmere"
kill -TERM "$app_pid"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then kill -KILL "$app_pid"; fi
wait "$app_pid" 2>/dev/null || true
app_pid=""
umount "$root/tmp/.X11-unix"
done_step

step "purge the package"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q --autoremove quillmere >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log" >&2; fail "apt-get purge"; }
in_root dpkg-query -W quillmere >/dev/null 2>&1 && fail "quillmere is still known to dpkg"
snapshot >"$work/after.txt"
# What the package brought is its own files and dpkg's records of it; whatever else differs
# was left by the packages it pulled in (their postinsts, or packages the base system
# recommends and so keeps), which is shown but is not the package's.
dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|/$||' | LC_ALL=C sort -u >"$work/package-files.txt"
comm -13 "$work/before.txt" "$work/after.txt" >"$work/added.txt"
comm -23 "$work/before.txt" "$work/after.txt" >"$work/removed.txt"
grep -i quillmere "$work/added.txt" >"$work/ours.txt" || true
comm -12 "$work/added.txt" "$work/package-files.txt" >>"$work/ours.txt"
if [ -s "$work/ours.txt" ] || [ -s "$work/removed.txt" ]; then
    echo "left by the package:" >&2; LC_ALL=C sort -u "$work/ours.txt" >&2
    echo "gone from the root:" >&2; cat "$work/removed.txt" >&2
    fail "the purge did not give the root back"
fi
echo "   none of the package's $(wc -l <"$work/package-files.txt") paths is left"
echo "   still installed from its dependencies: $(in_root dpkg-query -W -f='${Package} ' | tr ' ' '\n' | \
    comm -13 "$work/packages-before.txt" - | tr '\n' ' ')"
echo "   other paths left by them: $(grep -vc '^./var/lib/dpkg/' "$work/added.txt" || true)"
ls -A "$root/home/tester" | sed 's/^/   the user kept: /'
done_step

echo "== fresh Debian 12 check passed in $((SECONDS - started)) s"
