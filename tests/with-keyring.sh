#!/bin/sh
# Runs a command against a throw-away Secret Service: a private session bus
# and an unlocked gnome-keyring in a temporary HOME, removed afterwards.
# Needs dbus-run-session and gnome-keyring; never install dbus-x11, which
# makes a keyring prompt block forever.
set -e
HOME="$(mktemp -d)"
export HOME
mkdir -p "$HOME/.cache" "$HOME/.local/share"
XDG_RUNTIME_DIR="$HOME/run"
export XDG_RUNTIME_DIR
mkdir -m 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$HOME"' EXIT
# Tells the keyring tests that the store they talk to is a throw-away one.
VANDRO_TEST_KEYRING=1
export VANDRO_TEST_KEYRING
# The keyring's start-up is bounded: a stalled bus fails the run in seconds
# instead of hanging it (the secret store bounds each of its own calls).
dbus-run-session -- sh -c 'printf testpw | timeout 15 gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' sh "$@"
