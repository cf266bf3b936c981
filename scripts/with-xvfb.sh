#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: starts Xvfb on a free
# display number with a fresh authorisation cookie, exports DISPLAY and
# XAUTHORITY, runs the command and stops Xvfb when it ends (also on failure or
# interruption). SDL programs get the X11 video driver. The command's status
# is the script's.
#   scripts/with-xvfb.sh [--screen WxHxD] command [args...]
set -euo pipefail

screen=1280x1024x24
if [ "${1:-}" = "--screen" ]; then
  screen=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--screen WxHxD] command [args...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "with-xvfb: Xvfb is not installed (make deps)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quillfen-xvfb.XXXXXX")
xvfb_pid=
command_pid=
cleanup() {
  if [ -n "$command_pid" ]; then
    kill "$command_pid" 2>/dev/null || true
    wait "$command_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export XAUTHORITY="$work/Xauthority"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# One wildcard entry (any address, any display number) that the server reads
# at start and the clients find for whatever number the server takes.
touch "$XAUTHORITY"
name=$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')
echo "ffff 0000  0000  0012 $name 0010 $cookie" | xauth -q -f "$XAUTHORITY" nmerge -

# Xvfb picks a free display number and writes it to the pipe once it accepts
# clients, so no polling and no race with other servers starting at once.
exec {fd}<> <(:)
# The server also ends when this script is killed outright (no clean-up then).
setpriv --pdeathsig TERM \
  Xvfb -displayfd "$fd" -screen 0 "$screen" -auth "$XAUTHORITY" -nolisten tcp -noreset \
  >"$work/Xvfb.log" 2>&1 &
xvfb_pid=$!
number=
if ! read -r -t 20 number <&"$fd" || [ -z "$number" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$work/Xvfb.log" >&2
  exit 2
fi
exec {fd}<&-
export DISPLAY=":$number"
# SDL programs show their windows there, whatever driver the caller chose.
export SDL_VIDEODRIVER=x11

# In the background, so that a signal to this script (a test time-out) ends
# the wait at once and the clean-up stops the command and the server.
set +e
"$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=
set -e
exit "$status"
