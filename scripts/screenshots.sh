#!/bin/sh
# Screenshots of the stub's dialogs, for looking at them (nothing is asserted): a
# password-protected self-extractor runs under Wine on a virtual X display while the test
# driver steers it, and the screen is saved at each step as a PNG: the main dialog, the
# password dialog, the progress bar in the middle of a run, and the result box.
# Under Wine 8 on Xvfb the windows that the dialog owns (the password dialog, message
# boxes) may come out black; the driver's transcript, printed at the end, shows them.
# The driver also measures each label of the two dialogs against its control, in the
# control's font; the labels cut off at any resolution are listed at the end.
# The program declares itself DPI aware, so it runs once at each screen resolution in
# SCREENSHOT_DPIS (pixels per inch; default 96 and 192, i.e. 100 % and 200 %), each in a
# Wine prefix of its own whose LogPixels setting says so, and in each language of
# SCREENSHOT_LANGUAGES (default: en), under that language's locale; the files are named
# LANGUAGE-DPI-STEP.png. SCREENSHOT_BUILD_OPTIONS are added to the build's options (a
# product name, --no-archiver-button, ...).
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (default OUT_DIR: BUILD_DIR/screenshots)
set -eu
BUILD_DIR="${1:-build}"
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
shots="${2:-$BUILD_DIR/screenshots}"
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
for tool in Xvfb xwd xwdtopnm pnmtopng zip; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (scripts/bootstrap.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
display=":$((90 + $$ % 100))"
xvfb_pid=""
driver_pid=""
cleanup() {
  [ -n "$driver_pid" ] && kill "$driver_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# An archive whose end record lies past 512 KiB (so the progress bar shows at once) and
# whose second entry takes a few seconds to write, every entry encrypted.
mkdir -p "$work/files/docs"
head -c 655360 /dev/urandom > "$work/files/noise.bin"
awk 'BEGIN { for (i = 0; i < 1500000; i++) printf "line %d of the long file\n", i % 977 }' \
  > "$work/files/docs/long-text-file.txt"
printf 'Read me first.\n' > "$work/files/readme.txt"
(cd "$work/files" && zip -q -X -P secret -r ../screens.zip noise.bin docs readme.txt)
eval "set -- ${SCREENSHOT_BUILD_OPTIONS:-}"
"$BUILD_DIR/tarvex-sfx" build -o "$work/screens.exe" "$@" "$work/screens.zip" >/dev/null

Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
cat > "$work/scenario.in" <<SCENARIO
start "$(winpath "$work/screens.exe")"
window 120000
sleep 500
fits 101
fits 105
fits 115
fits 102
fits 1
fits 113
fits 2
fits 112
fits 104
text 101
sleep 1500
set-text 106 @OUT@
press 1
window
sleep 500
fits 401
fits 1
fits 2
text 402
sleep 1500
set-text 402 secret
press 1
sleep 1200
text 2
sleep 1500
window 60000
sleep 300
text 65535
sleep 1500
press 1
press 2
exit 10000
SCENARIO

# Saves the screen as NAME.png once the transcript shows MARKER (within 3 minutes: the first
# run in a new locale, or under an emulator, takes long to start).
shoot() {
  tries=0
  until grep -q "^$2" "$work/transcript.txt" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 1800 ] && { echo "screenshots: no \"$2\" in the transcript:" >&2; cat "$work/transcript.txt" >&2; return 1; }
    sleep 0.1
  done
  xwd -root -screen -display "$display" -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shots/$1.png"
  echo "  $shots/$1.png"
}

# The locale whose interface language and code page a language's screenshots are taken in.
locale_of() {
  case "$1" in
    en) echo en_US.UTF-8 ;;       de) echo de_DE.UTF-8 ;;       fr) echo fr_FR.UTF-8 ;;
    es) echo es_ES.UTF-8 ;;       it) echo it_IT.UTF-8 ;;       pt-BR) echo pt_BR.UTF-8 ;;
    nl) echo nl_NL.UTF-8 ;;       pl) echo pl_PL.UTF-8 ;;       ru) echo ru_RU.UTF-8 ;;
    uk) echo uk_UA.UTF-8 ;;       tr) echo tr_TR.UTF-8 ;;       ja) echo ja_JP.UTF-8 ;;
    zh-Hans) echo zh_CN.UTF-8 ;;  zh-Hant) echo zh_TW.UTF-8 ;;  ko) echo ko_KR.UTF-8 ;;
    *) echo "screenshots: no locale for the language $1" >&2; exit 2 ;;
  esac
}

# One run at DPI pixels per inch in LANGUAGE: the main dialog, the password dialog, the
# progress bar and the result box.
shoot_at() {
  dpi=$1
  language=$2
  export WINEPREFIX="$BUILD_DIR/wineprefix-screens-$dpi"
  . "$root/scripts/wine_env.sh"
  # The language's locale, once the prefix stands: its interface language and code page.
  export LC_ALL="$(locale_of "$language")" LANG="$(locale_of "$language")"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  out="$work/out-$language-$dpi"  # a new folder each run: no file there asks to be replaced
  sed "s|@OUT@|$(winpath "$out" | sed 's/\\/\\\\/g')|" "$work/scenario.in" > "$work/scenario.txt"
  rm -f "$work/transcript.txt"
  # A Wine desktop of its own draws the captions and keeps every window in one X window.
  timeout 600 wine explorer /desktop=shots,1600x1200 "$BUILD_DIR/windows/wine_driver.exe" \
    "$(winpath "$work/scenario.txt")" > "$work/transcript.txt" 2>&1 &
  driver_pid=$!
  echo "Screenshots in $language at $dpi pixels per inch:"
  shoot "$language-$dpi-1-main-dialog" "text 101"
  shoot "$language-$dpi-2-password-dialog" "text 402"
  shoot "$language-$dpi-3-progress-bar" "text 2 "
  shoot "$language-$dpi-4-result-box" "text 65535"
  wait "$driver_pid" || { cat "$work/transcript.txt" >&2; exit 1; }
  driver_pid=""
  wineserver -k 2>/dev/null || true
  echo "What the driver saw:"
  grep -v '^text ' "$work/transcript.txt"
  grep '^clipped ' "$work/transcript.txt" | sed "s/^/$language at $dpi: /" >> "$work/clipped.txt" || true
}

for language in ${SCREENSHOT_LANGUAGES:-en}; do
  for dpi in ${SCREENSHOT_DPIS:-96 192}; do
    shoot_at "$dpi" "$language"
  done
done
# Each label measured against its control in the control's font, at every resolution.
if [ -s "$work/clipped.txt" ]; then
  echo "Labels cut off:"
  cat "$work/clipped.txt"
else
  echo "Every label fits its control."
fi
