#!/usr/bin/env bash
# Runs the given tests of the binary on a private session bus without an answering keyring: "absent", a bus on
# which no program offers the Secret Service; "silent", one whose Secret Service program is started on demand and
# never answers. The user's own bus and keyring are never touched. Without dbus-run-session the tests skip.
set -euo pipefail

binary="$1"
kind="$2"
filter="${3:-*WithoutAnAnsweringKeyring*}"

if ! command -v dbus-run-session >/dev/null; then
    echo "dbus-run-session is missing: no bus for the tests"
    exec "$binary" --gtest_filter="$filter"
fi

work="$(mktemp -d)"
cleanup() {
    if [ -s "$work/secrets.pid" ]; then kill "$(cat "$work/secrets.pid")" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/services" "$work/home"

services=""
if [ "$kind" = silent ]; then
    cat >"$work/silent-secrets" <<SCRIPT
#!/bin/sh
echo \$\$ > "$work/secrets.pid"
exec sleep 600
SCRIPT
    chmod +x "$work/silent-secrets"
    printf '[D-BUS Service]\nName=org.freedesktop.secrets\nExec=%s\n' "$work/silent-secrets" \
        >"$work/services/org.freedesktop.secrets.service"
    services="<servicedir>$work/services</servicedir>"
fi

cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  $services
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

export HOME="$work/home" XDG_RUNTIME_DIR="$work" KYT_TEST_BUS="$kind"
unset DISPLAY WAYLAND_DISPLAY GNOME_KEYRING_CONTROL
dbus-run-session --config-file="$work/session.conf" -- "$binary" --gtest_filter="$filter"
