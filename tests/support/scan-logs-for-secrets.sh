#!/bin/sh
# End-of-suite check: no log written during the run (the log files the tests
# kept, the captured test output) contains a credential that a loopback test
# cloud issued or received.
#   scan-logs-for-secrets.sh EVIDENCE_DIR [LOG_FILE...]
set -u
EVIDENCE=$1
shift
SECRETS=$(mktemp)
trap 'rm -f "$SECRETS"' EXIT
cat "$EVIDENCE"/secrets-*.txt 2>/dev/null | sort -u >"$SECRETS"
count=$(wc -l <"$SECRETS")
logs=$(find "$EVIDENCE" -path '*/logs-*' -type f 2>/dev/null; for f in "$@"; do [ -f "$f" ] && echo "$f"; done)
nlogs=$(printf '%s\n' "$logs" | grep -c . || true)
echo "scanning $nlogs log files for $count credentials issued or received in this run"
[ "$count" -eq 0 ] && exit 0
status=0
for log in $logs; do
    if grep -a -F -q -f "$SECRETS" "$log"; then
        echo "LEAK: $log contains a credential:"
        grep -a -F -o -f "$SECRETS" "$log" | sort -u | cut -c1-6 | sed 's/$/... /'
        status=1
    fi
done
[ $status -eq 0 ] && echo "no credential found in the logs"
exit $status
