#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, listening only on a Unix socket in
# its own folder.
#   pg-cluster.sh start DIR   makes DIR (must not exist), initdb, starts the server;
#                             prints the socket folder
#   pg-cluster.sh halt DIR    stops the server at once, keeping its data
#   pg-cluster.sh resume DIR  starts a halted server again
#   pg-cluster.sh stop DIR    stops the server (at once) and removes DIR
# The superuser is "qorvel_admin", trusted on the socket. Run as root, the server
# runs as the unprivileged "postgres" user, since PostgreSQL refuses to run as root.
set -euo pipefail
cmd=${1:-}
dir=${2:-}
[[ -n $cmd && -n $dir ]] || { echo "usage: pg-cluster.sh start|halt|resume|stop DIR" >&2; exit 2; }

bindir=${QORVEL_PG_BINDIR:-}
if [[ -z $bindir ]]; then
    for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        [[ -x $d/initdb && -x $d/pg_ctl ]] && { bindir=$d; break; }
    done
fi
if [[ -z $bindir ]]; then
    echo "pg-cluster.sh: no PostgreSQL server binaries (Debian package postgresql)" >&2
    exit 3
fi

as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

run_server() {
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=200" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
}

halt_server() {
    if [[ -f $dir/data/postmaster.pid ]]; then
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
    fi
}

case $cmd in
start)
    mkdir -m 0700 "$dir"
    [[ $(id -u) -eq 0 ]] && chown postgres: "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -U qorvel_admin -A trust -E UTF8 --locale=C.UTF-8 \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    run_server
    # Let the tests' own user reach the socket folder.
    chmod 0755 "$dir"
    echo "$dir"
    ;;
halt)
    halt_server
    ;;
resume)
    run_server
    ;;
stop)
    [[ -d $dir ]] || exit 0
    halt_server
    rm -rf "$dir"
    ;;
*)
    echo "usage: pg-cluster.sh start|halt|resume|stop DIR" >&2
    exit 2
    ;;
esac
