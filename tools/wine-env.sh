# Sourced by bash: sets up a private Wine prefix for running the Windows programs and their tests.
#   VELORIN_WINEPREFIX=DIR . tools/wine-env.sh     (default DIR: build-windows/wine-prefix here)
# Exports WINEPREFIX, WINEDEBUG=-all, and LANG/LC_ALL naming a zh_CN.UTF-8 locale made in the prefix's
# own LOCPATH: Wine shows Chinese only when the locale names zh_CN, and then takes code page 936 as the
# ANSI code page. A new prefix is made once (wineboot --init, about 20 s); a wineserver kept running
# makes later starts take a fraction of a second. It ends by itself a minute after the prefix's last
# program (at once: WINEPREFIX=DIR wineserver -k). VELORIN_WINESERVER_STARTED is 1 when this call
# started it, so that a script can end the server it brought. Console programs need no display;
# windows need an X server in $DISPLAY (e.g. Xvfb).

velorin_wine_env() {
    local prefix=${VELORIN_WINEPREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-windows/wine-prefix}
    case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
    mkdir -p "$(dirname "$prefix")" || return
    export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
    export LOCPATH=$prefix/locale
    # bash itself cannot take the locale (its C library never sees LOCPATH) and would say so.
    export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 2>/dev/null
    # Several test programs may start at once on a new prefix or a new server: one of them sets it up.
    # Nothing started here keeps the lock's descriptor (9): the server and its processes stay.
    local status=0
    (
        flock 9
        if [ ! -f "$prefix/.velorin-ready" ]; then
            echo "wine-env: making the Wine prefix $prefix" >&2
            local log
            # Without wine32 the Win32-on-Win64 part cannot be set up; the prefix serves 64-bit programs.
            log=$(wineboot --init 2>&1 9>&-) || { echo "$log" >&2; exit 1; }
            # Let the server that made the prefix write its registry and leave.
            wineserver -w
            mkdir -p "$LOCPATH"
            localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" >&2 || [ -f "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ] || exit 1
            touch "$prefix/.velorin-ready"
        fi
        # A server that outlives each program by a minute (with one running already, this fails). The
        # first program of a new server starts the system processes (services.exe and the rest), which
        # keep that program's standard streams open as long as the server lives: a test runner reading
        # them would wait for ever. So they are started here, with streams of their own.
        if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
            wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
            exit 10
        fi
    ) 9>"$prefix.lock" || status=$?
    case $status in
        0) export VELORIN_WINESERVER_STARTED= ;;
        10) export VELORIN_WINESERVER_STARTED=1 ;;
        *) return "$status" ;;
    esac
}
velorin_wine_env
