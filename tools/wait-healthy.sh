#!/usr/bin/env bash
# Waits (up to 10 s) until a games server started by a script answers its health check.
#   wait-healthy.sh URL PID LOG
url=$1
pid=$2
log=$3
for _ in $(seq 100); do
  python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1] + "/healthz", timeout=1)' "$url" 2>/dev/null && exit 0
  kill -0 "$pid" 2>/dev/null || { cat "$log"; echo "the games server ended"; exit 1; }
  sleep 0.1
done
echo "the games server did not answer at $url"
exit 1
