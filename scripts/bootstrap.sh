#!/bin/sh
# Installs what the builds and tests need on a Debian 12 machine, as root (with --builder,
# what the builder alone needs).
# Idempotent: only missing packages are installed, and nothing is fetched when all are there.
set -eu

# With --builder, only what the builder itself is built with (`make install`): no test
# tools, no Wine, no 32-bit set-up.
builder_packages="cmake make ninja-build g++ clang zlib1g-dev libdeflate-dev libssl-dev libarchive-dev
 g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686 unicode-data"
packages="$builder_packages libclang-rt-14-dev llvm libgtest-dev wine wine32:i386 wine64
 wine32-preloader:i386
 zip unzip xvfb xauth x11-apps netpbm fonts-wqy-microhei
 libzopfli-dev p7zip-full libarchive-tools fastjar zstd python3 openssl osslsigncode locales
 icoutils"
builder_only=false
if [ "${1:-}" = "--builder" ]; then
  builder_only=true
  packages=$builder_packages
fi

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

# 32-bit programs: some kernels (certain virtual machines among them) are built to refuse
# them, and then Wine's 32-bit loader cannot start. There the user-mode emulator is made
# the handler of 32-bit x86 programs. Wine's preloader keeps its start-up quick under the
# emulator (without it, reserving the address space takes about a minute per process).
ensure_32bit() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "bootstrap: this kernel does not run 32-bit programs (run as root to register an emulator)" >&2
    exit 1
  fi
  if ! dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q 'install ok installed'; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q --no-install-recommends qemu-user-static ||
      { apt-get update -q && apt-get install -y -q --no-install-recommends qemu-user-static; }
  fi
  [ -e /proc/sys/fs/binfmt_misc/register ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  if [ ! -e /proc/sys/fs/binfmt_misc/tarvex-i386 ]; then
    printf '%s' ':tarvex-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
      > /proc/sys/fs/binfmt_misc/register
  fi
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 || {
    echo "bootstrap: 32-bit programs still do not run" >&2
    exit 1
  }
}

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $p"
  fi
done
if [ -z "$missing" ]; then
  $builder_only && exit 0
  ensure_locale
  ensure_32bit
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "bootstrap: missing packages:$missing (run as root to install them)" >&2
  exit 1
fi
if ! $builder_only && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends $missing
$builder_only && exit 0
ensure_locale
ensure_32bit
