#!/usr/bin/env bash
# Makes sure the build tools are present. As root it installs what is
# missing with apt-get; otherwise it names the packages to install.
set -euo pipefail

need=()
command -v cmake  >/dev/null 2>&1 || need+=(cmake)
command -v ninja  >/dev/null 2>&1 || need+=(ninja-build)
command -v g++    >/dev/null 2>&1 || need+=(g++)
[ -f /usr/include/gtest/gtest.h ]         || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# For the tests of the manual pages, the Debian package and the systemd
# units of the monthly job; each skips where its tool is missing.
command -v man            >/dev/null 2>&1 || need+=(man-db)
command -v groff          >/dev/null 2>&1 || need+=(groff-base)
command -v dpkg-shlibdeps >/dev/null 2>&1 || need+=(dpkg-dev)
command -v file           >/dev/null 2>&1 || need+=(file)
command -v systemd-analyze >/dev/null 2>&1 || need+=(systemd)
# The month's data export.
[ -f /usr/include/nlohmann/json.hpp ]     || need+=(nlohmann-json3-dev)
if [ "${BBS_NEED_FUZZ:-0}" = 1 ]; then
  # The fuzzer and sanitizer runtimes must be those of the clang++ that
  # builds, not of any LLVM that happens to be installed.
  if command -v clang++ >/dev/null 2>&1; then
    rt="$(clang++ -print-resource-dir)/lib/linux"
    arch="$(uname -m)"
    if [ ! -f "$rt/libclang_rt.fuzzer-$arch.a" ] || [ ! -f "$rt/libclang_rt.asan-$arch.a" ]; then
      need+=("libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev")
    fi
  else
    need+=(clang libclang-rt-dev)
  fi
fi
if [ "${BBS_NEED_ARM:-0}" = 1 ]; then
  # The cross builds for the boards' ARM computers, and qemu-user to run
  # their tests; GoogleTest is built for them from libgtest-dev's sources.
  command -v aarch64-linux-gnu-g++   >/dev/null 2>&1 || need+=(g++-aarch64-linux-gnu)
  command -v arm-linux-gnueabihf-g++ >/dev/null 2>&1 || need+=(g++-arm-linux-gnueabihf)
  if ! command -v qemu-aarch64 >/dev/null 2>&1 || ! command -v qemu-arm >/dev/null 2>&1; then
    need+=(qemu-user)
  fi
fi

# The browser the page's render test opens. Installed as root, like the
# rest; elsewhere the test skips, so its absence stops nothing.
want=()
command -v chromium >/dev/null 2>&1 || want+=(chromium)

can_install=0
[ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1 && can_install=1
if [ ${#need[@]} -eq 0 ] && { [ ${#want[@]} -eq 0 ] || [ $can_install = 0 ]; }; then
  [ ${#want[@]} -eq 0 ] || echo "setup: not installed, its tests skip: ${want[*]}" >&2
  exit 0
fi

if [ $can_install = 1 ]; then
  need+=("${want[@]}")
  echo "setup: installing ${need[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq "${need[@]}" >/dev/null
else
  echo "setup: these packages are missing: ${need[*]}" >&2
  echo "setup: install them with:  sudo apt-get install ${need[*]}" >&2
  exit 1
fi
