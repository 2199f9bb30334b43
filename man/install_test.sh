#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses the installed programs
# the way an operator would: version, manual pages, a first report on the
# sample month, the removal of that month, and the lookup file from the
# sample VESKA folder.
# Usage: install_test.sh <cmake> <build dir> <source dir> <project version>
set -euo pipefail
cmake_command=$1 build=$(cd "$2" && pwd) source=$(cd "$3" && pwd) version=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bbs-install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }
has_line() { grep -qxF -- "$2" "$1" || fail "$1 has no line '$2'"; }

"$cmake_command" --install "$build" --prefix "$prefix" >/dev/null
traffic=$prefix/bin/traffic
vuvodad=$prefix/bin/vuvodad

[ "$("$traffic" --version)" = "traffic $version" ] || fail "traffic --version: $("$traffic" --version)"
[[ "$("$vuvodad" --version)" =~ ^vuvodad\ [0-9]+\.[0-9]+$ ]] || fail "vuvodad --version: $("$vuvodad" --version)"
for page in traffic vuvodad; do
  # Compressed where gzip was there at build time, else plain.
  file=$prefix/share/man/man1/$page.1.gz
  [ -e "$file" ] || file=$prefix/share/man/man1/$page.1
  [ -s "$file" ] || fail "no manual page $page.1 under the prefix"
  if [ "${file%.gz}" != "$file" ]; then
    gzip -dc "$file" | cmp -s - "$source/man/$page.1" || fail "$file is not man/$page.1 compressed"
  fi
  if command -v man >/dev/null; then
    found=$(MANPATH=$prefix/share/man man -w "$page") || fail "man does not find $page under the prefix"
    [ "$found" = "$file" ] || fail "man finds $page at $found"
  fi
done

# First run in an empty folder: the settings dialog, then the report.
run=$scratch/run
mkdir "$run"
cp "$source/samples/LOG.KV" "$run/"
cd "$run"
status=0
printf 'N0CALL\n\nn\nn\n\n' | "$traffic" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "traffic exit status $status: $(cat errors.txt)"
[ ! -s errors.txt ] || fail "traffic wrote on standard error: $(cat errors.txt)"
printf 'N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n' | cmp -s - TRAFFIC.DAT || fail "TRAFFIC.DAT: $(od -c TRAFFIC.DAT)"
tr -d '\r' < TRAFFIC.806 > report.txt
has_line report.txt "                         Log File Analysis for N0CALL"
has_line report.txt "                          For the Month of June 1988"
grep -q "^    Total Number of Users       : *[1-9][0-9]*$" report.txt || fail "no user count in the report"
tr -d '\r' < LPT1 > printer.txt
[ "$(head -n 1 printer.txt)" = "                               LOG FILE ERRORS" ] || fail "LPT1 does not start with the error list"
has_line printer.txt "                         Log File Analysis for N0CALL"
[ "$(grep -v '^ *$' transcript.txt | tail -n 1)" = "                                     DONE." ] || fail "transcript does not end with DONE."
cmp -s LOG.KV "$source/samples/LOG.KV" || fail "the log changed although the month was to be kept"

# Second run: printer off, month removed. The archive and the new log
# together are the old log, and nothing more was printed.
printf 'N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n' > TRAFFIC.DAT
printer_before=$(wc -c < LPT1)
status=0
printf '\n' | "$traffic" > transcript2.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "removal run exit status $status: $(cat errors.txt)"
cmp -s LOG.BAK "$source/samples/LOG.KV" || fail "LOG.BAK is not the old log"
head -c 6 LOG.KV | grep -qx 8807.. || fail "the new log does not start with July"
cat LOG.806 LOG.KV | cmp -s - LOG.BAK || fail "LOG.806 and the new LOG.KV do not add up to the old log"
[ "$(wc -c < LPT1)" -eq "$printer_before" ] || fail "printer output although suppressed"

# The lookup file from the sample state files: the offered address for
# AL and TX, one typed for NY.
cp -r "$source/samples/VESKA" "$run/"
status=0
printf 'y\nn\n.WNY.NY.USA.NA\ny\n' | "$vuvodad" > vtranscript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "vuvodad exit status $status: $(cat errors.txt)"
tr -d '\r' < HLOOKUP.KV > lookup.txt
has_line lookup.txt "     BHAM .AL.USA.NA"
has_line lookup.txt "      NYC .WNY.NY.USA.NA"
has_line lookup.txt "SANANTONI .TX.USA.NA"
entries=$(for file in VESKA/*; do tr -d '\r' < "$file" | grep -cvxF "$(basename "$file")" || true; done |
  awk '{ n += $1 } END { print n }')
[ "$(wc -l < lookup.txt)" -eq "$entries" ] || fail "HLOOKUP.KV has $(wc -l < lookup.txt) lines, not $entries"
[ ! -e FILE.DAT ] || fail "FILE.DAT left behind"
has_line vtranscript.txt "                        Data Written to HLOOKUP.KV"
echo "installed programs work from $prefix"
