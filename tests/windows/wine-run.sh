#!/usr/bin/env bash
# Runs the smoke program under Wine, headless.
#   wine-run.sh init PREFIXES           makes the template prefix of this run
#   wine-run.sh run PREFIXES GROUP EXE  copies it into a prefix of the group's
#                                       own and runs EXE GROUP there
#   wine-run.sh clean PREFIXES          removes the template (a failed group's
#                                       prefix stays, to be looked at)
# Named kernel objects belong to a prefix (its wineserver), so parallel groups
# never see each other's mutexes. The program and its DLLs are copied into the
# prefix's C: drive, so the group's files stay inside the prefix.
# Wine prints nothing of its own (WINEDEBUG=-all); the program's lines show.
set -euo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
mode=$1 prefixes=$2
template=$prefixes/template
case $mode in
  init)
    rm -rf "$prefixes"
    mkdir -p "$prefixes"
    WINEPREFIX=$template wineboot --init >/dev/null 2>&1
    # Every Windows host has the network adapters' class key (it holds one
    # subkey per adapter); a new Wine prefix lacks it.
    WINEPREFIX=$template wine reg add \
      'HKLM\SYSTEM\CurrentControlSet\Control\Class\{4D36E972-E325-11CE-BFC1-08002BE10318}' /f >/dev/null
    WINEPREFIX=$template wineserver -w
    echo "template prefix ready"
    ;;
  run)
    group=$3 exe=$4
    prefix=$prefixes/$group
    rm -rf "$prefix"
    # Hard links: the system files are only read; the registry files, which
    # Wine writes, get copies of their own.
    cp -al "$template" "$prefix"
    for reg in "$prefix"/*.reg; do cp --remove-destination "$template/$(basename "$reg")" "$reg"; done
    folder=$prefix/drive_c/smoke
    mkdir -p "$folder"
    cp "$exe" "$(dirname "$exe")"/*.dll "$(dirname "$exe")"/*.properties "$folder"/
    status=0
    (cd "$folder" && WINEPREFIX=$prefix timeout 240 wine "C:\\smoke\\$(basename "$exe")" "$group") || status=$?
    WINEPREFIX=$prefix wineserver -k || true
    [ "$status" -eq 0 ] && rm -rf "$prefix"
    exit "$status"
    ;;
  clean)
    rm -rf "$template"
    ;;
  *)
    echo "usage: $0 init PREFIXES | run PREFIXES GROUP EXE | clean PREFIXES" >&2
    exit 2
    ;;
esac
