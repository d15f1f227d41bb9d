# Sourced by the scripts that run Windows programs: a private, headless Wine prefix in
# the build tree, created once. Needs BUILD_DIR set.
export WINEPREFIX="${WINEPREFIX:-$(cd "$BUILD_DIR" && pwd)/wineprefix-demo}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$WINEPREFIX/.tarvex-ready" ]; then
  echo "Creating the Wine prefix $WINEPREFIX (about 20 s, once)..."
  timeout 180 wineboot -i >/dev/null 2>&1 || true
  if [ -z "${DISPLAY:-}" ]; then
    timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  fi
  timeout 60 wineserver -w
  touch "$WINEPREFIX/.tarvex-ready"
fi
