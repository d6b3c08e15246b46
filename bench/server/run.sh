#!/usr/bin/env bash
# The server's load benchmarks (make bench-server): a board of 1,000,000 players, then
#   reads (top 10 + rank + around me) at 5,000/s, submits (no verification cost) at 1,000/s,
#   and 2,000 kept-alive clients at once,
# replays played a second by the server's verifier workers (one, then one a core),
# for SQLite, for PostgreSQL + Redis, and for the same routes behind cpp-httplib (the HTTP
# library that was not chosen), each latency from the request's intended start; then wrk as
# a cross-check of the read throughput. Every server here is on 127.0.0.1 and stops at the end.
#   bash bench/server/run.sh BUILD [sqlite|postgres|httplib|wrk|verify ...]
# The figures are in the README. BENCH_SECONDS (measured seconds per load, 15) and BENCH_PLAYERS (1000000) change the sizes.
set -euo pipefail
build=${1:-build}
shift || true
parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(sqlite postgres httplib wrk verify)
bench=$build/shardwick_server_bench
seconds=${BENCH_SECONDS:-15}
players=${BENCH_PLAYERS:-1000000}
[ -x "$bench" ] || { echo "bench-server: $bench is not built"; exit 1; }

work=$(mktemp -d /tmp/shardwick-bench-XXXXXX)
chmod 755 "$work"
server_pid=""
redis_pid=""
pg_bin=""
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }
stop_server() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=""
}
cleanup() {
  stop_server
  if [ -n "$redis_pid" ]; then kill "$redis_pid" 2>/dev/null || true; wait "$redis_pid" 2>/dev/null || true; fi
  if [ -n "$pg_bin" ] && [ -d "$work/pg" ]; then as_owner "$pg_bin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() {
  for _ in $(seq 1 300); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "bench-server: nothing listens on $1"; exit 1
}
# Runs one server front ($1: "serve" or "serve-httplib --threads N") on the database in $2
# (+ redis in $3).
start_server() {
  port=$(free_port)
  local args=($1 --listen "127.0.0.1:$port" --db "$2")
  [ -n "${3:-}" ] && args+=(--redis "$3")
  "$bench" "${args[@]}" >"$work/server.log" 2>&1 &
  server_pid=$!
  wait_port "$port"
}
loads() {
  local name=$1
  echo "== $name"
  # The first read of a board builds its rank index: not part of what is measured.
  "$bench" load "$port" read 20 1 2 >/dev/null || true
  "$bench" load "$port" read 5000 200 "$seconds" || true
  "$bench" load "$port" submit 1000 100 "$seconds" || true
  # 2,000 clients kept alive at once, each reading once a second.
  "$bench" load "$port" read 2000 2000 "$seconds" || true
}

for part in "${parts[@]}"; do
  case $part in
    sqlite|httplib|wrk)
      if [ ! -f "$work/sqlite.db" ]; then
        echo "seeding SQLite with $players players"
        "$bench" seed "sqlite:$work/sqlite.db" "$players" >/dev/null
      fi
      # Each part spends tickets: a fresh copy for each.
      cp "$work/sqlite.db" "$work/run.db"
      rm -f "$work/run.db-wal" "$work/run.db-shm"
      if [ "$part" = httplib ]; then
        # A thread per kept-alive connection: a pool of 64, then one big enough for every client.
        for threads in 64 2100; do
          cp "$work/sqlite.db" "$work/run.db"
          rm -f "$work/run.db-wal" "$work/run.db-shm"
          start_server "serve-httplib --threads $threads" "sqlite:$work/run.db"
          loads "cpp-httplib front ($threads threads), SQLite, $players players"
          stop_server
        done
      elif [ "$part" = wrk ]; then
        command -v wrk >/dev/null || { echo "== wrk: not installed (apt-get install wrk), skipped"; continue; }
        start_server serve "sqlite:$work/run.db"
        cat >"$work/read.lua" <<'LUA'
request = function()
  local n = math.random(1, 20000)
  return wrk.format("GET", "/v1/boards/global?top=10&around=2", {["Authorization"] = "Bearer bench-token-" .. n})
end
LUA
        echo "== wrk (closed loop: as fast as 200 connections go), Beast front, SQLite"
        wrk -t4 -c200 -d"${seconds}s" --latency -s "$work/read.lua" "http://127.0.0.1:$port" | sed -n '1,12p'
      else
        start_server serve "sqlite:$work/run.db"
        loads "Beast front, SQLite, $players players"
      fi
      stop_server
      ;;
    postgres)
      initdb=$(ls /usr/lib/postgresql/*/bin/initdb 2>/dev/null | tail -1 || true)
      if [ -z "$initdb" ] || ! command -v redis-server >/dev/null; then
        echo "== PostgreSQL + Redis: not installed (tools/setup.sh installs them), skipped"; continue
      fi
      pg_bin=$(dirname "$initdb")
      mkdir -p "$work/pg"
      [ "$(id -u)" -eq 0 ] && chown nobody "$work/pg"
      as_owner "$pg_bin/initdb" -D "$work/pg" -A trust -U postgres -E UTF8 --locale=C --no-sync >/dev/null
      pg_port=$(free_port)
      as_owner "$pg_bin/pg_ctl" -D "$work/pg" -l "$work/pg/server.log" -w \
        -o "-p $pg_port -k $work/pg -c listen_addresses=127.0.0.1 -c max_connections=200 -c shared_buffers=256MB" \
        start >/dev/null
      redis_port=$(free_port)
      redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no >"$work/redis.log" 2>&1 &
      redis_pid=$!
      wait_port "$redis_port"
      db="postgresql://postgres@127.0.0.1:$pg_port/postgres"
      echo "seeding PostgreSQL with $players players"
      "$bench" seed "$db" "$players" >/dev/null
      start_server serve "$db" "redis://127.0.0.1:$redis_port"
      loads "Beast front, PostgreSQL + Redis, $players players"
      stop_server
      ;;
    verify)
      # A five-minute run of the game's bot, recorded by the game itself.
      "$build/shardwick" --headless --autoplay --seed 3 --seconds 300 --data-dir "$work/game" \
        --record "$work/run.rep" >"$work/game.log" 2>&1
      echo "== verification, the server's worker processes"
      for workers in 1 $(nproc); do
        "$bench" verify "$build/shardwick-server" "$work/run.rep" "$workers" "$seconds" || true
      done
      ;;
    *) echo "bench-server: unknown part '$part'"; exit 2 ;;
  esac
done
