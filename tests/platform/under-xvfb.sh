#!/usr/bin/env bash
# Runs a GUI test program in a real X server with the openbox window manager,
# which frames windows as a desktop does.
set -euo pipefail
source "$(dirname "$0")/../app/xvfb-session.sh"
"$@"
