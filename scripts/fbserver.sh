#!/usr/bin/env bash
# Starts or stops a private Firebird server for the tests: its own folder, port,
# user and password, listening on 127.0.0.1 only.
#   fbserver.sh start DIR PORT   prints the environment the tests read
#   fbserver.sh restart DIR PORT   stops and starts it again, keeping its databases
#   fbserver.sh stop DIR
set -euo pipefail
cmd=$1 dir=$2
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
# Starts the server of an installed private folder and waits for its port.
launch() {
  FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/lock" \
    nohup /usr/sbin/firebird >>"$dir/server.log" 2>&1 &
  echo $! >"$dir/server.pid"
  for _ in $(seq 1 50); do
    if (echo >/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then break; fi
    sleep 0.2
  done
  if ! (echo >/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
    echo "Firebird server did not start:" >&2; cat "$dir/server.log" >&2; exit 1
  fi
}
stop() {
  if [ -f "$dir/server.pid" ]; then
    kill "$(cat "$dir/server.pid")" 2>/dev/null || true
    sleep 0.5
    kill -9 "$(cat "$dir/server.pid")" 2>/dev/null || true
    rm -f "$dir/server.pid"
  fi
}
case "$cmd" in
start)
  port=$3
  if (echo >/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
    echo "Port $port is already in use; choose another (LUMIVAR_TEST_FB_PORT)." >&2
    exit 1
  fi
  rm -rf "$dir" && mkdir -p "$dir/root" "$dir/data" "$dir/lock"
  cp -rL "$fbroot/." "$dir/root/"
  cp /var/lib/firebird/3.0/system/security3.fdb "$dir/security3.fdb"
  cat >>"$dir/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
CONF
  # Server settings to try (e.g. by a benchmark): more firebird.conf lines, ';' between.
  if [ -n "${LUMIVAR_FB_CONF:-}" ]; then
    tr ';' '\n' <<<"$LUMIVAR_FB_CONF" >>"$dir/root/firebird.conf"
    echo >>"$dir/root/firebird.conf"
  fi
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' | head -c 12)
  echo "create or alter user LUMITEST password '$password' using plugin Srp; commit; grant create database to user LUMITEST; commit;" |
    FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" isql-fb -q -user SYSDBA "$dir/security3.fdb" >/dev/null
  launch
  echo "export LUMIVAR_TEST_FB_HOST=127.0.0.1/$port"
  echo "export LUMIVAR_TEST_FB_USER=LUMITEST"
  echo "export LUMIVAR_TEST_FB_PASSWORD=$password"
  echo "export LUMIVAR_TEST_FB_DIR=$dir/data"
  ;;
stop)
  stop
  ;;
restart)
  # The same server and databases, stopped and started again (as a server restart is).
  port=$3
  stop
  launch
  ;;
esac
