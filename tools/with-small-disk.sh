#!/usr/bin/env bash
# Usage: with-small-disk.sh FOLDER COMMAND...
# Runs the command with a small file system of its own mounted at FOLDER, for the test
# cases that fill a disk: Q4_SMALL_DISK names it. Where the machine lets this user mount
# none (mounting needs root), Q4_SMALL_DISK_SKIP says why, the cases skip, and the
# command runs all the same. The file system is gone when the command ends.
set -u
folder=$1
shift
mkdir -p "$folder"
# One a killed run left behind.
mountpoint -q "$folder" && { umount "$folder" 2>/dev/null || umount -l "$folder"; }
if reason=$(mount -t tmpfs -o size=256k,mode=0755 q4small "$folder" 2>&1); then
  trap 'umount "$folder" 2>/dev/null || umount -l "$folder"' EXIT
  export Q4_SMALL_DISK="$folder"
else
  export Q4_SMALL_DISK_SKIP="mounting a small file system at $folder failed: ${reason:-not allowed}"
fi
"$@"
