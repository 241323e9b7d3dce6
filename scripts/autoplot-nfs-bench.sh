#!/usr/bin/env bash
# Several AutoPlots on one folder of a network file system: builds the farm benchmark in an
# optimised tree and runs it with two and with four instances on that folder.
# Usage: scripts/autoplot-nfs-bench.sh [folder]
#   folder: a folder on an NFS or SMB mount. Other machines that mount it may run this script
#           against it at the same time: each counts its own files, and the claims keep them
#           from plotting one another's twice.
#   Without a folder the script exports a directory over NFS on the loopback, mounts it, runs
#   there and takes both down again. That needs root, a kernel with the NFS server and client,
#   and Debian's nfs-kernel-server (installed when missing).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VARKO_BENCH_BUILD:-$repo/build-release}
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target varko standin-converter bench_autoplot_farm
bench=$build/bench/autoplot/bench_autoplot_farm

folder=${1:-}
if [ -z "$folder" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "an NFS export on the loopback needs root; or name a folder on a network mount" >&2
        exit 2
    fi
    if ! grep -qw nfsd /proc/filesystems && ! modprobe nfsd 2>/dev/null; then
        echo "this kernel has no NFS server (no nfsd in /proc/filesystems, and modprobe nfsd fails);" >&2
        echo "name a folder on an NFS or SMB mount instead" >&2
        exit 2
    fi
    dpkg-query -W -f='${Status}' nfs-kernel-server 2>/dev/null | grep -q "install ok installed" ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y nfs-kernel-server >/dev/null
    export_dir=$(mktemp -d /tmp/varko-nfs-export.XXXXXX)
    mount_dir=$(mktemp -d /tmp/varko-nfs-mount.XXXXXX)
    chmod 0777 "$export_dir"
    cleanup() {
        umount "$mount_dir" 2>/dev/null || true
        exportfs -u "127.0.0.1:$export_dir" 2>/dev/null || true
        rm -rf "$export_dir"
        rmdir "$mount_dir" 2>/dev/null || true
    }
    trap cleanup EXIT
    mountpoint -q /proc/fs/nfsd || mount -t nfsd nfsd /proc/fs/nfsd
    pgrep -x rpcbind >/dev/null || rpcbind
    exportfs -o rw,sync,no_subtree_check,no_root_squash,insecure "127.0.0.1:$export_dir"
    pgrep -x nfsd >/dev/null || rpc.nfsd 8
    pgrep -x rpc.mountd >/dev/null || rpc.mountd
    mount -t nfs -o vers=4.2 "127.0.0.1:$export_dir" "$mount_dir"
    folder=$mount_dir/plots
    echo "NFS 4.2 on the loopback: $export_dir mounted at $mount_dir"
fi

mkdir -p "$folder"
for instances in 2 4; do
    "$bench" --folder "$folder" --instances "$instances" --files 1000
done
