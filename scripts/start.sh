#!/usr/bin/env bash
# Sets up the machine, builds the release game and starts it. Extra arguments go to the game.
# Without a display (a server, a container) the game runs its headless loop instead of failing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ]; then
  echo "start: no display found; running headless (set DISPLAY to play in a window)"
  set -- --headless "$@"
fi
exec "$root/build/release/app/soulhands" "$@"
