#!/usr/bin/env bash
# Makes the Debian package from the build tree and checks it as an operator
# would meet it: its control fields, its files, and the programs unpacked
# from it run on the sample month and the sample VESKA folder.
# Usage: package_test.sh <cpack> <build dir> <source dir> <version> <package name>
set -euo pipefail
cpack_command=$1 build=$(cd "$2" && pwd) source=$(cd "$3" && pwd) version=$4 name=$5

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "dpkg-deb or dpkg-shlibdeps missing (apt-get install dpkg-dev): skipped"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bbs-package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
has_line() { grep -qxF -- "$2" "$1" || fail "$1 has no line '$2'"; }

"$cpack_command" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
arch=$(dpkg --print-architecture)
deb=$scratch/out/${name}_${version}_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
case $(field Section) in utils | hamradio) ;; *) fail "Section: $(field Section)" ;; esac
# A one-line summary, then the long description of both programs.
dpkg-deb --info "$deb" > "$scratch/info.txt"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 4 ] || fail "no long description: $description"
for word in traffic vuvodad "packet-radio BBS"; do
  [[ "$description" == *"$word"* ]] || fail "the description does not mention $word"
done

# Every library the programs load, each with a version no older than the
# one on this machine could satisfy.
depends=$(field Depends)
for library in libc6 libstdc++6 libgcc-s1; do
  needed=$(printf '%s\n' "$depends" | tr ',' '\n' | sed -n "s/^ *$library (>= \(.*\))$/\1/p")
  [ -n "$needed" ] || fail "Depends has no versioned $library: $depends"
  installed=$(dpkg-query -W -f '${Version}' "$library")
  dpkg --compare-versions "$installed" ge "$needed" ||
    fail "Depends wants $library >= $needed, this machine has $installed"
done

# Programs and pages where Debian keeps them, owned by root; nothing else
# outside /usr/share/doc/<package>.
dpkg-deb --contents "$deb" > "$scratch/contents.txt"
awk '{ print $1, $2, $6 }' "$scratch/contents.txt" > "$scratch/files.txt"
has_line "$scratch/files.txt" "-rwxr-xr-x root/root ./usr/bin/traffic"
has_line "$scratch/files.txt" "-rwxr-xr-x root/root ./usr/bin/vuvodad"
has_line "$scratch/files.txt" "-rw-r--r-- root/root ./usr/share/man/man1/traffic.1.gz"
has_line "$scratch/files.txt" "-rw-r--r-- root/root ./usr/share/man/man1/vuvodad.1.gz"
has_line "$scratch/files.txt" "-rwxr-xr-x root/root ./usr/share/doc/$name/examples/monthly-report.sh"
stray=$(awk '$1 !~ /^d/ { print $3 }' "$scratch/files.txt" |
  grep -vE "^\./usr/(bin/(traffic|vuvodad)|share/man/man1/(traffic|vuvodad)\.1\.gz|share/doc/$name/.*)$" || true)
[ -z "$stray" ] || fail "unexpected files in the package: $stray"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for page in traffic vuvodad; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" | cmp -s - "$source/man/$page.1" ||
    fail "$page.1.gz is not man/$page.1"
done
[ "$("$root/usr/bin/traffic" --version)" = "traffic $version" ] || fail "traffic --version"

# The sample month with the settings dialog, as a first run would go.
run=$scratch/run
mkdir "$run"
cp "$source/samples/LOG.KV" "$run/"
cp -r "$source/samples/VESKA" "$run/"
cd "$run"
status=0
printf 'N0CALL\n\nn\nn\n\n' | "$root/usr/bin/traffic" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "traffic exit status $status: $(cat errors.txt)"
tr -d '\r' < TRAFFIC.806 > report.txt
has_line report.txt "                         Log File Analysis for N0CALL"
has_line report.txt "                          For the Month of June 1988"

status=0
printf 'y\nn\n.WNY.NY.USA.NA\ny\n' | "$root/usr/bin/vuvodad" > vtranscript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "vuvodad exit status $status: $(cat errors.txt)"
tr -d '\r' < HLOOKUP.KV > lookup.txt
has_line lookup.txt "     BHAM .AL.USA.NA"
has_line lookup.txt "      NYC .WNY.NY.USA.NA"
has_line lookup.txt "SANANTONI .TX.USA.NA"
echo "$(basename "$deb") checked; depends: $depends"
