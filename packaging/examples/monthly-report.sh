#!/bin/sh
# The monthly traffic report, unattended: for cron and for the systemd timer.
#
# Usage: monthly-report.sh FOLDER [ANSWER-FILE]
#
# FOLDER holds TRAFFIC.DAT and the log. The answers come from ANSWER-FILE,
# by default one empty line, which keeps the settings. The screen goes to
# FOLDER/transcript-YYYY-MM.txt (month of the run; a second run in the same
# month writes transcript-YYYY-MM-2.txt and so on, none is overwritten).
# A LOG.BAK left by last month's removal is first moved to
# LOG-YYYY-MM-DD.BAK (or -2, -3... when that exists), as traffic will not
# remove a month while LOG.BAK is there.
#
# The program is "traffic" from the PATH, or the one named in $TRAFFIC.
# Quiet when all went well. On failure a line on standard error (cron mails
# it, the journal keeps it) and a non-zero exit status: traffic's own, or 1.
set -eu

me=monthly-report
fail() {
  echo "$me: $*" >&2
  exit 1
}

[ $# -ge 1 ] && [ $# -le 2 ] || fail "usage: $me FOLDER [ANSWER-FILE]"
folder=$1
answers=${2:-}
traffic=${TRAFFIC:-traffic}

if [ -n "$answers" ]; then
  # Relative to where we were started, not to FOLDER.
  case $answers in /*) ;; *) answers=$(pwd)/$answers ;; esac
  [ -r "$answers" ] || fail "cannot read the answer file $answers"
fi
cd -- "$folder" || fail "cannot enter the folder $folder"
folder=$(pwd)
# Without the settings traffic would ask for them and stop for want of
# answers; say so plainly instead.
[ -f TRAFFIC.DAT ] || fail "no TRAFFIC.DAT in $folder; run traffic there once by hand"

# Prints the first name of BASE.EXT, BASE-2.EXT, BASE-3.EXT... not taken.
free_name() {
  name=$1.$2
  n=2
  while [ -e "$name" ] || [ -L "$name" ]; do
    name=$1-$n.$2
    n=$((n + 1))
  done
  printf '%s\n' "$name"
}

if [ -e LOG.BAK ]; then
  kept=$(free_name "LOG-$(date +%Y-%m-%d)" BAK)
  mv -- LOG.BAK "$kept" || fail "cannot move LOG.BAK to $kept in $folder"
fi

transcript=$(free_name "transcript-$(date +%Y-%m)" txt)
status=0
if [ -n "$answers" ]; then
  "$traffic" < "$answers" > "$transcript" || status=$?
else
  printf '\n' | "$traffic" > "$transcript" || status=$?
fi
if [ "$status" -ne 0 ]; then
  echo "$me: traffic stopped with exit status $status in $folder; see $folder/$transcript" >&2
  exit "$status"
fi
