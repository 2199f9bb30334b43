#!/bin/sh
# The monthly traffic report, unattended: for cron and for the systemd timer.
#
# Usage: monthly-report.sh [--html] [--json] [--after-removal COMMAND]
#                          FOLDER [ANSWER-FILE]
#
# FOLDER holds TRAFFIC.DAT and the log. The answers come from ANSWER-FILE,
# by default one empty line, which keeps the settings. --html and --json go
# to traffic as they are. COMMAND runs (through sh, in FOLDER) after each
# run that took a month out of the log, for a BBS that must open its log
# anew then, for example --after-removal 'systemctl reload bbs'.
#
# A LOG.BAK left by last month's removal is first moved to
# LOG-YYYY-MM-DD.BAK (the date of the run; -2, -3... when that exists), as
# traffic will not remove a month while LOG.BAK is there. A LOG.BAK beside
# REMOVAL.JNL belongs to a removal that was cut short: it stays, and traffic
# finishes or undoes that removal first.
#
# The screen goes to FOLDER/transcript-YYYY-MM.txt, named after the month
# reported (-2, -3... for a second run), or transcript-YYYY-MM-DD.txt after
# the date of the run when no month was reported.
#
# The program is "traffic" from the PATH, or the one named in $TRAFFIC.
# Says in one line what it did. On failure the line goes to standard error
# (cron mails it, the journal keeps it) and the exit status is traffic's
# own, or 1.
set -eu

me=monthly-report
fail() {
  echo "$me: $*" >&2
  exit 1
}
usage="usage: $me [--html] [--json] [--after-removal COMMAND] FOLDER [ANSWER-FILE]"

options=
after_removal=
while [ $# -gt 0 ]; do
  case $1 in
    --html | --json) options="$options $1" ;;
    --after-removal)
      [ $# -ge 2 ] || fail "$usage"
      after_removal=$2
      shift
      ;;
    --) shift; break ;;
    -*) fail "$usage" ;;
    *) break ;;
  esac
  shift
done
[ $# -ge 1 ] && [ $# -le 2 ] || fail "$usage"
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

if [ -e LOG.BAK ] && [ ! -e REMOVAL.JNL ]; then
  kept=$(free_name "LOG-$(date +%Y-%m-%d)" BAK)
  mv -- LOG.BAK "$kept" || fail "cannot move LOG.BAK to $kept in $folder"
fi

# The transcript gets its name once the month is known.
running=$(free_name "transcript-running" txt)
status=0
if [ -n "$answers" ]; then
  # shellcheck disable=SC2086 # the options are words of their own
  "$traffic" $options < "$answers" > "$running" || status=$?
else
  # shellcheck disable=SC2086
  printf '\n' | "$traffic" $options > "$running" || status=$?
fi

[ -f "$running" ] || fail "cannot write the transcript in $folder"

# The report's name from the program's own line (log lines in the
# transcript start with their error's words, never with blanks), and the
# month from the report's heading.
report=$(sed -n "s/^ *RESULTS NOW BEING WRITTEN TO FILE '\(TRAFFIC\.[A-Za-z0-9]\{3\}\)' *$/\1/p" "$running" | tail -n 1)
month=
if [ -n "$report" ] && [ -f "$report" ]; then
  month=$(sed -n 's/^ *For the Month of \([A-Z][a-z]*\) \([0-9]\{4\}\)[[:space:]]*$/\1 \2/p' "$report" | head -n 1)
fi
number=
case ${month%% *} in
  January) number=01 ;; February) number=02 ;; March) number=03 ;; April) number=04 ;;
  May) number=05 ;; June) number=06 ;; July) number=07 ;; August) number=08 ;;
  September) number=09 ;; October) number=10 ;; November) number=11 ;; December) number=12 ;;
esac
if [ -n "$number" ]; then
  transcript=$(free_name "transcript-${month##* }-$number" txt)
else
  transcript=$(free_name "transcript-$(date +%Y-%m-%d)" txt)
fi
mv -- "$running" "$transcript" || fail "cannot name the transcript $transcript in $folder"

removed=no
if [ "$status" -eq 0 ] && { grep -q 'MODIFYING DATA FILES' "$transcript" ||
  grep -q 'cut short and is finished now' "$transcript"; }; then
  removed=yes
fi
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
  echo "$me: traffic stopped with exit status $status in $folder; see $folder/$transcript" >&2
  exit "$status"
fi
if [ "$removed" = yes ] && [ -n "$after_removal" ]; then
  after=0
  sh -c "$after_removal" || after=$?
  if [ "$after" -ne 0 ]; then
    echo "$me: the month was removed, but '$after_removal' failed with exit status $after; see $folder/$transcript" >&2
    exit 1
  fi
fi

what="${month:-no month} reported in ${report:-no report}"
if grep -q 'cut short and is finished now' "$transcript"; then
  what="finished the removal of last month that was cut short"
elif [ "$status" -eq 3 ]; then
  what="$what; the month is still running and stays in the log"
elif [ "$removed" = yes ]; then
  what="$what and removed from the log"
fi
[ "$removed" = yes ] && [ -n "$after_removal" ] && what="$what; ran '$after_removal'"
echo "$me: $what; transcript $folder/$transcript"
