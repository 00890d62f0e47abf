# Runs Windows programs under wine on the virtual X server of
# ../app/xvfb-session.sh, which it sources first; sourced itself. Wine gets a
# prefix of its own below the session's folder (wine-prefix.sh); its server
# is stopped with the X server.
source "$(dirname "${BASH_SOURCE[0]}")/../app/xvfb-session.sh"
export WINEPREFIX=$xvfb_work/prefix
source "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
wine_cleanup() {
    wine_stop
    xvfb_cleanup
}
trap wine_cleanup EXIT
