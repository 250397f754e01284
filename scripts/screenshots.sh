#!/bin/sh
# Makes the README's screenshots again after a change to the windows: runs the
# built program under Xvfb with a work folder of its own and a data folder of
# a few certificates, goes through the first steps as a user would (a head
# organisation, a data folder, the register, a certificate) and writes
# docs/screenshots/*.png.
#   scripts/screenshots.sh [BUILD_FOLDER]          (default: build)
# Needs xvfb-run, xdotool, xclip and ImageMagick's import (scripts/install-deps.sh).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
shots=$root/docs/screenshots

if [ -z "$VETDOCS_SHOTS_WORK" ]; then
    program=$(cd "${1:-$root/build}" && pwd)/vetdocs
    [ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
    # A fixed folder, so the paths the windows show stay the same each time.
    scratch=/tmp/vetdocs-screenshots
    rm -rf "$scratch"
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/work" "$scratch/Свидетельства" "$scratch/runtime" "$shots"
    chmod 700 "$scratch/runtime"
    export XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch"
    "$program" --workdir "$scratch/work" import --data "$scratch/Свидетельства/" \
        "$root/scripts/screenshots/certificates.csv"
    VETDOCS_SHOTS_WORK=$scratch VETDOCS_SHOTS_PROGRAM=$program \
        timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" "$0"
    exit
fi

# Inside Xvfb. Windows inside the frame are no X windows of their own, so the
# steps wait a moment instead of for a window; the mouse goes where the
# windows open by default.
work=$VETDOCS_SHOTS_WORK
step() { xdotool "$@"; sleep 1; }
# Typed through the clipboard: xdotool loses Cyrillic letters now and then.
enter() { printf %s "$1" | xclip -selection clipboard 2>/dev/null; xdotool key ctrl+v; sleep 0.3; }
# The screen, or the part of it given as WIDTHxHEIGHT+0+0, in 256 colours:
# a third of the bytes, and the windows look the same.
shoot() {
    import -window root ${2:+-crop "$2" +repage} -dither None -colors 256 "PNG8:$shots/$1.png"
}

"$VETDOCS_SHOTS_PROGRAM" --workdir "$work/work" 2>/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
frame=$(xdotool search --sync --name "Ветеринарная служба" | head -1)
step windowsize "$frame" 1280 1024
step windowfocus "$frame"

# The database selection window opens by itself: a head organisation, then a
# data folder under it, made active.
step key Insert
enter "Районная ветстанция"
step key Return
step mousemove --window "$frame" 200 240 click 1
step key Insert
enter "Тихорецкая ветстанция"
xdotool key Tab
enter "$work/Свидетельства/"
step key Return
shoot databases 800x400+0+0
step mousemove --window "$frame" 354 184 click 1

# Форма №2 → Подготовка и печать: the register, certificate 1024 highlighted.
step mousemove --window "$frame" 168 9 click 1
step key Down Down Return
sleep 1
xdotool type --delay 50 1024
sleep 1
shoot register 800x620+0+0

# The certificate opened for a change.
step key ctrl+Return
sleep 2
shoot certificate
