#!/usr/bin/env bash
# Plays the real program with the made media, on a private X display:
# leaves the title with Enter (the frog jumps), checks that the frog and the
# wooden platforms show, ends with Escape and expects exit status 0 and an
# error log without load failures. A busy machine may slow every step, so
# each waits for what it needs, up to a minute.
# With --hostile-frog-wav the program runs from a copy of its folder whose
# frog.wav claims 1 sample a second, which the sound load must refuse; with
# --big-frog-wav its frog.wav is 8 MB of 1000 Hz samples, a gigabyte once
# converted, which the sound load must refuse too.
# Usage: PondleRun.sh PROGRAM [--hostile-frog-wav | --big-frog-wav]
set -euo pipefail
program=$1
hostile=${2:-}
if [[ -z "${PONDLE_DISPLAY_READY:-}" ]]; then
  PONDLE_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 800x600x24 +extension GLX +render -noreset" "$0" "$@"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if [[ -n "$hostile" ]]; then
  mkdir "$tmp/game"
  for file in "$(dirname "$program")"/*; do
    [[ "$(basename "$file")" == frog.wav ]] || ln -s "$(realpath "$file")" "$tmp/game/"
  done
  rm "$tmp/game/$(basename "$program")"
  cp "$program" "$tmp/game/"
  program="$tmp/game/$(basename "$program")"
  if [[ "$hostile" == "--big-frog-wav" ]]; then
    # RIFF, WAVE, "fmt " of PCM, 1 channel, 1000 Hz, 1000 bytes a second, 1
    # byte a frame, 8 bits; "data" of 8000000 bytes.
    printf 'RIFF\x24\x12\x7a\0WAVEfmt \x10\0\0\0\x01\0\x01\0\xe8\x03\0\0\xe8\x03\0\0\x01\0\x08\0data\0\x12\x7a\0' \
      >"$tmp/game/frog.wav"
    head -c 8000000 /dev/zero | tr '\0' '\200' >>"$tmp/game/frog.wav"
  else
    # RIFF, WAVE, "fmt " of PCM, 2 channels, 1 Hz, 4 bytes a second, 4 bytes a
    # frame, 16 bits; "data" of 4 bytes.
    printf 'RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x01\0\0\0\x04\0\0\0\x04\0\x10\0data\x04\0\0\0\0\0\0\0' \
      >"$tmp/game/frog.wav"
  fi
fi
fail() {
  echo "FAIL: $*" >&2
  echo "--- stderr" >&2
  cat "$tmp/err.txt" >&2 || true
  echo "--- error log" >&2
  cat "$tmp/ErrorLog.txt" >&2 || true
  kill "$game" 2>/dev/null || true
  exit 1
}

cd /  # the program must find its media through its own folder
TMPDIR=$tmp SDL_AUDIODRIVER=dummy env _="$program" "$program" >"$tmp/out.txt" 2>"$tmp/err.txt" &
game=$!

window=""
for _try in $(seq 1 600); do
  window=$(xdotool search --name '^Pondle$' 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$game" 2>/dev/null || fail "the program ended before its window appeared"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window"

# Counts frog-green and wood-brown pixels in the window.
count_colours() {
  import -window "$window" -depth 8 ppm:"$tmp/shot.ppm"
  read -r green brown < <(tail -c $((640 * 480 * 3)) "$tmp/shot.ppm" | od -An -tu1 -v -w3 |
    awk '{ r = $1; g = $2; b = $3;
           if (g > r + 40 && g > b + 40) green++;
           if (r > g && g > b && r - b > 60) brown++ }
         END { print green + 0, brown + 0 }')
}

# The game reads the key once a frame, so a slow frame can miss a press:
# Enter again until play shows (in play it only makes the frog jump).
green=0 brown=0
for _try in $(seq 1 100); do
  xdotool keydown --window "$window" Return
  sleep 0.3
  xdotool keyup --window "$window" Return
  sleep 0.3
  kill -0 "$game" 2>/dev/null || fail "the program ended during play"
  count_colours
  ((green > 200 && brown > 2000)) && break
done
((green > 200)) || fail "no frog to be seen ($green green pixels)"
((brown > 2000)) || fail "no wooden platforms to be seen ($brown brown pixels)"

# The refused big sound never became a gigabyte in memory.
if [[ "$hostile" == "--big-frog-wav" ]]; then
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status")
  ((peak_kb < 512 * 1024)) || fail "the program held $peak_kb kB at its peak"
fi

xdotool key --window "$window" Escape
status=""
for _try in $(seq 1 600); do
  if ! kill -0 "$game" 2>/dev/null; then
    status=0
    wait "$game" || status=$?
    break
  fi
  sleep 0.1
done
[[ -n "$status" ]] || fail "Escape did not end the program"
[[ "$status" == 0 ]] || fail "exit status $status"

directory=$(dirname "$(realpath "$program")")
printf 'Current Dir\r\n%s\r\n' "$directory" >"$tmp/expected-log-start"
head -c "$(stat -c %s "$tmp/expected-log-start")" "$tmp/ErrorLog.txt" | cmp -s - "$tmp/expected-log-start" ||
  fail "the error log does not start with the program folder"
! grep -q "read error" "$tmp/ErrorLog.txt" || fail "an object file failed to load"
echo "pondle ran, showed the frog ($green pixels) and platforms ($brown pixels), and ended with status 0"
