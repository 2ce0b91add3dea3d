#!/usr/bin/env bash
# The test desktop's window manager on $DISPLAY, in the foreground until it is ended:
# Windows always has one, and without it Wine waits about two seconds for each shown
# window to leave the screen, and message boxes have no caption bar. The Wine scripts
# (tools/wine-env.sh, tests/e2e/harness.py) start it on the virtual display they start
# and end it with that; its files stay in build/xdg with Wine's.
# With --ready it waits, a minute at most (a busy machine), until the manager has taken
# the display, and then makes it say it cannot move windows for a program
# (_NET_WM_MOVERESIZE): Wine then moves a window itself in the program's own loop, which
# ends when the button is up, as Windows' does. Handed to the manager, a move that a
# click starts (the panel drags from every point) could begin after the button was
# already up, and the manager would hold the pointer until the next click, which it then
# eats.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ "${1:-}" = --ready ]; then
  for _ in $(seq 1 600); do
    # The list names it once the manager has set it up.
    supported=$(xprop -root _NET_SUPPORTED 2>/dev/null | tr -d ' ')
    if [[ ,${supported#*=}, == *,_NET_WM_MOVERESIZE,* ]]; then
      supported=$(printf '%s\n' "${supported#*=}" | tr ',' '\n' | grep -vx _NET_WM_MOVERESIZE |
        paste -sd,)
      exec xprop -root -format _NET_SUPPORTED 32a -set _NET_SUPPORTED "$supported"
    fi
    sleep 0.1
  done
  echo "no window manager took $DISPLAY" >&2
  exit 1
fi
exec openbox --sm-disable --config-file "$here/window-manager.xml"
