#!/usr/bin/env bash
# Builds traffic and runs it on the sample month in a fresh scratch folder,
# so nothing lands in your own directory. Answer the confirmation with Enter.
# With answers piped in (one per line) it runs unattended.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
"$src/scripts/setup.sh"
cmake --preset release -S "$src" >/dev/null
cmake --build "$src/build/release" --target traffic vuvodad >/dev/null

scratch="$(mktemp -d "${TMPDIR:-/tmp}/traffic-sample.XXXXXX")"
cp "$src/samples/LOG.KV" "$scratch/"
cp -r "$src/samples/VESKA" "$scratch/"
# The settings the first run would ask for: station N0CALL, the log LOG.KV,
# keep the month in the log, printer copy on (it goes to the file LPT1).
printf 'N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n' > "$scratch/TRAFFIC.DAT"

cd "$scratch"
status=0
"$src/build/release/traffic/frame/traffic" || status=$?
echo
echo "Scratch folder: $scratch"
ls -l "$scratch"
echo
echo "To build HLOOKUP.KV from the sample VESKA folder there (answer Y or N for each state):"
echo "  cd $scratch && $src/build/release/vuvodad/vuvodad"
exit "$status"
