# Sourced by the scripts that start Qt programs (the build's tools, the
# tests, the program). Qt warns at every start when a root shell has no
# runtime folder: give it the one it would fall back to.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="/tmp/runtime-$(id -un)"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
