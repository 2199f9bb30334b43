#!/usr/bin/env bash
# The wrapper of the monthly job, run for real on the sample month: it moves
# last month's LOG.BAK aside without overwriting an older copy, runs the
# report with the month removed, keeps one transcript per run, and fails
# loudly when traffic fails or the folder is not fit for the job.
# Usage: monthly_report_test.sh <monthly-report.sh> <traffic program> <source dir>
set -euo pipefail
wrapper=$(realpath "$1") traffic=$(realpath "$2") source=$(cd "$3" && pwd)
export TRAFFIC=$traffic

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bbs-monthly-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
day=$(date +%Y-%m-%d) month=$(date +%Y-%m)

bbs=$scratch/bbs
mkdir "$bbs"
cp "$source/samples/LOG.KV" "$bbs/"
# Month removed, printer copy suppressed.
printf 'N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n' > "$bbs/TRAFFIC.DAT"
echo "last month's whole log" > "$bbs/LOG.BAK"
echo "an older copy" > "$bbs/LOG-$day.BAK"
printf '\n' > "$scratch/answers.txt"

# The answer file is named relative to where the job starts.
status=0
(cd "$scratch" && "$wrapper" bbs answers.txt) > "$scratch/out.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$scratch/out.txt")"
[ ! -s "$scratch/out.txt" ] || fail "output on success (cron would mail it): $(cat "$scratch/out.txt")"
[ "$(cat "$bbs/LOG-$day.BAK")" = "an older copy" ] || fail "the older dated copy was overwritten"
[ "$(cat "$bbs/LOG-$day-2.BAK")" = "last month's whole log" ] || fail "LOG.BAK was not moved to LOG-$day-2.BAK"
cmp -s "$bbs/LOG.BAK" "$source/samples/LOG.KV" || fail "the month was not removed: LOG.BAK is not the old log"
[ -s "$bbs/TRAFFIC.806" ] || fail "no report TRAFFIC.806"
[ "$(grep -v '^ *$' "$bbs/transcript-$month.txt" | tail -n 1 | tr -d '\r')" = "                                     DONE." ] ||
  fail "transcript-$month.txt does not end with DONE."

# Next run with the log gone: traffic asks for it, the answers run out.
# The first transcript stays, and this month's LOG.BAK is kept as well.
rm "$bbs/LOG.KV"
cp "$bbs/transcript-$month.txt" "$scratch/first-transcript.txt"
status=0
"$wrapper" "$bbs" > "$scratch/out.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a failed report gave exit status $status"
grep -qF "exit status 1 in $bbs; see $bbs/transcript-$month-2.txt" "$scratch/out.txt" ||
  fail "the failure was not reported: $(cat "$scratch/out.txt")"
cmp -s "$bbs/transcript-$month.txt" "$scratch/first-transcript.txt" || fail "the first transcript changed"
[ -s "$bbs/transcript-$month-2.txt" ] || fail "no transcript of the failed run"
cmp -s "$bbs/LOG-$day-3.BAK" "$source/samples/LOG.KV" || fail "the new LOG.BAK was not moved to LOG-$day-3.BAK"

# Folders and arguments the job cannot work with: a message, status 1,
# and nothing written.
mkdir "$scratch/empty"
cases=(
  "no TRAFFIC.DAT in $scratch/empty|$scratch/empty"
  "cannot enter the folder $scratch/missing|$scratch/missing"
  "cannot read the answer file $scratch/none.txt|$bbs|$scratch/none.txt"
  "usage: monthly-report FOLDER|"
)
for case in "${cases[@]}"; do
  IFS='|' read -r -a fields <<< "$case"
  message=${fields[0]}
  status=0
  "$wrapper" "${fields[@]:1}" > "$scratch/out.txt" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "'$message' case: exit status $status"
  grep -qF -- "$message" "$scratch/out.txt" || fail "'$message' case said: $(cat "$scratch/out.txt")"
done
[ -z "$(ls "$scratch/empty")" ] || fail "files written in a folder without settings: $(ls "$scratch/empty")"
echo "monthly job wrapper works"
