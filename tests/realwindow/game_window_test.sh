#!/usr/bin/env bash
# The real program under a virtual display: started from another working
# folder with a fresh per-user folder, it finds its data, opens its window
# titled from name.txt, writes its folders and settings, and ends on Alt+F4
# after saving. Run under xvfb-run; argument: the game executable.
set -euo pipefail
GAME=$(realpath "$1")
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/home
export SDL_AUDIODRIVER=dummy
settings=$XDG_DATA_HOME/brackenmoor/Orrendale/Data/settings.txt
fail() { echo "FAIL: $*"; echo "--- game output:"; cat "$work/out.txt" || true; exit 1; }

# Starts the game from $work and waits for its window; sets $pid and $wid.
start_game() {
    (cd "$work" && exec "$GAME" >"$work/out.txt" 2>&1) &
    pid=$!
    wid=""
    for _ in $(seq 1 200); do
        wid=$(xdotool search --name '^Orrendale$' 2>/dev/null | head -n1 || true)
        [[ -n $wid ]] && break
        kill -0 "$pid" 2>/dev/null || fail "the game ended before opening its window"
        sleep 0.1
    done
    [[ -n $wid ]] || fail "no window titled Orrendale"
    # No window manager gives focus on a virtual display: give it ourselves,
    # or the game rightly waits in its background loop.
    xdotool windowfocus --sync "$wid" || true
    sleep 1
}

# Holds left Alt across several frames and hits F4, then waits for the end.
alt_f4() {
    xdotool keydown Alt_L sleep 0.4 key F4 sleep 0.4 keyup Alt_L || true
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then fail "Alt+F4 did not end the game"; fi
    wait "$pid" || true
}

# First start: no settings yet, so the defaults (full screen) apply.
start_game
[[ -d $XDG_DATA_HOME/brackenmoor/Orrendale/Data ]] || fail "no Data folder"
[[ -d $XDG_DATA_HOME/brackenmoor/Orrendale/Profiles ]] || fail "no Profiles folder"
[[ -f $settings ]] || fail "no settings file"
grep -q "fullscreen = 1" "$settings" || fail "default settings not written"
geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')
[[ $geometry == 1366x768 ]] || fail "full screen window is $geometry, not the desktop size"
rm "$settings"
alt_f4
[[ -f $settings ]] || fail "Alt+F4 did not save the settings"

# Second start, windowed: a 1024 x 768 window.
sed -i 's/fullscreen = 1/fullscreen = 0/' "$settings"
start_game
geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')
[[ $geometry == 1024x768 ]] || fail "window is $geometry, not 1024x768"
alt_f4
grep -q "fullscreen = 0" "$settings" || fail "windowed setting not kept"
grep -q "ratio = 0" "$settings" || fail "wide layout not switched off in a window"

# Third start on a display of its own that then goes away: the game ends
# instead of spinning on the dead connection.
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "no private display"
outer_display=$DISPLAY
export DISPLAY=:$(head -n1 "$work/display")
start_game
kill "$xvfb"
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fail "the game kept running without its display"; fi
grep -q "connection to the display was lost" "$work/out.txt" || fail "no word about the lost display"
export DISPLAY=$outer_display
echo "PASS"
