#!/bin/sh
# End-of-suite check: no log written during the run (the log files the tests
# kept, the captured test output) contains a credential that a loopback test
# cloud issued or received.
#   scan-logs-for-secrets.sh EVIDENCE_DIR [LOG_FILE...]
set -u
EVIDENCE=$1
shift
SECRETS=$(mktemp)
LOGS=$(mktemp)
LEAKS=$(mktemp)
trap 'rm -f "$SECRETS" "$LOGS" "$LEAKS"' EXIT
cat "$EVIDENCE"/secrets-*.txt 2>/dev/null | sort -u >"$SECRETS"
count=$(wc -l <"$SECRETS")
{
    find "$EVIDENCE" -path '*/logs-*' -type f 2>/dev/null
    for f in "$@"; do [ -f "$f" ] && printf '%s\n' "$f"; done
} >"$LOGS"
nlogs=$(grep -c . "$LOGS" || true)
echo "scanning $nlogs log files for $count credentials issued or received in this run"
[ "$count" -eq 0 ] && exit 0
# One search over all the logs: grep builds its matcher for the thousands of
# credentials of a run anew on each start, and once per log that took about
# a minute at the end of the run, with nothing else left to run beside it.
tr '\n' '\0' <"$LOGS" | xargs -0 -r grep -a -F -l -f "$SECRETS" -- >"$LEAKS"
[ -s "$LEAKS" ] || { echo "no credential found in the logs"; exit 0; }
while IFS= read -r log; do
    echo "LEAK: $log contains a credential:"
    grep -a -F -o -f "$SECRETS" "$log" | sort -u | cut -c1-6 | sed 's/$/... /'
done <"$LEAKS"
exit 1
