# Sourced by the scripts that run Windows programs: a private, headless Wine prefix in
# the build tree, created once; a creation cut short is made again the next time. Needs
# BUILD_DIR set. TARVEX_TIME_SCALE stretches the bounds here as it does the tests' ones.
export WINEPREFIX="${WINEPREFIX:-$(cd "$BUILD_DIR" && pwd)/wineprefix-demo}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# $1 seconds times TARVEX_TIME_SCALE, rounded up; $1 itself without a usable factor.
scale_seconds() {
  awk -v t="$1" -v s="${TARVEX_TIME_SCALE:-1}" 'BEGIN { v = t * s; if (!(v > 0)) v = t; printf "%d\n", v + 0.999 }'
}

if [ ! -f "$WINEPREFIX/.tarvex-ready" ]; then
  echo "Creating the Wine prefix $WINEPREFIX (about 20 s, once)..."
  if timeout "$(scale_seconds 180)" wineboot -i >/dev/null 2>&1; then
    if [ -z "${DISPLAY:-}" ]; then
      timeout "$(scale_seconds 60)" wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    fi
    timeout "$(scale_seconds 60)" wineserver -w && touch "$WINEPREFIX/.tarvex-ready"
  else
    echo "wineboot did not finish in time; the prefix is made again next time" >&2
  fi
fi
