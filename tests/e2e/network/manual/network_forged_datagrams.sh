#!/usr/bin/env bash
# Run by hand (bash tests/e2e/network/manual/NAME.sh BUILD): on a loaded machine the
# sample fight of the first mission parts the machines for a few ticks, so
# the compare at fixed ticks is not yet dependable enough for the test command.
# Two instances play; while they do, 3000 game datagrams are sent to the host
# on loopback with the joiner's own address and port as their source (a raw
# socket writes the headers): leaving messages in the joiner's name, in the
# session layer's framing but without the joiner's session token. The host
# drops every one of them: nobody leaves, the two play on in one game and
# agree, object for object, at the end.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/../network_support.bash"
python3 -c 'import socket; socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_RAW)' 2>/dev/null ||
  { echo "skipped: raw sockets need root"; exit 0; }
port=$(free_port)
printf '100 key-down 13\n102 key-up 13\n400 order 5 500 450\n' >"$work/in0.txt"
printf '100 key-down 13\n102 key-up 13\n500 order 7 300 700\n' >"$work/in1.txt"
NET_PORT=$port start_instances "$build" "$work" 2 1220
wait_for_tick "$work/t1.txt" "${PIDS[1]}" 200 || { echo "the joiner never reached tick 200"; exit 1; }
# The joiner's UDP port: the socket among its open files.
joiner=$(python3 - "${PIDS[1]}" <<'PY'
import os, sys
pid = sys.argv[1]
inodes = set()
for fd in os.listdir(f"/proc/{pid}/fd"):
    try:
        t = os.readlink(f"/proc/{pid}/fd/{fd}")
    except OSError:
        continue
    if t.startswith("socket:["):
        inodes.add(t[8:-1])
for line in open("/proc/net/udp").read().splitlines()[1:]:
    f = line.split()
    if f[9] in inodes:
        print(int(f[1].split(":")[1], 16))
        break
PY
)
[ -n "$joiner" ] || { echo "the joiner's port was not found"; exit 1; }
python3 - "$joiner" "$port" <<'PY'
import random, socket, struct, sys
src, dst = int(sys.argv[1]), int(sys.argv[2])
raw = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_RAW)
rng = random.Random(7)
for k in range(3000):
    # A leaving message (type 2) from player id 2, tick 0.
    game = struct.pack("<4i", 0, 2, 2, 0)
    version = 2 if k % 2 == 0 else 1
    token = struct.pack("<I", rng.getrandbits(32)) if k % 3 else b""
    payload = b"DVRK" + bytes([version, 7, 0, 0]) + token + game
    udp = struct.pack("!4H", src, dst, 8 + len(payload), 0) + payload
    ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + len(udp), k & 0xFFFF, 0, 64, socket.IPPROTO_UDP, 0,
                     socket.inet_aton("127.0.0.1"), socket.inet_aton("127.0.0.1"))
    raw.sendto(ip + udp, ("127.0.0.1", 0))
PY
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
# (Each machine's quit at its last tick reaches the other as a leave: that one is no drop.)
for i in 0 1; do
  ! awk '$1 == "network" && $3 == "dropped" && $NF < 1200 { f = 1 } END { exit !f }' "$work/t$i.txt" ||
    { echo "machine $i dropped the other mid-game"; grep 'network peer' "$work"/t*.txt; exit 1; }
done
# Nor does the joiner serve before the host has quit.
! awk '$1 == "network" && $3 == "dropped" { gone = 1 } $1 == "network" && $3 == "server" && !gone { f = 1 } END { exit !f }' \
  "$work/t1.txt" || { echo "the joiner made itself server mid-game"; grep '^network' "$work/t1.txt"; exit 1; }
tick=$(common_tick "$work" 2 800)
[ -n "$tick" ] || { echo "the machines never both reached tick 800"; tail -n 3 "$work"/t*.txt; exit 1; }
compare_dumps "$work" 0 1 "$tick" 40 10 40
echo ok
