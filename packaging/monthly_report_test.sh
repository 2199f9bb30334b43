#!/usr/bin/env bash
# The wrapper of the monthly job, run for real on the sample month: it moves
# last month's LOG.BAK aside without overwriting an older copy, but never a
# LOG.BAK of a removal that was cut short; runs the report with the month
# removed and with traffic's options; names the transcript after the month
# reported; runs the command for after a removal only after one; says in
# one line what it did; and fails loudly when traffic fails or the folder
# is not fit for the job.
# Usage: monthly_report_test.sh <monthly-report.sh> <traffic program> <source dir>
set -euo pipefail
wrapper=$(realpath "$1") traffic=$(realpath "$2") source=$(cd "$3" && pwd)
export TRAFFIC=$traffic

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bbs-monthly-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
day=$(date +%Y-%m-%d)

bbs=$scratch/bbs
mkdir "$bbs"
cp "$source/samples/LOG.KV" "$bbs/"
# Month removed, printer copy suppressed.
printf 'N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n' > "$bbs/TRAFFIC.DAT"
echo "last month's whole log" > "$bbs/LOG.BAK"
echo "an older copy" > "$bbs/LOG-$day.BAK"
printf '\n' > "$scratch/answers.txt"

# The answer file is named relative to where the job starts; the command
# after the removal runs in the folder.
status=0
(cd "$scratch" && "$wrapper" --html --json --after-removal 'echo reopen >> reloaded' \
  bbs answers.txt) > "$scratch/out.txt" 2> "$scratch/err.txt" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$scratch/out.txt" "$scratch/err.txt")"
[ ! -s "$scratch/err.txt" ] || fail "standard error on success: $(cat "$scratch/err.txt")"
[ "$(cat "$scratch/out.txt")" = "monthly-report: June 1988 reported in TRAFFIC.806 and removed from the log; ran 'echo reopen >> reloaded'; transcript $bbs/transcript-1988-06.txt" ] ||
  fail "not the one line of what it did: $(cat "$scratch/out.txt")"
[ "$(cat "$bbs/LOG-$day.BAK")" = "an older copy" ] || fail "the older dated copy was overwritten"
[ "$(cat "$bbs/LOG-$day-2.BAK")" = "last month's whole log" ] || fail "LOG.BAK was not moved to LOG-$day-2.BAK"
cmp -s "$bbs/LOG.BAK" "$source/samples/LOG.KV" || fail "the month was not removed: LOG.BAK is not the old log"
[ -s "$bbs/TRAFFIC.806" ] && [ -s "$bbs/TRAFFIC.806.html" ] && [ -s "$bbs/TRAFFIC.806.json" ] ||
  fail "not every report was written: $(ls "$bbs")"
[ "$(cat "$bbs/reloaded")" = reopen ] || fail "the command after the removal did not run once"
[ "$(grep -v '^ *$' "$bbs/transcript-1988-06.txt" | tail -n 1 | tr -d '\r')" = "                                     DONE." ] ||
  fail "transcript-1988-06.txt does not end with DONE."

# A removal cut short: its LOG.BAK stays where it is, and traffic finishes
# that removal; the command runs, as the new log took the log's name.
mkdir "$scratch/cut"
printf '880701 0000 BEGIN\r\n' > "$scratch/cut/LOG.KV"
printf '880601 0000 BEGIN\r\n880701 0000 BEGIN\r\n' > "$scratch/cut/LOG.BAK"
printf '880601 0000 BEGIN\r\n' > "$scratch/cut/LOG.806.tmp"
printf 'traffic removal journal\nlog LOG.KV\narchive LOG.806\nswap\n' > "$scratch/cut/REMOVAL.JNL"
cp "$bbs/TRAFFIC.DAT" "$scratch/cut/"
# traffic's own word on it goes to standard error too.
out=$("$wrapper" --after-removal 'touch reloaded' "$scratch/cut" 2>&1) || fail "cut-short removal: $out"
[ "$out" = "traffic: The last removal of the month was cut short and is finished now: LOG.806 holds the month, LOG.BAK the whole old log, and LOG.KV the lines after the month.
monthly-report: finished the removal of last month that was cut short; ran 'touch reloaded'; transcript $scratch/cut/transcript-$day.txt" ] ||
  fail "cut-short removal said: $out"
[ -e "$scratch/cut/reloaded" ] || fail "no command after the finished removal"
[ "$(cat "$scratch/cut/LOG.806")" = "$(printf '880601 0000 BEGIN\r')" ] || fail "the archive was not named"
[ -e "$scratch/cut/LOG.BAK" ] && [ ! -e "$scratch/cut/REMOVAL.JNL" ] || fail "LOG.BAK moved or journal left: $(ls "$scratch/cut")"

# The month that is still running: reported, kept, no command.
mkdir "$scratch/now"
printf '%s BEGIN\r\n' "$(date +%y%m01) 0000" > "$scratch/now/LOG.KV"
cp "$bbs/TRAFFIC.DAT" "$scratch/now/"
now=$(date +%Y-%m)
out=$("$wrapper" --after-removal 'touch reloaded' "$scratch/now" 2>&1) || fail "running month: $out"
case $out in
  "monthly-report: "*" reported in TRAFFIC."*"; the month is still running and stays in the log; transcript $scratch/now/transcript-$now.txt") ;;
  *) fail "running month said: $out" ;;
esac
[ ! -e "$scratch/now/reloaded" ] || fail "the command ran without a removal"
[ ! -e "$scratch/now/LOG.BAK" ] || fail "the running month was removed"

# Next run with the log gone: traffic asks for it, the answers run out.
# The first transcript stays, and this month's LOG.BAK is kept as well.
rm "$bbs/LOG.KV" "$bbs/reloaded"
cp "$bbs/transcript-1988-06.txt" "$scratch/first-transcript.txt"
status=0
"$wrapper" --after-removal 'touch reloaded' "$bbs" > "$scratch/out.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a failed report gave exit status $status"
[ "$(tail -n 1 "$scratch/out.txt")" = "monthly-report: traffic stopped with exit status 1 in $bbs; see $bbs/transcript-$day.txt" ] ||
  fail "the failure was not reported: $(cat "$scratch/out.txt")"
cmp -s "$bbs/transcript-1988-06.txt" "$scratch/first-transcript.txt" || fail "the first transcript changed"
[ -s "$bbs/transcript-$day.txt" ] || fail "no transcript of the failed run"
cmp -s "$bbs/LOG-$day-3.BAK" "$source/samples/LOG.KV" || fail "the new LOG.BAK was not moved to LOG-$day-3.BAK"
[ ! -e "$bbs/reloaded" ] || fail "the command ran after a failed run"

# Folders and arguments the job cannot work with: a message, status 1,
# and nothing written.
mkdir "$scratch/empty"
cases=(
  "no TRAFFIC.DAT in $scratch/empty|$scratch/empty"
  "cannot enter the folder $scratch/missing|$scratch/missing"
  "cannot read the answer file $scratch/none.txt|$bbs|$scratch/none.txt"
  "usage: monthly-report [--html] [--json] [--after-removal COMMAND] FOLDER|"
  "usage: monthly-report|--after-removal"
  "usage: monthly-report|--html-page|$bbs"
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
