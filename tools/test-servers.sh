# Sourced by tools/test.sh: starts and stops the servers of the test run.
# Exports MIRVALT_TEST_PG (a libpq connection string to a maintenance
# database), MIRVALT_TEST_FTP (host:port:user:password:root folder) and
# MIRVALT_TEST_PARSE (address|application id|REST key|master key|certificate
# file|mail log of the cloud's Parse Server).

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
    FTP_PASS="$FTP_PASS" /usr/bin/python3 "${ROOT:-$(pwd)}/tests/kit/ftp/server.py" 127.0.0.1 "$FTP_PORT" \
        "$FTP_ROOT" "$FTP_USER" >"$FTP_ROOT.log" 2>&1 &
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

# The cloud back office: a real Parse Server (tests/kit/parse, installed there
# by npm ci) on a fresh database of the PostgreSQL server above, over HTTPS
# with a certificate made for the run.
start_parse() {
    # tools/test.sh sets ROOT; sourced by hand, from the checkout's top.
    KIT="${ROOT:-$(pwd)}/tests/kit/parse"
    if ! command -v node >/dev/null 2>&1; then
        echo "Для тестов облака нужен Node.js 20 или новее: node не найден"; return 1
    fi
    NODE_MAJOR=$(node -p 'process.versions.node.split(".")[0]')
    if [ "$NODE_MAJOR" -lt 20 ]; then
        echo "Для тестов облака нужен Node.js 20 или новее, установлен $(node --version)"; return 1
    fi
    if [ ! -f "$KIT/node_modules/.package-lock.json" ] || [ "$KIT/package-lock.json" -nt "$KIT/node_modules/.package-lock.json" ]; then
        (cd "$KIT" && npm ci --no-audit --no-fund >/dev/null 2>&1) || { echo "npm ci в $KIT не удался"; return 1; }
    fi
    PARSE_DIR=$(mktemp -d /tmp/mirvalt-parse-XXXXXX)
    PARSE_PORT=$(free_port)
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
        -keyout "$PARSE_DIR/key.pem" -out "$PARSE_DIR/cert.pem" >/dev/null 2>&1
    PARSE_DB_NAME=mirvalt_parse_$PARSE_PORT
    as_pg_user /usr/lib/postgresql/15/bin/createdb -h 127.0.0.1 -p "$PG_PORT" -U "$PG_USER" "$PARSE_DB_NAME"
    PARSE_APP=mirvalt-test
    PARSE_REST=$(head -c 20 /dev/urandom | od -An -tx1 | tr -d ' \n')
    PARSE_MASTER=$(head -c 20 /dev/urandom | od -An -tx1 | tr -d ' \n')
    # Run from its own folder: the server's loggers start in the working folder.
    (cd "$PARSE_DIR" && PARSE_PORT=$PARSE_PORT PARSE_DB="postgres://$PG_USER@127.0.0.1:$PG_PORT/$PARSE_DB_NAME" \
        PARSE_CERT="$PARSE_DIR/cert.pem" PARSE_KEY="$PARSE_DIR/key.pem" PARSE_APP_ID=$PARSE_APP \
        PARSE_REST_KEY=$PARSE_REST PARSE_MASTER_KEY=$PARSE_MASTER PARSE_MAIL_LOG="$PARSE_DIR/mail.log" \
        PARSE_LOG_DIR="$PARSE_DIR/logs" NODE_EXTRA_CA_CERTS="$PARSE_DIR/cert.pem" \
        exec node "$KIT/server.js") >"$PARSE_DIR/server.log" 2>&1 &
    PARSE_PID=$!
    i=0
    while ! grep -q '^ready' "$PARSE_DIR/server.log" 2>/dev/null; do
        i=$((i + 1))
        if [ $i -gt 600 ] || ! kill -0 "$PARSE_PID" 2>/dev/null; then
            echo "Parse Server не запустился"; cat "$PARSE_DIR/server.log"; return 1
        fi
        sleep 0.1
    done
    export MIRVALT_TEST_PARSE="https://127.0.0.1:$PARSE_PORT/parse|$PARSE_APP|$PARSE_REST|$PARSE_MASTER|$PARSE_DIR/cert.pem|$PARSE_DIR/mail.log"
    echo "Parse Server для тестов: 127.0.0.1:$PARSE_PORT"
}

stop_parse() {
    if [ -n "${PARSE_PID:-}" ]; then
        kill "$PARSE_PID" 2>/dev/null || true
        wait "$PARSE_PID" 2>/dev/null || true
    fi
    if [ -n "${PARSE_DIR:-}" ]; then
        rm -rf "$PARSE_DIR"
    fi
}

start_test_servers() {
    start_pg
    start_ftp
    start_parse
}

stop_test_servers() {
    stop_parse
    stop_ftp
    stop_pg
}
