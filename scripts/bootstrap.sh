#!/bin/sh
# Installs what the builds and tests need on a Debian 12 machine, as root.
# Idempotent: only missing packages are installed, and nothing is fetched when all are there.
set -eu

packages="cmake make ninja-build g++ clang libclang-rt-14-dev llvm zlib1g-dev libgtest-dev
 g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686 wine wine32:i386 wine64
 zip unzip xvfb xauth x11-apps netpbm
 libdeflate-dev libzopfli-dev p7zip-full libarchive-tools fastjar python3 openssl osslsigncode locales"

# The Japanese locale: under it Wine runs programs with code page 932 and can still name
# Linux files with Japanese characters (the dialog tests for East Asian code pages).
ensure_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "bootstrap: the ja_JP.UTF-8 locale is missing (run as root to make it)" >&2
    exit 1
  fi
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $p"
  fi
done
if [ -z "$missing" ]; then
  ensure_locale
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "bootstrap: missing packages:$missing (run as root to install them)" >&2
  exit 1
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends $missing
ensure_locale
