# Sourced by tools/test.sh: starts and stops the servers of the test run.
# Exports MIRVALT_TEST_PG (a libpq connection string to a maintenance
# database) and MIRVALT_TEST_FTP (host:port:user:password:root folder).

free_port() {
    /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

as_pg_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

start_pg() {
    PG_BIN=/usr/lib/postgresql/15/bin
    PG_DIR=$(mktemp -d /tmp/mirvalt-pg-XXXXXX)
    PG_PORT=$(free_port)
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres "$PG_DIR"
        PG_USER=postgres
    else
        PG_USER=$(id -un)
    fi
    as_pg_user "$PG_BIN/initdb" -D "$PG_DIR/data" -U "$PG_USER" -E UTF8 --locale=C.UTF-8 -A trust >"$PG_DIR/initdb.log" 2>&1
    as_pg_user "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w \
        -o "-h 127.0.0.1 -p $PG_PORT -k $PG_DIR -c fsync=off -c max_connections=200" start >/dev/null
    export MIRVALT_TEST_PG="host=127.0.0.1 port=$PG_PORT user=$PG_USER dbname=postgres"
    echo "PostgreSQL для тестов: 127.0.0.1:$PG_PORT"
}

stop_pg() {
    if [ -n "${PG_DIR:-}" ] && [ -d "$PG_DIR/data" ]; then
        as_pg_user /usr/lib/postgresql/15/bin/pg_ctl -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
        rm -rf "$PG_DIR"
    fi
}

start_ftp() {
    FTP_ROOT=$(mktemp -d /tmp/mirvalt-ftp-XXXXXX)
    FTP_PORT=$(free_port)
    FTP_USER=mirvalt
    FTP_PASS=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    /usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$FTP_PORT" -w -d "$FTP_ROOT" \
        -u "$FTP_USER" -P "$FTP_PASS" >"$FTP_ROOT.log" 2>&1 &
    FTP_PID=$!
    i=0
    while ! /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $FTP_PORT), 1)" 2>/dev/null; do
        i=$((i + 1))
        [ $i -gt 50 ] && { echo "FTP-сервер не запустился"; cat "$FTP_ROOT.log"; return 1; }
        sleep 0.1
    done
    export MIRVALT_TEST_FTP="127.0.0.1:$FTP_PORT:$FTP_USER:$FTP_PASS:$FTP_ROOT"
    echo "FTP для тестов: 127.0.0.1:$FTP_PORT"
}

stop_ftp() {
    if [ -n "${FTP_PID:-}" ]; then
        kill "$FTP_PID" 2>/dev/null || true
        wait "$FTP_PID" 2>/dev/null || true
    fi
    if [ -n "${FTP_ROOT:-}" ]; then
        rm -rf "$FTP_ROOT" "$FTP_ROOT.log"
    fi
}

start_test_servers() {
    start_pg
    start_ftp
}

stop_test_servers() {
    stop_ftp
    stop_pg
}
