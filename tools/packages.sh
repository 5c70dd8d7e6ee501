# Debian 12 packages the project needs, sourced by tools/run and tools/test.
QUILLMERE_BUILD_PACKAGES="cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-multimedia-dev libqt6dbus6
  libqt6network6 libgl-dev libxkbcommon-dev libxcb1-dev libxcb-dpms0-dev libxcb-screensaver0-dev
  libglib2.0-dev gsettings-desktop-schemas xdg-user-dirs
  libwayland-dev libwayland-bin wayland-protocols qt6-wayland"
QUILLMERE_TEST_PACKAGES="googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb dbus-daemon dbus-bin
  python3-dbusmock xdotool trayer xfce4-panel xfconf x11-utils passwd openbox libsm-dev
  libglib2.0-bin gnome-settings-daemon-common desktop-file-utils qt6-declarative-dev
  appstream dpkg-dev lintian libcap2-bin groff-base man-db mmdebstrap
  sway waybar grim"
# The fuzz targets: clang and its libFuzzer and sanitizer runtimes.
QUILLMERE_FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"
QUILLMERE_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix wine wine64"

# Installs the packages that are missing, through sudo when not root.
quillmere_install() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
