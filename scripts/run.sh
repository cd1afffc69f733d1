#!/usr/bin/env bash
# Sets up, builds and starts the editor on a world folder: the one given, else build/welt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
world="${1:-$root/build/welt}"
mkdir -p "$world"
cd "$world"
exec "$root/build/wabenkarte"
