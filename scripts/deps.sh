#!/usr/bin/env bash
# Installs, through apt-get, the packages of one set that are missing:
#   deps.sh run    building and running the programs (the run command)
#   deps.sh test   also the tests, the benchmarks and the fuzz build (the test command)
set -euo pipefail

run_packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libssl-dev libxcb1-dev
    libqt6svg6
    netbase
)
test_packages=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth openbox desktop-file-utils
    python3 python3-pyftpdlib microsocks curl
    clang-14 libclang-rt-14-dev llvm-14 clang-format
)
# Servers the tests start on 127.0.0.1 themselves. Their packages would start them at once and
# at every boot, so they are installed with their services neither started nor enabled.
server_packages=(tinyproxy dante-server)

case "${1:-}" in
run)
    packages=("${run_packages[@]}")
    servers=()
    ;;
test)
    packages=("${run_packages[@]}" "${test_packages[@]}")
    servers=("${server_packages[@]}")
    ;;
*)
    echo "usage: deps.sh run|test" >&2
    exit 2
    ;;
esac

# The names of the packages given that are not installed.
not_installed() {
    local p
    for p in "$@"; do
        [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || echo "$p"
    done
}

mapfile -t missing_packages < <(not_installed "${packages[@]}")
mapfile -t missing_servers < <(not_installed "${servers[@]}")
missing=("${missing_packages[@]}" "${missing_servers[@]}")
[ ${#missing[@]} -gt 0 ] || exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -v; then
        as_root=(sudo)
    else
        echo "deps.sh: installing needs root or sudo; as root, run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

# Another apt or dpkg run (unattended upgrades, a software centre) may hold the package
# manager's locks for minutes. apt's own lock time-out covers only dpkg's two locks, not
# those of the package lists and the download cache, so the wait covers all four.
lock_wait_seconds=300
deadline=$((SECONDS + lock_wait_seconds))
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
    /var/cache/apt/archives/lock)
told_waiting=""

# Prints "name (process pid)" of a process that holds one of the locks. apt and dpkg take fcntl
# locks, which /proc/locks lists by device and inode; flock(2) locks do not stop them.
lock_holder() {
    local wanted=() file major minor inode
    for file in "${locks[@]}"; do
        [ -e "$file" ] || continue
        read -r major minor inode < <(stat -c '%Hd %Ld %i' "$file")
        wanted+=("$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")")
    done
    local type pid id w
    # A line whose type is "->" is a process waiting for the lock, not holding it.
    while read -r _ type _ _ pid id _; do
        [ "$type" = POSIX ] || [ "$type" = OFDLCK ] || continue
        for w in "${wanted[@]}"; do
            if [ "$id" = "$w" ]; then
                echo "$(cat "/proc/$pid/comm" 2>/dev/null || echo unknown) (process $pid)"
                return 0
            fi
        done
    done </proc/locks
    return 1
}

wait_for_package_manager() {
    local holder
    while holder=$(lock_holder); do
        if [ -z "$told_waiting" ]; then
            echo "deps.sh: waiting up to $((lock_wait_seconds / 60)) minutes for another" \
                "package manager to finish: $holder holds its lock"
            told_waiting=1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "deps.sh: $holder still holds the package manager's lock;" \
                "try again when it has finished" >&2
            return 1
        fi
        sleep 1
    done
}

# apt-get as root, once the locks are free. Should another run take a lock between the look
# and apt's own attempt, apt fails at once; the call is then made again after the wait.
apt_get() {
    while true; do
        wait_for_package_manager
        local left=$((deadline - SECONDS))
        [ "$left" -gt 0 ] || left=1
        if "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -qq -o DPkg::Lock::Timeout="$left" "$@"; then
            return 0
        fi
        lock_holder >/dev/null || return 1
    done
}

policy=/usr/sbin/policy-rc.d
policy_marker="# deps.sh: no service starts while the test servers are installed"
own_policy=""
remove_policy() {
    [ -z "$own_policy" ] || "${as_root[@]}" rm -f "$policy"
}
trap remove_policy EXIT
trap 'exit 1' INT TERM HUP

# The systemd units, or else the init scripts, of installed packages: "unit NAME" or "script NAME".
services_of() {
    local files
    files=$(dpkg-query -L "$@")
    local units
    units=$(sed -n 's|^\(/usr\)\{0,1\}/lib/systemd/system/\([^/@]*\)\.service$|\2|p' <<<"$files")
    for s in $units; do
        echo "unit $s"
    done
    for s in $(sed -n 's|^/etc/init\.d/\([^/]*\)$|\1|p' <<<"$files"); do
        grep -qxF "$s" <<<"$units" || echo "script $s"
    done
}

# Takes the services out of every boot: systemd's links, and the init scripts' links (which
# systemctl handles too), whether or not systemd is running; stopped where it is.
disable_services() {
    local units=() scripts=() all=() kind name
    while read -r kind name; do
        if [ "$kind" = unit ]; then units+=("$name"); else scripts+=("$name"); fi
        all+=("$name")
    done
    [ ${#all[@]} -gt 0 ] || return 0
    local failed=""
    if command -v systemctl >/dev/null; then
        local now=()
        [ ! -d /run/systemd/system ] || now=(--now)
        if [ ${#units[@]} -gt 0 ]; then
            "${as_root[@]}" systemctl disable --quiet "${now[@]}" "${units[@]}" || failed=1
        fi
    else
        for name in "${units[@]}"; do
            "${as_root[@]}" deb-systemd-helper disable "$name.service" || failed=1
            scripts+=("$name")
        done
    fi
    for name in "${scripts[@]}"; do
        if [ -e "/etc/init.d/$name" ]; then
            "${as_root[@]}" update-rc.d "$name" disable >/dev/null || failed=1
        fi
    done
    # The packages are in place either way; the tests do not need the services off.
    if [ -n "$failed" ]; then
        echo "deps.sh: could not disable the services ${all[*]}; they may start at boot" >&2
    else
        echo "deps.sh: installed as services neither started nor enabled, as the tests start" \
            "their own: ${all[*]}"
    fi
}

echo "Installing: ${missing[*]}"
apt_get update
if [ ${#missing_packages[@]} -gt 0 ]; then
    apt_get install -y --no-install-recommends "${missing_packages[@]}"
fi
if [ ${#missing_servers[@]} -gt 0 ]; then
    # invoke-rc.d and deb-systemd-invoke ask this policy before they start a service. One the
    # machine has already (a container's, say) is kept; one left by a stopped run is ours.
    if [ ! -e "$policy" ] || grep -qxF "$policy_marker" "$policy"; then
        printf '#!/bin/sh\n%s\nexit 101\n' "$policy_marker" |
            "${as_root[@]}" tee "$policy" >/dev/null
        "${as_root[@]}" chmod 755 "$policy"
        own_policy=1
    fi
    apt_get install -y --no-install-recommends "${missing_servers[@]}"
    remove_policy
    own_policy=""
    services_of "${missing_servers[@]}" | disable_services
fi
