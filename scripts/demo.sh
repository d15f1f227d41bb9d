#!/bin/sh
# The main job: build a self-extractor from examples/demo with the builder, run it
# unattended under Wine into a fresh folder, and show what it unzipped. With a display
# its windows open; without one the test driver answers the start-up question headless
# and prints what the program shows.
set -eu
BUILD_DIR="${1:-build}"
root=$(cd "$(dirname "$0")/.." && pwd)
out="$BUILD_DIR/demo"
rm -rf "$out" && mkdir -p "$out/unzipped"

"$BUILD_DIR/tarvex-sfx" build -o "$out/demo.exe" \
  --question "Unzip the Tarvex demo files?" --question-buttons yes-no \
  --info-text "Tarvex Self-Extractor demo" "$root/examples/demo"
"$BUILD_DIR/tarvex-sfx" info "$out/demo.exe"
unzip -tq "$out/demo.exe"

. "$root/scripts/wine_env.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
unzipped="$(cd "$out/unzipped" && pwd)"
folder="Z:$(printf '%s' "$unzipped" | tr / '\\')"
exe="Z:$(cd "$out" && pwd | tr / '\\')\\demo.exe"
printf 'Running %s /auto "%s" under Wine:\n' "$out/demo.exe" "$folder"
if [ -n "${DISPLAY:-}" ]; then
  timeout "$(scale_seconds 300)" wine "$out/demo.exe" /auto "$folder"
else
  # Unattended, the program still asks its start-up question; Yes goes on, and after the
  # run it closes by itself without a result box.
  cat > "$out/scenario.txt" <<SCENARIO
start "$exe" /auto "$folder"
window
press 6
exit
SCENARIO
  # Each wait ends at its event, or when the program has ended, within the one limit.
  timeout "$(scale_seconds 400)" wine "$BUILD_DIR/windows/wine_driver.exe" \
    --limit "$(( $(scale_seconds 300) * 1000 ))" "$out/scenario.txt"
fi

echo "Unzipped into $out/unzipped:"
(cd "$out/unzipped" && find . -type f | sort | while read -r f; do
  printf '  %8s  %s\n' "$(wc -c < "$f" | tr -d ' ')" "${f#./}"
done)
if diff -r "$root/examples/demo" "$out/unzipped" >/dev/null; then
  echo "Result: every file of examples/demo unzipped unchanged."
else
  echo "Result: the unzipped files differ from examples/demo." >&2
  exit 1
fi
