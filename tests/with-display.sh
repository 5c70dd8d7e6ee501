#!/bin/sh
# Runs a command with an X display of its own, for the Windows gui tests under Wine.
# Xvfb picks a free display number itself (-displayfd), as the Linux harness does:
# xvfb-run -a guesses one and races the other servers starting on a shared machine.
# Usage: with-display.sh command [args...]; exits with the command's status.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-display.XXXXXX") || exit 1
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" </dev/null >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
# The server writes its number once it accepts connections.
i=0
while ! grep -q '[0-9]' "$dir/display" 2>/dev/null; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ "$i" -ge 200 ]; then
        echo "with-display: Xvfb did not start" >&2
        exit 1
    fi
    i=$((i + 1))
    sleep 0.05
done
DISPLAY=":$(tr -d '\n' <"$dir/display")" "$@"
