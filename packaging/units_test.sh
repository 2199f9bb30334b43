#!/usr/bin/env bash
# The systemd units of the monthly job must pass systemd-analyze verify
# without a word, and the timer must fall on the first of each month.
# The service is checked as a copy that starts the wrapper from here, since
# the path it names exists only once the operator has installed it.
# Usage: units_test.sh <examples folder> <manual pages folder>
set -euo pipefail
examples=$(cd "$1" && pwd) pages=$(cd "$2" && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bbs-units-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! command -v systemd-analyze >/dev/null; then
  echo "systemd-analyze missing (apt-get install systemd): skipped"
  exit 77
fi
# Some containers cannot run it at all; tell that from a fault in our units.
printf '[Service]\nType=oneshot\nExecStart=/bin/true\n' > "$scratch/probe.service"
if ! systemd-analyze verify "$scratch/probe.service" > "$scratch/probe.log" 2>&1; then
  echo "systemd-analyze verify does not work here: $(cat "$scratch/probe.log"); skipped"
  exit 77
fi

installed=/usr/local/bin/traffic-monthly-report
grep -qx "ExecStart=$installed /home/bbs" "$examples/traffic-monthly.service" ||
  fail "the service does not start $installed"
sed "s|^ExecStart=$installed |ExecStart=$examples/monthly-report.sh |" \
  "$examples/traffic-monthly.service" > "$scratch/traffic-monthly.service"
cp "$examples/traffic-monthly.timer" "$scratch/"
# Documentation= is looked up with man, here in the pages of this tree.
mkdir -p "$scratch/man/man1"
cp "$pages"/*.1 "$scratch/man/man1/"
man_check=--man=yes
command -v man >/dev/null || man_check=--man=no
status=0
(cd "$scratch" && MANPATH=$scratch/man systemd-analyze verify "$man_check" \
                    traffic-monthly.timer traffic-monthly.service) \
  > "$scratch/verify.log" 2>&1 || status=$?
[ "$status" -eq 0 ] && [ ! -s "$scratch/verify.log" ] ||
  fail "systemd-analyze verify (status $status): $(cat "$scratch/verify.log")"

grep -qx "Persistent=true" "$examples/traffic-monthly.timer" || fail "the timer does not make up missed runs"
calendar=$(sed -n 's/^OnCalendar=//p' "$examples/traffic-monthly.timer")
systemd-analyze calendar --iterations=13 "$calendar" > "$scratch/calendar.txt" ||
  fail "OnCalendar=$calendar: $(cat "$scratch/calendar.txt")"
grep -oE '[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}' "$scratch/calendar.txt" > "$scratch/times.txt"
[ "$(wc -l < "$scratch/times.txt")" -eq 13 ] || fail "OnCalendar=$calendar: $(cat "$scratch/calendar.txt")"
# Thirteen runs: one a month, each on the first, a year apart at the ends.
grep -vqE -- '-01 ' "$scratch/times.txt" && fail "OnCalendar=$calendar runs on other days: $(cat "$scratch/times.txt")"
[ "$(cut -c1-7 "$scratch/times.txt" | sort -u | wc -l)" -eq 13 ] ||
  fail "OnCalendar=$calendar runs more than once a month: $(cat "$scratch/times.txt")"
echo "units verified; timer: $(head -n 1 "$scratch/times.txt") and monthly after"
