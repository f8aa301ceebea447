#!/usr/bin/env bash
# Runs the Secret Service tests of the given test binary against a keyring of their own: a private session bus,
# a fresh HOME and a gnome-keyring-daemon unlocked with a throw-away password. The user's own keyring is never
# touched. Without dbus-run-session or gnome-keyring-daemon the tests still run and report themselves skipped.
set -euo pipefail

binary="$1"
filter="${2:-SecretServiceCredentialStore*}"

run_tests() {
    "$binary" --gtest_filter="$filter"
}

if [ -z "${KYT_INSIDE_TEST_SESSION:-}" ]; then
    if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
        echo "dbus-run-session or gnome-keyring-daemon is missing: no Secret Service for the tests"
        run_tests
        exit
    fi
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    mkdir -m 700 "$work/home" "$work/runtime"
    # Everything the daemon keeps on disk goes below the fresh HOME, whatever the caller's XDG folders are.
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
    export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
    unset DISPLAY WAYLAND_DISPLAY GNOME_KEYRING_CONTROL
    export KYT_INSIDE_TEST_SESSION=1
    dbus-run-session -- bash "$0" "$@"
    exit
fi

# Inside the private session bus from here on.
printf '%s' "kyt-test-keyring" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
daemon=$!
trap 'kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true' EXIT

# Until the keyring answers or ends: far longer than a busy machine needs, as the tests would run without it.
for _ in $(seq 1 1200); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep "boolean true" >/dev/null; then
        export KYT_TEST_SECRET_SERVICE=1
        break
    fi
    if ! kill -0 "$daemon" 2>/dev/null; then
        break
    fi
    sleep 0.1
done

if [ -z "${KYT_TEST_SECRET_SERVICE:-}" ]; then
    echo "gnome-keyring-daemon did not start: no Secret Service for the tests"
fi
run_tests
