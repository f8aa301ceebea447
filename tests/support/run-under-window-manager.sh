#!/usr/bin/env bash
# Runs the given tests of a widget test binary on a display of its own with a window manager, as a user's desktop
# has: Xvfb of that screen size with openbox, which frames each window after it shows. Nothing of the user's own
# display or settings is touched. The tests are told the window manager's process (KYT_TEST_WINDOW_MANAGER_PID), so
# that they can hold it back as a busy machine holds it back. Without Xvfb or openbox the tests run on the offscreen
# platform, where they skip with their reason.
set -euo pipefail

binary="$1"
screen="$2"
filter="$3"

for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing (scripts/install-deps installs it): no window manager for the tests"
        exec env QT_QPA_PLATFORM=offscreen "$binary" --gtest_brief=1 --gtest_filter="$filter"
    fi
done

work="$(mktemp -d)"
xvfb_pid=
wm_pid=
cleanup() {
    # The tests may have ended while they held the window manager stopped: it ends only once let go.
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && kill -CONT "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/home" "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY

# Xvfb writes the number of the display it took.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
# Each wait ends as soon as it is over; its bound is far above what a busy machine needs, and with the tests' own
# bounds (MainWindowUnderAWindowManagerTest.cpp) well within the 300 s ctest gives the whole entry.
bound=20
for _ in $(seq $((bound * 10))); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
    echo "Xvfb told no display within ${bound} s:" && cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$(cat "$work/display")"
# Xvfb may tell its display a moment before it answers there, and openbox gives up at once on a display that does not
# answer: it starts once the display answers, and again should it end before it is in charge.
started=$SECONDS
until xprop -root >/dev/null 2>&1; do
    if [ $((SECONDS - started)) -ge "$bound" ]; then
        echo "display $DISPLAY did not answer within ${bound} s:" && cat "$work/xvfb.log"
        exit 1
    fi
    sleep 0.05
done
# The window manager is in charge once it names itself on the root window.
named=
started=$SECONDS
while [ -z "$named" ] && [ $((SECONDS - started)) -lt "$bound" ]; do
    if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
        [ -n "$wm_pid" ] && echo "openbox ended before it was in charge; started again"
        openbox --sm-disable >>"$work/openbox.log" 2>&1 &
        wm_pid=$!
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && named=1 && break
    sleep 0.05
done
if [ -z "$named" ]; then
    echo "openbox was not in charge of $DISPLAY within ${bound} s:" && cat "$work/openbox.log"
    exit 1
fi
status=0
KYT_TEST_WINDOW_MANAGER_PID="$wm_pid" QT_QPA_PLATFORM=xcb "$binary" --gtest_brief=1 --gtest_filter="$filter" ||
    status=$?
# What the window manager said, where the tests failed.
if [ "$status" -ne 0 ] && [ -s "$work/openbox.log" ]; then
    echo "openbox said:" && cat "$work/openbox.log"
fi
exit "$status"
