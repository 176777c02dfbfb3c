#!/bin/sh
# Runs a test program inside a D-Bus session of its own, with a gnome-keyring Secret Service
# whose login keyring is unlocked. HOME and the XDG folders point into a temporary folder, so
# the developer's real keyring is never touched, and no display is offered, so nothing can
# ever prompt. When the tools are missing the program still runs and is told why through
# TASKWALL_SECRET_SERVICE_UNAVAILABLE, so it can skip its cases.
set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi

unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL

missing=""
for tool in dbus-run-session gnome-keyring-daemon; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    TASKWALL_SECRET_SERVICE_UNAVAILABLE="not installed:$missing"
    export TASKWALL_SECRET_SERVICE_UNAVAILABLE
    exec "$@"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/taskwall-keyring-XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
HOME="$scratch/home"
XDG_CONFIG_HOME="$scratch/config"
XDG_DATA_HOME="$scratch/data"
XDG_CACHE_HOME="$scratch/cache"
XDG_RUNTIME_DIR="$scratch/runtime"
TASKWALL_SECRET_SERVICE=gnome-keyring
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR TASKWALL_SECRET_SERVICE

# An empty password cannot unlock the keyring, hence "ci".
dbus-run-session -- sh -c '
    printf %s ci | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec "$@"' sh "$@"
