# The Wine the Windows tests run under: a prefix of the build's own (made once, about 30 s, and
# kept in the cache), its server started persistent, and one command run before the tests, so that
# Wine's background processes are up and do not hold a test's output open.

start_wine() {
    export WINEPREFIX="$cache/wine-prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer dialogs
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "windows: making a Wine prefix in $WINEPREFIX"
        /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
    fi
    /usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null || true # one may be running already
    /usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1 || true
}
