#!/bin/sh
# The leak scan must fail on a planted credential and pass on clean logs.
set -u
SCAN="$(dirname "$0")/scan-logs-for-secrets.sh"
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
mkdir -p "$DIR/logs-1"
echo "0123456789abcdef0123456789" >"$DIR/secrets-1-0.txt"
echo "GET /v1/profile 200" >"$DIR/logs-1/clean.log"
"$SCAN" "$DIR" >/dev/null || { echo "clean logs reported as a leak"; exit 1; }
echo "Authorization: PLVR user:0123456789abcdef0123456789" >"$DIR/planted.log"
if "$SCAN" "$DIR" "$DIR/planted.log" >/dev/null; then
    echo "planted credential not found"
    exit 1
fi
echo "scan finds a planted credential and passes clean logs"
