#!/bin/sh
# The leak scan must fail on a planted credential and pass on clean logs.
set -u
SCAN="$(dirname "$0")/scan-logs-for-secrets.sh"
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
mkdir -p "$DIR/logs-1" "$DIR/logs-2"
echo "0123456789abcdef0123456789" >"$DIR/secrets-1-0.txt"
echo "fedcba9876543210fedcba9876" >"$DIR/secrets-2-0.txt"
echo "GET /v1/profile 200" >"$DIR/logs-1/clean.log"
echo "POST /v1/token 200" >"$DIR/logs-2/clean.log"
"$SCAN" "$DIR" >/dev/null || { echo "clean logs reported as a leak"; exit 1; }
echo "Authorization: PLVR user:0123456789abcdef0123456789" >"$DIR/planted.log"
if "$SCAN" "$DIR" "$DIR/planted.log" >/dev/null; then
    echo "planted credential not found"
    exit 1
fi
# A leak in one of the kept logs, among clean ones, names that log alone.
rm "$DIR/planted.log"
echo "token=fedcba9876543210fedcba9876" >"$DIR/logs-2/leaky.log"
if out=$("$SCAN" "$DIR"); then
    echo "credential in a kept log not found"
    exit 1
fi
leaks=$(printf '%s\n' "$out" | grep '^LEAK:')
if [ "$leaks" != "LEAK: $DIR/logs-2/leaky.log contains a credential:" ]; then
    printf 'the leak report names the wrong logs:\n%s\n' "$out"
    exit 1
fi
echo "scan finds a planted credential and passes clean logs"
