#!/bin/sh
# The main job: build a self-extractor from examples/demo with the builder and run it
# under Wine. With a display it opens as a window; without one the test driver runs it
# headless and prints what it shows.
set -eu
BUILD_DIR="${1:-build}"
root=$(cd "$(dirname "$0")/.." && pwd)
out="$BUILD_DIR/demo"
rm -rf "$out" && mkdir -p "$out/unzipped"

(cd "$root/examples/demo" && zip -q -X -r "$OLDPWD/$out/demo.zip" .)
"$BUILD_DIR/tarvex-sfx" build -o "$out/demo.exe" \
  --question "Unzip the Tarvex demo files?" --question-buttons yes-no \
  --info-text "Tarvex Self-Extractor demo" "$out/demo.zip"
"$BUILD_DIR/tarvex-sfx" info "$out/demo.exe"
unzip -tq "$out/demo.exe"

. "$root/scripts/wine_env.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ -n "${DISPLAY:-}" ]; then
  wine "$out/demo.exe"
else
  exe="Z:$(cd "$out" && pwd | tr / '\\')\\demo.exe"
  cat > "$out/scenario.txt" <<SCENARIO
start "$exe"
window 10000
press 6
exit 10000
SCENARIO
  echo "Running $out/demo.exe under Wine:"
  timeout 60 wine "$BUILD_DIR/windows/wine_driver.exe" "$out/scenario.txt"
fi
