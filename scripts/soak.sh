#!/usr/bin/env bash
# Soak run (not part of CI): the bot plays N levels headless in one process of the release build.
# Prints the resident memory every 50 levels and fails when it grows by more than 5 % over the
# figure after the first 50 levels, when any error line is logged, or when a level hangs (the bot
# ends a level that makes no progress in game time; no level ending within SOAK_HANG_SECONDS of
# wall-clock time catches a frozen loop).
#
#   scripts/soak.sh N [GAME OPTION...]   e.g. --assets DIR to play a copy of the assets
#   SOAK_BINARY, SOAK_SEED, SOAK_HANG_SECONDS, SOAK_EVERY (levels per memory figure), SOAK_KEEP=1
#   (keep the log)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels="${1:-}"
if ! [[ "$levels" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/soak.sh N [GAME OPTION...] (N: levels to play, 1 or more)" >&2
  exit 2
fi
shift
binary="${SOAK_BINARY:-$root/build/release/app/soulhands}"
seed="${SOAK_SEED:-1}"
hang_seconds="${SOAK_HANG_SECONDS:-120}"
every="${SOAK_EVERY:-50}"
allowed_growth_percent=5
if [ ! -x "$binary" ]; then
  echo "soak: no game binary at $binary (cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/soulhands-soak.XXXXXX")"
log="$work/game.log"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  if [ "${SOAK_KEEP:-0}" = 1 ]; then
    echo "soak: log kept in $log"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

: >"$log"
start=$(date +%s.%N)
"$binary" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$work/data" \
  --log-file "$log" "$@" >"$work/console.txt" 2>&1 &
pid=$!
echo "soak: $levels levels, seed $seed, pid $pid"

failure=""
done_levels=0
next_mark=$every
base=""
last_change=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  sleep 0.1
  # A level's end is one line: "autoplay: level 7 (level_01) won in ...".
  ended=$(grep -cE '\] \[info\] autoplay: level [0-9]+ \(.*\) (won|lost) in ' "$log")
  if [ "$ended" -gt "$done_levels" ]; then
    done_levels=$ended
    last_change=$(date +%s)
  fi
  if [ "$done_levels" -ge "$next_mark" ]; then
    rss=$(rss_kib "$pid")
    [ -n "$rss" ] || break # the process ended right now: the exit is judged below
    elapsed=$(awk -v s="$start" -v n="$(date +%s.%N)" 'BEGIN { printf "%.0f", n - s }')
    if [ -z "$base" ]; then
      base=$rss
      echo "soak: level $next_mark: $(mib "$rss") MiB resident, ${elapsed} s (the base)"
    else
      growth=$(awk -v r="$rss" -v b="$base" 'BEGIN { printf "%+.1f", (r - b) * 100 / b }')
      echo "soak: level $next_mark: $(mib "$rss") MiB resident (${growth} %), ${elapsed} s"
      if awk -v r="$rss" -v b="$base" -v g="$allowed_growth_percent" 'BEGIN { exit !(r > b * (1 + g / 100)) }'; then
        failure="resident memory grew by ${growth} % since level $every"
        break
      fi
    fi
    next_mark=$((next_mark + every))
  fi
  if error=$(grep -m1 -E '\] \[(error|critical)\] ' "$log"); then
    failure="an error was logged: $error"
    break
  fi
  if [ $(($(date +%s) - last_change)) -gt "$hang_seconds" ]; then
    failure="level $((done_levels + 1)) hangs: no level ended in $hang_seconds s"
    break
  fi
done

if [ -n "$failure" ]; then
  echo "soak: FAILED: $failure" >&2
  exit 1
fi
wait "$pid"
code=$?
pid=""
ended=$(grep -cE '\] \[info\] autoplay: level [0-9]+ \(.*\) (won|lost) in ' "$log")
if error=$(grep -m1 -E '\] \[(error|critical)\] ' "$log"); then
  echo "soak: FAILED: an error was logged: $error" >&2
  exit 1
fi
if [ "$code" -ne 0 ] || [ "$ended" -ne "$levels" ]; then
  echo "soak: FAILED: the game exited with code $code after $ended of $levels levels" >&2
  tail -5 "$work/console.txt" >&2
  exit 1
fi
total=$(awk -v s="$start" -v n="$(date +%s.%N)" 'BEGIN { printf "%.1f", n - s }')
won=$(grep -cE '\] \[info\] autoplay: level [0-9]+ \(.*\) won in ' "$log")
echo "soak: passed: $levels levels ($won won) in $total s"
